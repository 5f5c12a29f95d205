// The OpenGL renderer's passes beyond plain drawing, read back from its frame under a virtual
// display: the sun's shadow falls where a floating cube blocks it at every map size, the still
// casters' map is kept and the moving ones drawn over it, closed meshes show their outside
// however mirrored and open ones both sides, a point
// light lights only what its range reaches, each fog mode fades the far ground, a camera with a
// post-processing layer shows the global volume's vignette and colour grading, light above the screen's range
// rolls off instead of clipping, keeping its colour, and the glow stays near what shines, and a render
// texture no camera draws into shows what a blit drew into its pixels; a program variant the driver refuses
// is drawn with the one that has every switch on, and a camera drawn over by a later one still
// shows wherever that one leaves its pixels, and only an opaque backdrop over the whole screen
// leaves the cameras' picture out. The screen's cameras draw at the render buffers' scale under
// canvases at full size; ambient occlusion, depth of field, motion blur and the scan wave each
// change the picture while on and leave it as it was while off.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlPostEffects.h"
#include "engine/render/gl/GlProgramVariants.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/window/SdlWindow.h"
#include "engine/window/UiPainter.h"
#include "tests/engine/window/VirtualDisplay.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Rgb {
    int r, g, b;
};

class GlEffectsTest : public brisal::test::EngineTest {
protected:
    static void SetUpTestSuite() { display_ = new brisal::test::VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        EngineTest::SetUp();
        if (display_->Name().empty())
            GTEST_SKIP() << "no virtual display: " << display_->reason();
        ::setenv("DISPLAY", display_->Name().c_str(), 1);
        std::string error;
        window_ = std::make_unique<SdlWindow>();
        ASSERT_TRUE(window_->Open("GlEffectsTest", false, kWidth, kHeight, FullScreenMode::Windowed, error)) << error;
        renderer_ = std::make_unique<gl::GlRenderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
    }
    void TearDown() override {
        renderer_.reset(); // GL objects before the context
        window_.reset();
        EngineTest::TearDown();
    }

    Camera* MakeCamera(const Vector3& position, const Vector3& euler, const Color& background) {
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetPosition(position);
        object->transform()->SetEulerAngles(euler);
        auto* camera = object->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        return camera;
    }

    GameObject* MakeShape(PrimitiveType type, const Vector3& position, float scale) {
        GameObject* object = GameObject::Create(EnumName(type));
        object->transform()->SetPosition(position);
        object->transform()->SetLocalScale(Vector3(scale));
        object->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Create(type));
        object->AddComponent<MeshRenderer>();
        return object;
    }

    /// Draws a frame of the render world and reads it back (rows from the top).
    std::vector<std::uint8_t> Picture() {
        renderer_->BeginFrame(kWidth, kHeight);
        renderer_->DrawScene(RenderWorld::Get());
        renderer_->BeginOverlay();
        renderer_->EndFrame();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return rgba;
    }

    /// A shape drawn in plain white, unlit.
    GameObject* MakeWhite(PrimitiveType type, const Vector3& position, float scale) {
        static const auto white = std::make_shared<Material>("Unlit/Color");
        GameObject* object = MakeShape(type, position, scale);
        object->GetComponent<MeshRenderer>()->SetSharedMaterial(white);
        return object;
    }

    /// A global volume's profile seen by `camera` (through its post-processing layer).
    static std::shared_ptr<PostProcessProfile> Effects(Camera& camera) {
        camera.gameObject()->AddComponent<PostProcessLayer>();
        auto profile = std::make_shared<PostProcessProfile>();
        GameObject::Create("PostProcessing")->AddComponent<PostProcessVolume>()->profile = profile;
        return profile;
    }

    /// Pixels of row `y` from `x0` to `x1` that are neither near black nor near white: the width
    /// of the edges across it.
    static int Soft(const std::vector<std::uint8_t>& rgba, int y, int x0, int x1) {
        int count = 0;
        for (int x = x0; x < x1; ++x) {
            const int r = At(rgba, x, y).r;
            count += r > 20 && r < 235 ? 1 : 0;
        }
        return count;
    }

    /// The largest difference of a channel between two pictures.
    static int MostApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max(most, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
        return most;
    }

    static Rgb At(const std::vector<std::uint8_t>& rgba, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    /// The pixel where `camera` sees the world point.
    static Rgb Seen(const std::vector<std::uint8_t>& rgba, const Camera& camera, const Vector3& world) {
        const Vector4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * Vector4(world, 1.0f);
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * kHeight;
        return At(rgba, static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }

    static brisal::test::VirtualDisplay* display_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<gl::GlRenderer> renderer_;
};

brisal::test::VirtualDisplay* GlEffectsTest::display_ = nullptr;

TEST_F(GlEffectsTest, TheSunsShadowFallsBehindACasterOnlyWhileTheLightCastsIt) {
    const Camera* camera = MakeCamera({0, 20, 0}, {90, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 4.0f);
    MakeShape(PrimitiveType::Cube, {0, 4, 0}, 1.0f);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform()->SetEulerAngles({60, 0, 0}); // down and towards +z

    // From the cube's centre along the light to the ground: 4 / sin 60 * cos 60 = 2.31 towards +z.
    const Vector3 shadowed(0, 0, 2.31f), lit(0, 0, -2.31f), litAside(3, 0, 2.31f);
    // Every map size the quality settings choose, with the hard and the soft taps.
    const struct {
        ShadowResolution resolution;
        LightShadows shadows;
    } kCases[] = {{ShadowResolution::Low, LightShadows::Hard},
                  {ShadowResolution::Low, LightShadows::Soft},
                  {ShadowResolution::Medium, LightShadows::Hard},
                  {ShadowResolution::Medium, LightShadows::Soft},
                  {ShadowResolution::High, LightShadows::Soft}};
    const ShadowResolution before = QualitySettings::shadowResolution();
    for (const auto& c : kCases) {
        QualitySettings::SetShadowResolution(c.resolution);
        sun->shadows = c.shadows;
        sun->shadowStrength = 1.0f;
        SCOPED_TRACE(testing::Message() << EnumName(c.resolution) << ", " << EnumName(c.shadows));
        auto picture = Picture();
        const Rgb dark = Seen(picture, *camera, shadowed), bright = Seen(picture, *camera, lit);
        EXPECT_LT(dark.r + 60, bright.r) << "shadow " << dark.r << ", lit " << bright.r;
        EXPECT_NEAR(Seen(picture, *camera, litAside).r, bright.r, 3);

        sun->shadowStrength = 0.5f;
        picture = Picture();
        const Rgb half = Seen(picture, *camera, shadowed);
        EXPECT_GT(half.r, dark.r + 20) << "a weaker shadow is lighter";
        EXPECT_LT(half.r + 20, bright.r);
    }
    QualitySettings::SetShadowResolution(before);

    sun->shadows = LightShadows::None;
    const auto picture = Picture();
    EXPECT_NEAR(Seen(picture, *camera, shadowed).r, Seen(picture, *camera, lit).r, 3);
}

TEST_F(GlEffectsTest, TheShadowKeptOverStillFramesFollowsTheCasterTheSunAndTheEye) {
    Camera* camera = MakeCamera({0, 20, 0}, {90, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 4.0f);
    GameObject* cube = MakeShape(PrimitiveType::Cube, {0, 4, 0}, 1.0f);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->shadows = LightShadows::Hard;
    sun->shadowStrength = 1.0f;
    sun->transform()->SetEulerAngles({60, 0, 0}); // down and towards +z: 2.31 beyond the cube

    const auto first = Picture();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Picture(), first) << "still frame " << frame << " shows the same shadow";

    // Each change held over a few frames, so a map kept from before it would show.
    const struct {
        const char* change;
        std::function<void()> apply;
        Vector3 shadowed, lit;
    } kCases[] = {
        {"the cube moves", [&] { cube->transform()->SetPosition({2, 4, 0}); }, {2, 0, 2.31f}, {0, 0, 2.31f}},
        {"the sun turns", [&] { sun->transform()->SetEulerAngles({60, 180, 0}); }, {2, 0, -2.31f}, {2, 0, 2.31f}},
        {"the eye moves", [&] { camera->transform()->SetPosition({1, 20, 0}); }, {2, 0, -2.31f}, {2, 0, 2.31f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.change);
        c.apply();
        for (int frame = 0; frame < 3; ++frame) {
            const auto picture = Picture();
            EXPECT_LT(Seen(picture, *camera, c.shadowed).r + 60, Seen(picture, *camera, c.lit).r) << "frame " << frame;
        }
    }
}

TEST_F(GlEffectsTest, TheStillCastersShadowIsKeptWhileAMovingOneIsDrawnOverIt) {
    Camera* camera = MakeCamera({0, 20, 0}, {90, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 4.0f);
    GameObject* still = MakeShape(PrimitiveType::Cube, {-2, 4, -2}, 1.0f);
    GameObject* moving = MakeShape(PrimitiveType::Cube, {2, 4, -2}, 1.0f);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->shadows = LightShadows::Hard;
    sun->shadowStrength = 1.0f;
    sun->transform()->SetEulerAngles({60, 0, 0}); // down and towards +z: 2.31 beyond a cube
    const auto dark = [&](const std::vector<std::uint8_t>& picture, const Vector3& ground) {
        return Seen(picture, *camera, ground).r + 60 < Seen(picture, *camera, {0, 0, -3}).r;
    };
    // Drawn whole again: the sun turned away for a frame and back.
    const auto drawnWhole = [&] {
        sun->transform()->SetEulerAngles({60, 90, 0});
        Picture();
        sun->transform()->SetEulerAngles({60, 0, 0});
        return Picture();
    };

    for (int frame = 0; frame < 40; ++frame)
        Picture();
    const auto kept = Picture();
    EXPECT_EQ(renderer_->Scene().shadowCastersDrawn(), 0) << "nothing moved: the whole map is kept";
    EXPECT_TRUE(dark(kept, {-2, 0, 0.31f}) && dark(kept, {2, 0, 0.31f}));
    EXPECT_EQ(kept, drawnWhole()) << "the kept map is the map drawn whole";

    for (int frame = 0; frame < 40; ++frame)
        Picture();
    std::vector<std::uint8_t> picture;
    for (int frame = 0; frame < 5; ++frame) {
        const float z = -1.5f + 0.5f * static_cast<float>(frame);
        moving->transform()->SetPosition({2, 4, z});
        picture = Picture();
        // The still set changed when the cube began to move: kept again from the frame after.
        if (frame >= 2) {
            EXPECT_EQ(renderer_->Scene().shadowCastersDrawn(), 1) << "frame " << frame << ": only the moving cube";
        }
        EXPECT_TRUE(dark(picture, {2, 0, z + 2.31f})) << "the moving cube's shadow follows it, frame " << frame;
        EXPECT_TRUE(dark(picture, {-2, 0, 0.31f})) << "the kept shadow stays, frame " << frame;
    }
    EXPECT_EQ(picture, drawnWhole()) << "the moving cube drawn over the kept map is the map drawn whole";

    // The stopped cube joins the still set: drawn over the kept map once, then kept with it.
    Picture(); // kept again from here (the still casters drawn whole once more)
    for (int frame = 0; frame < 39; ++frame) {
        picture = Picture();
        EXPECT_LE(renderer_->Scene().shadowCastersDrawn(), 1) << "frame " << frame << ": never the whole map";
    }
    EXPECT_EQ(renderer_->Scene().shadowCastersDrawn(), 0) << "both cubes kept";
    EXPECT_EQ(picture, drawnWhole()) << "the joined cube drawn over the kept map is the map drawn whole";

    // A still caster leaving the view's set takes its shadow with it.
    for (int frame = 0; frame < 40; ++frame)
        Picture();
    still->SetActive(false);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(dark(Picture(), {-2, 0, 0.31f})) << "frame " << frame;
}

TEST_F(GlEffectsTest, TheKeptShadowMovesWithAnEyeThatWalksAcrossTheLight) {
    Camera* camera = MakeCamera({0, 20, 0}, {90, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 4.0f);
    MakeShape(PrimitiveType::Cube, {-2, 4, -2}, 1.0f);
    MakeShape(PrimitiveType::Cube, {2, 4, -2}, 1.0f);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->shadows = LightShadows::Hard;
    sun->shadowStrength = 1.0f;
    sun->transform()->SetEulerAngles({60, 0, 0}); // down and towards +z: 2.31 beyond a cube
    const auto drawnWhole = [&] {
        sun->transform()->SetEulerAngles({60, 90, 0});
        Picture();
        sun->transform()->SetEulerAngles({60, 0, 0});
        return Picture();
    };
    for (int frame = 0; frame < 40; ++frame)
        Picture();

    // The eye walks across the light (to +x, then back and to -z as well), a few texels a
    // frame: the kept map moves and only the strips it uncovers are drawn, once for a column
    // and once more for a row.
    const struct {
        Vector3 step;
        int strips;
    } kWalks[] = {{{0.2f, 0, 0}, 1}, {{-0.3f, 0, -0.25f}, 2}};
    Vector3 eye(0, 20, 0);
    for (const auto& walk : kWalks) {
        std::vector<std::uint8_t> picture;
        for (int frame = 0; frame < 4; ++frame) {
            eye += walk.step;
            camera->transform()->SetPosition(eye);
            picture = Picture();
            EXPECT_EQ(renderer_->Scene().shadowCastersDrawn(), 3 * walk.strips) << "frame " << frame;
            EXPECT_LT(Seen(picture, *camera, {2, 0, 0.31f}).r + 60, Seen(picture, *camera, {0, 0, -3}).r)
                << "the cube's shadow stays where it falls, frame " << frame;
        }
        EXPECT_EQ(picture, drawnWhole()) << "the moved map is the map drawn whole";
        for (int frame = 0; frame < 2; ++frame)
            Picture(); // kept again
    }
}

TEST_F(GlEffectsTest, ClosedMeshesShowTheirOutsideFromEverySideMirroredOrNotAndOpenOnesBothSides) {
    // Inward faces of closed meshes are left out. The sun shines along the view, so the outside
    // facing the eye is lit and the inside of the far side, facing away from the sun, is dark.
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    const struct {
        const char* what;
        PrimitiveType type;
        Vector3 scale;
        Vector3 eye, euler;
        int least; // the red its middle shows at least (a plane's underside is lit by the ambient alone)
    } kCases[] = {
        {"a cube from above", PrimitiveType::Cube, {1, 1, 1}, {0, 5, 0}, {90, 0, 0}, 200},
        {"a cube from below", PrimitiveType::Cube, {1, 1, 1}, {0, -5, 0}, {-90, 0, 0}, 200},
        {"a mirrored cube from the side", PrimitiveType::Cube, {-1, 1, 1}, {0, 0, -5}, {0, 0, 0}, 200},
        {"a sphere mirrored twice", PrimitiveType::Sphere, {-1, -1, 1}, {0, 0, 5}, {0, 180, 0}, 200},
        {"a plane from below", PrimitiveType::Plane, {0.2f, 0.2f, 0.2f}, {0, -5, 0}, {-90, 0, 0}, 30},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Camera* camera = MakeCamera(c.eye, c.euler, Color(0, 0, 0, 1));
        sun->transform()->SetEulerAngles(c.euler);
        GameObject* shape = MakeShape(c.type, {0, 0, 0}, 1.0f);
        shape->transform()->SetLocalScale(c.scale);
        const auto picture = Picture();
        EXPECT_GT(Seen(picture, *camera, {0, 0, 0}).r, c.least) << "its middle shows its outside";
        DestroyImmediate(shape);
        DestroyImmediate(camera->gameObject());
    }
}

TEST_F(GlEffectsTest, APointLightLightsWhatItsRangeReachesAndNothingElse) {
    const Camera* camera = MakeCamera({0, 20, 0}, {90, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 2.0f);
    MakeShape(PrimitiveType::Cube, {-6, 0.5f, 0}, 1.0f);
    RenderSettings::SetAmbientLight(Color(0.3f, 0.3f, 0.3f, 1));
    RenderSettings::SetAmbientIntensity(1.0f);
    const auto unlit = Picture();

    // A lamp whose range ends short of everything lends nothing, to the bit.
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 3.0f;
    lamp->intensity = 2.0f;
    lamp->transform()->SetPosition({0, 50, 0});
    EXPECT_EQ(Picture(), unlit);

    // Brought down over the floor's east side it lights the floor under it, and the cube beyond
    // its reach stays as it was.
    lamp->transform()->SetPosition({5, 1, 0});
    const auto lit = Picture();
    EXPECT_GT(Seen(lit, *camera, {5, 0, 0}).r, Seen(unlit, *camera, {5, 0, 0}).r + 40);
    EXPECT_EQ(Seen(lit, *camera, {-6, 1, 0}).r, Seen(unlit, *camera, {-6, 1, 0}).r);
    EXPECT_EQ(Seen(lit, *camera, {-8, 0, 0}).r, Seen(unlit, *camera, {-8, 0, 0}).r);
}

// Only the pixels a point light's range can reach are drawn with it: wherever the eye stands,
// high above, beside the disc or inside the light's reach looking along the floor, the whole
// disc is lit and the floor beyond it keeps its pixels to the bit.
TEST_F(GlEffectsTest, APointLightLightsItsWholeDiscWhereverTheEyeStands) {
    struct View {
        const char* name;
        Vector3 position;
        Vector3 euler;
    };
    const View views[] = {
        {"high above", {0, 20, 0}, {90, 0, 0}},
        {"the disc at the view's edge", {-1, 9, 0}, {90, 0, 0}},
        {"inside its reach", {5, 0.8f, -1.5f}, {20, 0, 0}},
    };
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 2.0f);
    RenderSettings::SetAmbientLight(Color(0.3f, 0.3f, 0.3f, 1));
    RenderSettings::SetAmbientIntensity(1.0f);
    const Vector3 lampAt(5, 1, 0);
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        Camera* camera = MakeCamera(view.position, view.euler, Color(0, 0, 0, 1));
        auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
        lamp->type = LightType::Point;
        lamp->range = 3.0f;
        lamp->intensity = 2.0f;
        lamp->transform()->SetPosition(lampAt + Vector3(0, 50, 0)); // out of reach first
        const auto unlit = Picture();
        lamp->transform()->SetPosition(lampAt);
        const auto lit = Picture();
        int seen = 0;
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 24.0f;
            const Vector3 way(std::cos(a), 0, std::sin(a));
            for (const float r : {0.3f, 1.3f, 3.5f}) {
                const Vector3 floor(lampAt.x + way.x * r, 0, lampAt.z + way.z * r);
                const Vector4 clip =
                    camera->projectionMatrix() * camera->worldToCameraMatrix() * Vector4(floor, 1.0f);
                if (clip.w <= 0.0f || std::abs(clip.x / clip.w) > 0.95f || std::abs(clip.y / clip.w) > 0.95f)
                    continue; // not in the view
                ++seen;
                const int before = Seen(unlit, *camera, floor).r, after = Seen(lit, *camera, floor).r;
                if (r < 3.0f)
                    EXPECT_GT(after, before + 20) << "lit floor " << r << " m from the lamp, way " << i;
                else
                    EXPECT_EQ(after, before) << "floor beyond the lamp's reach, way " << i;
            }
        }
        EXPECT_GT(seen, 20);
        DestroyImmediate(lamp->gameObject());
        DestroyImmediate(camera->gameObject());
    }
}

TEST_F(GlEffectsTest, EachFogModeFadesTheFarGroundTowardsTheFogColour) {
    // Looking down a long floor: the near end stays its colour, the far end fades to the fog's.
    const Camera* camera = MakeCamera({0, 2, -10}, {10, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 40}, 10.0f);
    RenderSettings::SetAmbientLight(Color(0.8f, 0.8f, 0.8f, 1));
    RenderSettings::SetAmbientIntensity(1.0f);
    const Vector3 far(0, 0, 80);
    const auto clear = Picture();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0, 0, 1, 1));
    RenderSettings::SetFogDensity(0.05f);
    RenderSettings::SetFogStartDistance(5.0f);
    RenderSettings::SetFogEndDistance(60.0f);
    for (FogMode mode : {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}) {
        SCOPED_TRACE(EnumName(mode));
        RenderSettings::SetFogMode(mode);
        const auto picture = Picture();
        const Rgb seen = Seen(picture, *camera, far), before = Seen(clear, *camera, far);
        EXPECT_LT(seen.r + 100, before.r) << "faded from its grey";
        EXPECT_GT(seen.b, seen.r + 100) << "towards the fog's blue";
    }
    RenderSettings::SetFog(false);
}

TEST_F(GlEffectsTest, ACameraLeftOutUnderALaterOneStillShowsWhereverTheLaterOneLeavesItsPixels) {
    // An earlier camera (red) with a post layer, as a menu's camera under the game's; the later one
    // (blue) in front of it in depth. Only a later one that clears over its whole viewport hides it.
    const struct {
        ViewportRect rect;
        CameraClearFlags clear;
        bool redAtLeft;
    } kCases[] = {{{0, 0, 1, 1}, CameraClearFlags::SolidColor, false},
                  {{0.5f, 0, 0.5f, 1}, CameraClearFlags::SolidColor, true},
                  {{0, 0, 1, 1}, CameraClearFlags::Depth, true}};
    Camera* under = MakeCamera({0, 0, 0}, {0, 0, 0}, Color(1, 0, 0, 1));
    under->depth = -1;
    under->gameObject()->AddComponent<PostProcessLayer>();
    auto profile = std::make_shared<PostProcessProfile>();
    profile->vignette.enabled = true;
    profile->vignette.intensity = 0.01f;
    GameObject::Create("PostProcessing")->AddComponent<PostProcessVolume>()->profile = profile;
    Camera* over = MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0, 0, 1, 1));
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << ", " << EnumName(c.clear));
        over->rect = c.rect;
        over->clearFlags = c.clear;
        const auto picture = Picture();
        const Rgb left = At(picture, kWidth / 4, kHeight / 2);
        EXPECT_EQ(left.r > 200, c.redAtLeft) << left.r << ", " << left.b;
        if (c.clear == CameraClearFlags::SolidColor) {
            EXPECT_GT(At(picture, kWidth * 3 / 4, kHeight / 2).b, 200) << "the later camera's colour";
        }
    }
}

TEST_F(GlEffectsTest, OnlyAnOpaqueBackdropOverTheWholeScreenHidesTheCamerasPicture) {
    Screen::SetResolution(kWidth, kHeight, FullScreenMode::Windowed);
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color(1, 0, 0, 1));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->transform()->SetParent(canvas->transform(), false);
    auto* rect = backdrop->AddComponent<RectTransform>();
    auto* image = backdrop->AddComponent<Image>();
    auto* group = canvas->AddComponent<CanvasGroup>();
    UiPainter painter(*renderer_);
    const struct {
        float right; // the backdrop's right edge, as a share of the screen
        float alpha;
        float groupAlpha;
        bool hides;
    } kCases[] = {{1.0f, 1.0f, 1.0f, true}, {1.0f, 0.5f, 1.0f, false}, {0.5f, 1.0f, 1.0f, false},
                  {1.0f, 1.0f, 0.5f, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.right << ", " << c.alpha << ", " << c.groupAlpha);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({c.right, 1});
        rect->SetSizeDelta({0, 0});
        image->color = Color(0, 0, 1, c.alpha);
        group->SetAlpha(c.groupAlpha);
        Frames(1);
        UiModule& ui = *UiModule::Current();
        EXPECT_EQ(painter.CoversScreen(ui, kWidth, kHeight), c.hides);
        // Drawn as the window draws it, the picture is the same either way.
        renderer_->BeginFrame(kWidth, kHeight);
        renderer_->DrawScene(RenderWorld::Get(), painter.CoversScreen(ui, kWidth, kHeight));
        painter.Draw(ui, nullptr);
        renderer_->EndFrame();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer_->ReadPixels(rgba, w, h));
        const Rgb right = At(rgba, kWidth * 7 / 8, kHeight / 2);
        if (c.right < 1.0f) {
            EXPECT_GT(right.r, 200) << "the camera's red beside the backdrop";
        } else if (c.hides) {
            EXPECT_EQ(right.r, 0);
            EXPECT_EQ(right.b, 255);
        } else {
            EXPECT_GT(right.r, 40) << "the red through the backdrop";
        }
    }
}

TEST_F(GlEffectsTest, AProgramVariantTheDriverRefusesIsDrawnWithTheOneThatHasEverySwitch) {
    // "A" alone does not compile; with "B" beside it, it does.
    constexpr const char* kVertex =
        "#version 330 core\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    constexpr const char* kFragment = "out vec4 fragColor;\n"
                                      "#if defined(A) && !defined(B)\n"
                                      "this is not a program\n"
                                      "#endif\n"
                                      "void main() { fragColor = vec4(1.0); }\n";
    gl::GlProgramVariants variants;
    std::string error;
    ASSERT_TRUE(variants.Init("test", kVertex, kFragment, {"A", "B"}, error)) << error;
    LogCapture log;
    bool fresh = false;
    const GLuint full = variants.Use(3, 1, fresh).id();
    EXPECT_TRUE(fresh);
    variants.Use(3, 1, fresh);
    EXPECT_FALSE(fresh) << "used again under the same stamp";
    EXPECT_NE(variants.Use(2, 1, fresh).id(), full) << "a variant that compiles is its own program";
    EXPECT_EQ(variants.Use(1, 1, fresh).id(), full);
    EXPECT_EQ(variants.Use(1, 1, fresh).id(), full);
    EXPECT_EQ(brisal::test::Errors(log, {"test (A)"}), 1) << "the refusal is told once";
    variants.Use(3, 2, fresh);
    EXPECT_TRUE(fresh) << "a new stamp asks for the shared uniforms again";
}

TEST_F(GlEffectsTest, TheGlobalVolumesVignetteAndGradingShowOnCamerasWithALayer) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0.5f, 0.5f, 0.5f, 1));
    auto* layer = camera->gameObject()->AddComponent<PostProcessLayer>();
    auto profile = std::make_shared<PostProcessProfile>();
    auto* volume = GameObject::Create("PostProcessing")->AddComponent<PostProcessVolume>();
    volume->profile = profile;
    const int cx = kWidth / 2, cy = kHeight / 2;

    // Effects switched on at values that change nothing leave the background as it is.
    profile->vignette.enabled = profile->colorGrading.enabled = profile->bloom.enabled = true;
    auto picture = Picture();
    EXPECT_NEAR(At(picture, 1, 1).r, 128, 2);
    EXPECT_NEAR(At(picture, cx, cy).r, 128, 2);

    profile->vignette.intensity = 0.8f;
    profile->vignette.smoothness = 0.6f;
    picture = Picture();
    EXPECT_NEAR(At(picture, cx, cy).r, 128, 3) << "the centre keeps its colour";
    EXPECT_LT(At(picture, 1, 1).r, 80) << "the corners darken";
    EXPECT_LT(At(picture, kWidth - 2, kHeight - 2).r, 80);
    EXPECT_LT(At(picture, 1, 1).r, At(picture, cx, 1).r) << "more in the corners than at the edges";

    layer->SetEnabled(false);
    picture = Picture();
    EXPECT_NEAR(At(picture, 1, 1).r, 128, 2) << "a camera without an enabled layer shows no effect";
    layer->SetEnabled(true);

    profile->vignette.intensity = 0.0f;
    profile->colorGrading.postExposure = 0.5f; // 2^0.5 brighter
    picture = Picture();
    EXPECT_NEAR(At(picture, cx, cy).r, 181, 3);

    profile->colorGrading.postExposure = 0.0f;
    profile->colorGrading.saturation = -100.0f;
    camera->backgroundColor = Color(0.8f, 0.2f, 0.2f, 1);
    picture = Picture();
    const Rgb grey = At(picture, cx, cy);
    EXPECT_NEAR(grey.r, grey.g, 2) << "no saturation leaves grey";
    EXPECT_NEAR(grey.g, grey.b, 2);
}

TEST_F(GlEffectsTest, TheVignetteAtItsDefaultShapeMatchesTheOneWorkedOutByPowers) {
    // The default roundness and smoothness are drawn without their powers (both are of 1); a
    // shape a hair away takes them. The two must draw the same darkening, on a wide view whose
    // rounded vignette is stretched by the aspect.
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0.6f, 0.7f, 0.8f, 1));
    auto profile = Effects(*camera);
    profile->vignette.enabled = true;
    profile->vignette.intensity = 0.9f;
    profile->vignette.center = Vector2(0.4f, 0.55f);
    for (const bool rounded : {false, true}) {
        profile->vignette.rounded = rounded;
        profile->vignette.roundness = 1.0f;
        profile->vignette.smoothness = 0.2f;
        const auto plain = Picture();
        EXPECT_LT(At(plain, 1, 1).r, At(plain, kWidth * 2 / 5, kHeight * 9 / 20).r - 40) << "the corner darkens";
        profile->vignette.roundness = 0.99999f;
        profile->vignette.smoothness = 0.20001f;
        EXPECT_LE(MostApart(plain, Picture()), 1) << (rounded ? "rounded" : "not rounded");
    }
}

TEST_F(GlEffectsTest, BrightLightRollsOffBelowWhiteAndTheGlowStaysNearWhatShines) {
    Camera* camera = MakeCamera({0, 20, 0}, {90, 0, 0}, Color(0, 0, 0, 1));
    camera->gameObject()->AddComponent<PostProcessLayer>();
    auto profile = std::make_shared<PostProcessProfile>();
    GameObject::Create("PostProcessing")->AddComponent<PostProcessVolume>()->profile = profile;
    // A white floor under a sun twice as strong as the screen can show, and a lamp far brighter
    // still at one side.
    MakeShape(PrimitiveType::Plane, {-3, 0, 0}, 0.4f);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->intensity = 2.0f;
    sun->transform()->SetEulerAngles({90, 0, 0});
    auto lamp = std::make_shared<Material>("Unlit/Color");
    lamp->EnableKeyword("_EMISSION");
    lamp->SetColor(Name("_EmissionColor"), Color(40, 40, 40, 1));
    MakeShape(PrimitiveType::Sphere, {4, 0, 0}, 1.5f)->GetComponent<MeshRenderer>()->SetSharedMaterial(lamp);
    // And a patch of sand beside the floor, as bright in its red.
    auto sandColour = std::make_shared<Material>("Standard");
    sandColour->SetColor(Name("_Color"), Color(0.9f, 0.6f, 0.3f, 1));
    MakeShape(PrimitiveType::Plane, {-3, 0, -6}, 0.3f)->GetComponent<MeshRenderer>()->SetSharedMaterial(sandColour);
    const Vector3 floor(-3, 0, 0), lampAt(4, 0, 0), dark(4, 0, -6), sandAt(-3, 0, -6);

    auto picture = Picture();
    EXPECT_EQ(Seen(picture, *camera, floor).r, 255) << "without the high range the floor clips";

    profile->colorGrading.enabled = true; // graded in the high range, the default
    profile->bloom.enabled = true;
    profile->bloom.intensity = 1.5f;
    profile->bloom.threshold = 1.1f;
    picture = Picture();
    const Rgb lit = Seen(picture, *camera, floor);
    EXPECT_GT(lit.r, 200) << "still bright";
    EXPECT_LT(lit.r, 250) << "but short of white";
    EXPECT_GE(Seen(picture, *camera, lampAt).r, 250) << "only what is far brighter reaches it";
    // Rolled off as a whole, the sand keeps its colour instead of washing out towards white.
    const Rgb sand = Seen(picture, *camera, sandAt);
    EXPECT_GT(sand.r, 200) << "bright";
    EXPECT_GT(sand.r - sand.g, 40) << "and still sand: " << sand.r << ", " << sand.g << ", " << sand.b;
    EXPECT_GT(sand.g - sand.b, 40) << "and still sand: " << sand.r << ", " << sand.g << ", " << sand.b;
    const Rgb beside = Seen(picture, *camera, Vector3(4, 0, -2.0f));
    EXPECT_GT(beside.r, 10) << "the lamp glows around it";
    EXPECT_LT(Seen(picture, *camera, dark).r, 40) << "and not over the whole picture";
}

TEST_F(GlEffectsTest, ARenderTextureNoCameraDrawsIntoShowsWhatWasBlitted) {
    auto red = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    red->SetPixels(std::vector<Color>(16, Color(1, 0, 0, 1)));
    red->Apply();
    auto target = std::make_shared<RenderTexture>(4, 4, 0);
    Graphics::Blit(red.get(), target.get());

    renderer_->BeginFrame(kWidth, kHeight);
    const GLuint id = renderer_->Textures().Get(target);
    std::vector<std::uint8_t> texels(4 * 4 * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels[0], 255);
    EXPECT_EQ(texels[1], 0);
    EXPECT_EQ(texels[60], 255) << "the last texel too";
}

TEST_F(GlEffectsTest, PixelsNoCameraDrawsStayBlackFrameAfterFrameAtEveryScale) {
    // The frame and the scaled picture are cleared only where the cameras leave pixels unwritten:
    // after a frame a red camera filled, one that draws only the right half (or with a post
    // layer over the whole, or nothing at all under an opaque backdrop) leaves no red behind.
    const struct {
        float scale;
        ViewportRect rect;
        bool effects;
    } kCases[] = {{1.0f, {0.5f, 0, 0.5f, 1}, false}, {0.5f, {0.5f, 0, 0.5f, 1}, false},
                  {0.5f, {0.5f, 0, 0.5f, 1}, true},  {1.0f, {0, 0, 1, 1}, true},
                  {0.5f, {0, 0, 1, 1}, true}};
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, Color(1, 0, 0, 1));
    auto profile = Effects(*camera);
    profile->vignette.intensity = 0.01f;
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.rect.x << (c.effects ? " with effects" : ""));
        Screen::ResizeRenderBuffers(c.scale, c.scale);
        camera->rect = ViewportRect{0, 0, 1, 1};
        camera->backgroundColor = Color(1, 0, 0, 1);
        profile->vignette.enabled = false;
        (void)Picture();
        camera->rect = c.rect;
        camera->backgroundColor = Color(0, 0, 1, 1);
        profile->vignette.enabled = c.effects;
        const auto picture = Picture();
        const Rgb left = At(picture, 2, kHeight / 2), right = At(picture, kWidth - 3, kHeight / 2);
        EXPECT_LT(left.r, 10) << "no red left from the frame before";
        EXPECT_EQ(left.b > 200, c.rect.x == 0.0f) << "black where the camera does not draw";
        EXPECT_GT(right.b, 200) << "the camera's own colour";
        EXPECT_LT(right.r, 10);
    }
    // Nothing drawn into the screen at all: the frame is black, not the last frame's picture.
    camera->SetEnabled(false);
    const auto empty = Picture();
    EXPECT_LT(At(empty, kWidth - 3, kHeight / 2).b, 10);
    Screen::ResizeRenderBuffers(1.0f, 1.0f);
}

TEST_F(GlEffectsTest, TheScreensCamerasDrawAtTheRenderBuffersScaleUnderCanvasesAtFullSize) {
    Screen::SetResolution(kWidth, kHeight, FullScreenMode::Windowed);
    // A white cube's upright edge on black, and a red image over the left half of the screen.
    const Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 0, 1));
    MakeWhite(PrimitiveType::Cube, {0.6f, 0, 0}, 2.0f);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetSizeDelta({0, 0});
    panel->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    UiPainter painter(*renderer_);
    const auto picture = [&] {
        Frames(1);
        renderer_->BeginFrame(kWidth, kHeight);
        renderer_->DrawScene(RenderWorld::Get());
        painter.Draw(*UiModule::Current(), nullptr);
        renderer_->EndFrame();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth) << "the frame keeps the screen's size";
        return rgba;
    };
    const int row = kHeight / 2;
    const auto full = picture();
    EXPECT_EQ(renderer_->Scene().sceneWidth(), kWidth);
    EXPECT_LE(Soft(full, row, kWidth / 2, kWidth), 2) << "the cube's edge is sharp at full size";

    Screen::ResizeRenderBuffers(0.25f, 0.25f);
    const auto quarter = picture();
    EXPECT_EQ(renderer_->Scene().sceneWidth(), kWidth / 4);
    EXPECT_EQ(renderer_->Scene().sceneHeight(), kHeight / 4);
    EXPECT_GE(Soft(quarter, row, kWidth / 2, kWidth), 3) << "scaled up from a quarter, the edge spreads";
    EXPECT_GT(Seen(quarter, *camera, {1.0f, 0, -1}).r, 240) << "the cube still fills its place";
    EXPECT_LT(At(quarter, kWidth - 2, 2).r, 10) << "and the background its own";
    // The canvas is drawn at the frame's size over the scaled-up picture: its edge stays sharp.
    for (const auto* shot : {&full, &quarter}) {
        const Rgb inside = At(*shot, kWidth / 2 - 1, row), outside = At(*shot, kWidth / 2, row);
        EXPECT_EQ(inside.r, 255);
        EXPECT_EQ(inside.g, 0);
        EXPECT_GT(outside.g, 200) << "the cube's white right beside the panel";
    }
    Screen::ResizeRenderBuffers(1.0f, 1.0f);
}

TEST_F(GlEffectsTest, AmbientOcclusionDarkensTheCreaseAtACubesFootOnlyWhileOn) {
    // A white cube on a white floor under ambient light alone: the cube's face and the floor are
    // one grey, so only occlusion can tell the crease between them.
    Camera* camera = MakeCamera({0, 3, -6}, {25, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 2.0f);
    MakeShape(PrimitiveType::Cube, {0, 0.5f, 0}, 1.0f);
    RenderSettings::SetAmbientLight(Color(0.6f, 0.6f, 0.6f, 1));
    RenderSettings::SetAmbientIntensity(1.0f);
    const Vector3 crease(0, 0, -0.6f), open(-2.5f, 0, -2.5f);
    auto profile = Effects(*camera);
    const auto plain = Picture();
    profile->ambientOcclusion.intensity = 1.0f;
    profile->ambientOcclusion.quality = AmbientOcclusionQuality::Lowest; // the options page's On
    EXPECT_EQ(Picture(), plain) << "off, it changes nothing";

    profile->ambientOcclusion.enabled = true;
    const auto occluded = Picture();
    EXPECT_LT(Seen(occluded, *camera, crease).r + 15, Seen(plain, *camera, crease).r) << "the crease darkens";
    EXPECT_NEAR(Seen(occluded, *camera, open).r, Seen(plain, *camera, open).r, 3) << "the open floor does not";
}

TEST_F(GlEffectsTest, DepthOfFieldBlursWhatLiesOutOfFocusOnlyWhileOn) {
    // Two white cubes on black, one at the focus and one far behind it.
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0, 0, 0, 1));
    MakeWhite(PrimitiveType::Cube, {-1.2f, 0, 4}, 1.0f);
    MakeWhite(PrimitiveType::Cube, {12, 0, 40}, 10.0f);
    auto profile = Effects(*camera);
    const auto sharp = Picture();
    DepthOfFieldSettings& focus = profile->depthOfField;
    focus.focusDistance = 3.5f; // the near cube's face
    focus.aperture = 1.4f;
    focus.kernelSize = KernelSize::Small; // the options page's On
    EXPECT_EQ(Picture(), sharp) << "off, it changes nothing";

    focus.enabled = true;
    const auto blurred = Picture();
    // Around each cube's left edge along the middle row (the near cube's on the left).
    const int row = kHeight / 2;
    std::vector<int> edges;
    for (int x = 1; x < kWidth; ++x)
        if (At(sharp, x - 1, row).r < 128 && At(sharp, x, row).r >= 128)
            edges.push_back(x);
    ASSERT_EQ(edges.size(), 2u);
    const auto edgeChange = [&](int x, int from) {
        int change = 0;
        for (int dx = from; dx <= 3; ++dx)
            change += std::abs(At(blurred, x + dx, row).r - At(sharp, x + dx, row).r);
        return change;
    };
    // The far background beside the near cube is blurred too, and takes a little of its white.
    EXPECT_LT(edgeChange(edges[0], 0), 8) << "the cube in focus keeps its pixels";
    EXPECT_GT(edgeChange(edges[1], -3), 60) << "the far one's edge softens";
    EXPECT_LE(gl::GlPostEffects::FocusBlur(focus, 1.0e4f, 1080), gl::GlPostEffects::FocusBlurLimit(KernelSize::Small, 1080));
    EXPECT_FLOAT_EQ(gl::GlPostEffects::FocusBlur(focus, 3.5f, 1080), 0.0f);
}

TEST_F(GlEffectsTest, OcclusionAndDepthOfFieldTogetherDarkenTheCreaseBlurTheFarCubeAndKeepTheSky) {
    // The game's profile has both on: they share one half-size pass (the out-of-focus colour and
    // the occlusion in one target), so each must still do its own part and nothing else. A grey
    // cube on a grey floor in focus, a white cube far behind, a blue sky.
    const Color sky(0.2f, 0.4f, 0.8f, 1);
    Camera* camera = MakeCamera({0, 3, -6}, {25, 0, 0}, sky);
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 2.0f);
    MakeShape(PrimitiveType::Cube, {0, 0.5f, 0}, 1.0f);
    MakeWhite(PrimitiveType::Cube, {14, 2, 40}, 8.0f);
    RenderSettings::SetAmbientLight(Color(0.6f, 0.6f, 0.6f, 1));
    RenderSettings::SetAmbientIntensity(1.0f);
    auto profile = Effects(*camera);
    profile->ambientOcclusion.intensity = 1.0f;
    profile->ambientOcclusion.quality = AmbientOcclusionQuality::Lowest;
    DepthOfFieldSettings& focus = profile->depthOfField;
    const Vector3 crease(0, 0, -0.6f);
    focus.focusDistance = (camera->worldToCameraMatrix() * Vector4(crease, 1.0f)).z; // the crease in focus
    focus.aperture = 1.4f;
    focus.kernelSize = KernelSize::Small;
    const auto plain = Picture();
    profile->ambientOcclusion.enabled = true;
    focus.enabled = true;
    const auto both = Picture();

    EXPECT_LT(Seen(both, *camera, crease).r + 15, Seen(plain, *camera, crease).r) << "the crease darkens";
    const Rgb skyPlain = At(plain, kWidth / 2, 2), skyBoth = At(both, kWidth / 2, 2);
    EXPECT_NEAR(skyBoth.r, skyPlain.r, 2) << "the sky keeps its colour";
    EXPECT_NEAR(skyBoth.g, skyPlain.g, 2);
    EXPECT_NEAR(skyBoth.b, skyPlain.b, 2);
    // The far cube's left edge along its middle row.
    const Vector4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * Vector4(14, 2, 40, 1);
    const int row = kHeight - 1 - static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kHeight);
    int edge = -1;
    for (int x = kWidth / 2; x < kWidth && edge < 0; ++x)
        if (At(plain, x, row).r >= 250)
            edge = x;
    ASSERT_GT(edge, 3);
    int change = 0;
    for (int dx = -3; dx <= 3; ++dx)
        change += std::abs(At(both, edge + dx, row).r - At(plain, edge + dx, row).r);
    EXPECT_GT(change, 60) << "the far cube's edge softens";
}

TEST_F(GlEffectsTest, MotionBlurSmearsThePictureOnlyWhileOnAndTheCameraTurns) {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 0, 1));
    MakeWhite(PrimitiveType::Cube, {1.0f, 0, 0}, 2.0f);
    auto profile = Effects(*camera);
    profile->motionBlur.shutterAngle = 270.0f;
    const int row = kHeight / 2;
    // Two frames: the camera's view before and after it turns by `degrees`.
    const auto turned = [&](float degrees) {
        camera->transform()->SetEulerAngles({0, 0, 0});
        Picture();
        camera->transform()->SetEulerAngles({0, degrees, 0});
        return Picture();
    };
    const auto still = turned(0.0f);
    const auto sharp = turned(4.0f);
    EXPECT_LE(Soft(sharp, row, 0, kWidth), 2) << "off, a turn leaves the edge sharp";

    profile->motionBlur.enabled = true;
    EXPECT_LE(MostApart(turned(0.0f), still), 2) << "on, a still camera's picture is as it was";
    const auto smeared = turned(4.0f);
    EXPECT_GE(Soft(smeared, row, 0, kWidth), 4) << "on, the turn smears the edge";
    EXPECT_LE(Soft(Picture(), row, 0, kWidth), 2) << "and once the camera stops it is sharp again";
}

TEST_F(GlEffectsTest, MotionBlurOfAStepAsideSmearsTheNearCubeAndLeavesTheFarOnesPixels) {
    // A step aside moves the near cube's edge by a few pixels and the far one's by a fifth of
    // a pixel: only the near one streaks, the far one reads its own pixels as if still.
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0, 0, 0, 1));
    MakeWhite(PrimitiveType::Cube, {-0.6f, 0, 2}, 0.5f);
    MakeWhite(PrimitiveType::Cube, {10, 0, 40}, 8.0f);
    auto profile = Effects(*camera);
    profile->motionBlur.shutterAngle = 270.0f;
    const auto stepped = [&] {
        camera->transform()->SetPosition({0, 0, 0});
        Picture();
        camera->transform()->SetPosition({0.1f, 0, 0});
        return Picture();
    };
    const auto sharp = stepped();
    profile->motionBlur.enabled = true;
    const auto smeared = stepped();
    const int row = kHeight / 2;
    EXPECT_GE(Soft(smeared, row, 0, kWidth / 2), Soft(sharp, row, 0, kWidth / 2) + 2) << "the near cube streaks";
    int apart = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth / 2; x < kWidth; ++x)
        {
            const Rgb a = At(smeared, x, y), b = At(sharp, x, y);
            apart = std::max({apart, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_EQ(apart, 0) << "the far cube keeps its pixels";
}

TEST_F(GlEffectsTest, TheScanWaveLightsTheWorldAroundItsOriginOnlyWhileItsQuadIsDrawn) {
    // The floor seen from above, and the wave an image effect on the camera draws this frame.
    Camera* camera = MakeCamera({0, 10, 0}, {90, 0, 0}, Color(0, 0, 0, 1));
    MakeShape(PrimitiveType::Plane, {0, 0, 0}, 2.0f);
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1));
    RenderSettings::SetAmbientIntensity(1.0f);
    auto wave = std::make_shared<Material>("Hidden/ScannerEffect");
    wave->SetVector(Name("_WorldSpaceScannerPos"), Vector4(2, 0, 0, 0));
    wave->SetFloat(Name("_ScanDistance"), 2.0f);
    wave->SetFloat(Name("_ScanWidth"), 1.0f);
    wave->SetColor(Name("_LeadColor"), Color(0.2f, 0.8f, 1, 1));
    wave->SetColor(Name("_MidColor"), Color(0.1f, 0.5f, 0.9f, 1));
    wave->SetColor(Name("_TrailColor"), Color(0.1f, 0.3f, 0.7f, 1));
    const auto drawWave = [&] {
        // The view rays to the far plane through the image's corners, as the scanner gives them.
        const Transform* t = camera->transform();
        const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
        const Vector3 right = t->right() * tanHalf * camera->aspect(), up = t->up() * tanHalf;
        const float far = camera->farClipPlane;
        const std::array<QuadVertex, 4> corners{{
            {{0, 0, 0}, {0, 0}, (t->forward() - right - up) * far},
            {{1, 0, 0}, {1, 0}, (t->forward() + right - up) * far},
            {{1, 1, 0}, {1, 1}, (t->forward() + right + up) * far},
            {{0, 1, 0}, {0, 1}, (t->forward() - right + up) * far},
        }};
        RenderWorld& world = RenderWorld::Get();
        world.graphics.frameQuads.clear();
        world.graphics.effectCamera = camera;
        Graphics::DrawScreenQuad(nullptr, nullptr, *wave, 0, corners);
        world.graphics.effectCamera = nullptr;
    };
    const auto plain = Picture();
    drawWave();
    const auto scanned = Picture();
    const Vector3 front(3.9f, 0, 0), inside(2.5f, 0, 0), beyond(5, 0, 0), behind(-1, 0, 0);
    EXPECT_GT(Seen(scanned, *camera, front).b, Seen(plain, *camera, front).b + 100) << "the wave's front shines";
    EXPECT_GT(Seen(scanned, *camera, front).b, Seen(scanned, *camera, inside).b) << "brightest at the front";
    for (const Vector3& at : {beyond, behind})
        EXPECT_NEAR(Seen(scanned, *camera, at).b, Seen(plain, *camera, at).b, 2) << "nothing outside the shell";

    RenderWorld::Get().graphics.frameQuads.clear(); // the scanner switched off: no quad this frame
    EXPECT_EQ(Picture(), plain);
}

} // namespace

TEST(GlPostEffectsLevelsTest, TheBlurredLevelsMadeReachTheWidestFocusBlurOfEveryKernelAndHeight) {
    // Only the levels read are made each frame: depth of field's widest blur reads between the
    // level of its width's logarithm and the next, so both must be among them.
    for (KernelSize kernel : {KernelSize::Small, KernelSize::Medium, KernelSize::Large, KernelSize::VeryLarge})
        for (int height : {90, 288, 576, 720, 1080, 2160}) {
            SCOPED_TRACE(testing::Message() << EnumName(kernel) << " at " << height);
            const int levels = gl::GlPostEffects::FocusLevels(kernel, height);
            const float widest = gl::GlPostEffects::FocusBlurLimit(kernel, height);
            EXPECT_TRUE(std::exp2(static_cast<float>(levels - 1)) >= widest ||
                        levels == gl::GlPostEffects::kGlowLevels);
            EXPECT_GE(levels, 1);
        }
}
