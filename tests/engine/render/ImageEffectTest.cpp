// The render step's image-effect pass: which effects get a camera's image, in which order, with
// which images; the camera's depth-texture request; and the immediate-mode screen quad's record,
// kept with its camera for the frame a window draws.

#include "engine/render/ImageEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Records every image it is handed; may switch another effect off while it runs.
class RecordingEffect : public ImageEffect {
    ENGINE_COMPONENT(RecordingEffect, ImageEffect)
public:
    // The images are kept as plain pointers, for comparing identities and reading sizes. A null
    // destination stands for the screen.
    struct Call {
        std::string effect;
        RenderTexture* source;
        RenderTexture* destination;
    };
    // Shared by all recorders, so calls from different effects and cameras end up in one list in
    // the order they ran. It must be set before any effect runs, as OnRenderImage uses it without
    // a check.
    static std::vector<Call>* calls;
    std::string label;
    ImageEffect* switchOff = nullptr;

    // Records first and switches off second, so the effect's own call is in the list whatever it
    // disables.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        calls->push_back({label, source, destination});
        if (switchOff)
            switchOff->SetEnabled(false);
    }
};
std::vector<RecordingEffect::Call>* RecordingEffect::calls = nullptr;
ENGINE_REGISTER_COMPONENT(RecordingEffect)

// Draws one screen quad over its camera's image, as the scanner does.
class QuadEffect : public ImageEffect {
    ENGINE_COMPONENT(QuadEffect, ImageEffect)
public:
    // Each effect owns its material, so a recorded quad can be traced to its effect by the
    // material's address.
    Material material{"Hidden/Wave"};
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        Graphics::DrawScreenQuad(source, destination, material, 0, {});
    }
};
ENGINE_REGISTER_COMPONENT(QuadEffect)

namespace {

using Call = RecordingEffect::Call;

class ImageEffectTest : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RecordingEffect::calls = &calls_;
    }
    void TearDown() override {
        // The base tears down first, while `calls` still points to the list; an effect running
        // during that would otherwise write through null.
        EngineTest::TearDown();
        RecordingEffect::calls = nullptr;
    }
    static Camera* MakeCamera(const std::string& name, float depth = 0.0f) {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }
    // Takes any component, not just a camera, so an effect can also be put on an object that has
    // none.
    static RecordingEffect* AddEffect(Component* on, const std::string& label) {
        auto* effect = on->gameObject()->AddComponent<RecordingEffect>();
        effect->label = label;
        return effect;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const Call& c : calls_)
            out.push_back(c.effect);
        return out;
    }
    std::vector<Call> calls_;
};

// Three effects are the fewest that show the two images trading places: camera image to second
// image, second image back to the first, and the first to the screen. An effect must not be handed
// the same image to read and to write.
TEST_F(ImageEffectTest, EffectsChainInComponentOrderFromTheCameraImageToItsTarget) {
    Camera* camera = MakeCamera("Main Camera");
    AddEffect(camera, "first");
    AddEffect(camera, "second");
    AddEffect(camera, "third");
    Frames(1);

    ASSERT_EQ(Labels(), (std::vector<std::string>{"first", "second", "third"}));
    RenderTexture* image = calls_[0].source;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), camera->pixelWidth());
    EXPECT_EQ(image->height(), camera->pixelHeight());
    // Each one's result is the next one's image; the last draws to the screen.
    EXPECT_NE(calls_[0].destination, nullptr);
    EXPECT_NE(calls_[0].destination, image);
    EXPECT_EQ(calls_[1].source, calls_[0].destination);
    EXPECT_EQ(calls_[1].destination, image);
    EXPECT_EQ(calls_[2].source, image);
    EXPECT_EQ(calls_[2].destination, nullptr);

    // The next frame hands over the same images.
    const std::vector<Call> first = calls_;
    calls_.clear();
    Frames(1);
    ASSERT_EQ(calls_.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls_[i].source, first[i].source);
        EXPECT_EQ(calls_[i].destination, first[i].destination);
    }
}

TEST_F(ImageEffectTest, OnlyEnabledEffectsOnTheCamerasOwnObjectRunCamerasInDepthOrder) {
    // Created first but with the greater depth, so running in creation order would give the wrong
    // result.
    Camera* front = MakeCamera("Front", 5.0f);
    Camera* back = MakeCamera("Back", -1.0f);
    // The target's 64 x 32 differs from the screen, so the source's width shows that the camera's
    // image is sized to its target.
    front->targetTexture = std::make_shared<RenderTexture>(64, 32);
    AddEffect(front, "front");
    RecordingEffect* backFirst = AddEffect(back, "back");
    AddEffect(back, "off")->SetEnabled(false);
    AddEffect(GameObject::Create("NoCamera")->transform(), "stray");
    RecordingEffect* later = AddEffect(back, "later");
    Frames(1);

    EXPECT_EQ(Labels(), (std::vector<std::string>{"back", "later", "front"}));
    EXPECT_EQ(calls_[2].destination, front->targetTexture.get()) << "a camera with a target draws into it";
    EXPECT_EQ(calls_[2].source->width(), 64);

    // Switched off by an earlier effect in the same frame: left out at once.
    calls_.clear();
    // `later` comes after `back` on the same object, so it is disabled when the pass has begun but
    // has not reached it yet.
    backFirst->switchOff = later;
    Frames(1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"back", "front"}));

    // A camera switched off takes its effects with it.
    calls_.clear();
    front->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"back"}));
}

TEST_F(ImageEffectTest, ADepthTextureRequestAddsToWhatTheCameraRenders) {
    Camera* camera = MakeCamera("Main Camera");
    EXPECT_FALSE(camera->RendersDepthTexture());
    camera->RequestDepthTexture(DepthTextureMode::DepthNormals);
    // The second request must not replace the first: both modes are reported afterwards, while the
    // one not asked for stays off.
    camera->RequestDepthTexture(DepthTextureMode::Depth);
    EXPECT_TRUE(camera->RendersDepthTexture(DepthTextureMode::Depth));
    EXPECT_TRUE(camera->RendersDepthTexture(DepthTextureMode::DepthNormals));
    EXPECT_FALSE(camera->RendersDepthTexture(DepthTextureMode::MotionVectors));
}

TEST_F(ImageEffectTest, AScreenQuadRecordsItsCornersMaterialPassAndImage) {
    Material material("Hidden/Wave");
    // The name by which the error at the end of this test is found in the log.
    material.SetName("ScanWave");
    // Gives the material a texture of its own, to tell whether a draw leaves it in place and
    // whether it is used when no image is passed.
    auto ownTexture = std::make_shared<Texture2D>(4, 4);
    material.SetMainTexture(ownTexture);
    RenderTexture image(8, 8), target(8, 8);
    const std::array<QuadVertex, 4> corners{{
        {{0, 0, 0}, {0, 0}, {-1, -1, 1}},
        {{1, 0, 0}, {1, 0}, {1, -1, 1}},
        {{1, 1, 0}, {1, 1}, {1, 1, 1}},
        {{0, 1, 0}, {0, 1}, {-1, 1, 1}},
    }};

    Graphics::DrawScreenQuad(&image, &target, material, 1, corners);
    EXPECT_EQ(Graphics::screenQuadCount(), 1);
    // This is a reference, so its fields are checked before the next draw can change the last
    // record.
    const ScreenQuadRecord& quad = Graphics::lastScreenQuad();
    EXPECT_EQ(quad.material, &material);
    EXPECT_EQ(quad.pass, 1);
    EXPECT_EQ(quad.mainTexture, &image);
    EXPECT_EQ(quad.destination, &target);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.corners[i].position, corners[i].position);
        EXPECT_EQ(quad.corners[i].texcoord0, corners[i].texcoord0);
        EXPECT_EQ(quad.corners[i].texcoord1, corners[i].texcoord1);
    }
    EXPECT_EQ(material.mainTexture(), ownTexture) << "the image is bound for the draw, not kept";

    Graphics::DrawScreenQuad(nullptr, nullptr, material, 0, corners);
    EXPECT_EQ(Graphics::lastScreenQuad().mainTexture, ownTexture.get()) << "without an image, its own";
    EXPECT_EQ(Graphics::lastScreenQuad().destination, nullptr);

    // A negative pass is refused: the count stays at the two quads drawn before, and one error
    // naming the material is logged.
    Graphics::DrawScreenQuad(&image, &target, material, -1, corners);
    EXPECT_EQ(Graphics::screenQuadCount(), 2);
    EXPECT_EQ(log_.Count(LogLevel::Error, "ScanWave"), 1);
}

TEST_F(ImageEffectTest, EachFramesScreenQuadsAreKeptWithTheCameraWhoseEffectDrewThem) {
    Camera* first = MakeCamera("First", 0.0f);
    Camera* second = MakeCamera("Second", 1.0f);
    // The effects are added in the reverse of the cameras' depth order, so the order of the quads
    // below cannot come from the order of creation.
    auto* wave = second->gameObject()->AddComponent<QuadEffect>();
    first->gameObject()->AddComponent<QuadEffect>();
    // Two frames, because quads left over from the first would make four instead of two.
    Frames(2);
    const auto& quads = Graphics::frameScreenQuads();
    ASSERT_EQ(quads.size(), 2u) << "only this frame's, one from each camera";
    EXPECT_EQ(quads[0].camera, first) << "in the order drawn: cameras by depth";
    EXPECT_EQ(quads[1].camera, second);
    EXPECT_EQ(quads[1].material, &wave->material);

    wave->SetEnabled(false);
    Frames(1);
    ASSERT_EQ(Graphics::frameScreenQuads().size(), 1u) << "a switched-off effect draws none the next frame";
    EXPECT_EQ(Graphics::frameScreenQuads()[0].camera, first);
    // Drawn between frames, when no camera's effects are running; it joins the same list behind
    // the quad of `first`.
    Graphics::DrawScreenQuad(nullptr, nullptr, wave->material, 0, {});
    EXPECT_EQ(Graphics::frameScreenQuads().back().camera, nullptr) << "one drawn outside the effects has none";
}

} // namespace
} // namespace engine
