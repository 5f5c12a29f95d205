// The scan wave as the main camera's image effect: what switching it on asks of the camera, the
// material properties and the one full-screen quad per rendered image with its corner rays.

#include "abilities/scan/ScannerEffect.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogLines.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brisal::test {
namespace {

// Compares each component within a thousandth, since rotation and the tangent of the view angle
// leave small rounding errors that an exact comparison would reject.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Gives each test a camera with round view numbers and a material for the wave. Effect() attaches
// the component switched off, so a test chooses the moment of switching on and then reads the
// camera, the material and the recorded quads.
class ScannerEffectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        camera_ = object->AddComponent<engine::Camera>();
        // 90 degrees and aspect 2: the half extents are 2 across and 1 up at distance 1.
        camera_->fieldOfView = 90.0f;
        camera_->SetAspect(2.0f);
        // With the extents above, a corner ray runs 10 forward, 2 * 10 = 20 sideways and 10 up or
        // down.
        camera_->farClipPlane = 10.0f;
        material_ = std::make_shared<engine::Material>("Hidden/ScannerEffect");
        material_->SetName("Scan");
    }
    /// The effect on the camera, switched off until the scan needs it, as the hub keeps it.
    ScannerEffect* Effect(bool withMaterial = true) {
        engine::GameObject* object = camera_->gameObject();
        object->SetActive(false); // the fields are set before it wakes, as scene data does
        auto* effect = object->AddComponent<ScannerEffect>();
        // Disabled while the object is still inactive; otherwise waking the object below would
        // already switch the effect on.
        effect->SetEnabled(false);
        if (withMaterial)
            effect->Material = material_;
        object->SetActive(true);
        return effect;
    }
    engine::Camera* camera_ = nullptr;
    std::shared_ptr<engine::Material> material_;
};

TEST_F(ScannerEffectTest, CornerRaysReachTheFarPlaneThroughTheImageCorners) {
    struct Case {
        const char* name;
        engine::Vector3 euler;
        std::array<engine::Vector3, 4> rays; // bottom-left, bottom-right, top-right, top-left
    };
    // Each ray is the corner direction (forward ± 2 right ± up) scaled so that depth 1 is the far plane.
    const Case cases[] = {
        {"looking along +z", {0, 0, 0}, {{{-20, -10, 10}, {20, -10, 10}, {20, 10, 10}, {-20, 10, 10}}}},
        {"turned to +x", {0, 90, 0}, {{{10, -10, 20}, {10, -10, -20}, {10, 10, -20}, {10, 10, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A yaw of 90 turns forward to +x and right to -z, so the bottom-left ray, 10 * (forward -
        // 2 right - up), becomes (10, -10, 20).
        camera_->transform()->SetEulerAngles(c.euler);
        const auto rays = ScannerEffect::CornerRays(*camera_);
        for (size_t i = 0; i < 4; ++i)
            ExpectNear(rays[i], c.rays[i]);
    }
}

TEST_F(ScannerEffectTest, SwitchedOnItTakesItsCameraAndAsksForDepthEachTime) {
    ScannerEffect* effect = Effect();
    // Still null although the object is awake: the camera is taken at switch-on and not earlier.
    EXPECT_EQ(effect->thisCamera.Get(), nullptr);
    effect->SetEnabled(true);
    EXPECT_EQ(effect->thisCamera.Get(), camera_);
    EXPECT_TRUE(camera_->RendersDepthTexture());

    effect->SetEnabled(false);
    // Clears the request while the effect is off. An effect that asked only the first time would
    // leave the camera without depth after the second switch-on.
    camera_->depthTextureMode = engine::DepthTextureMode::None;
    effect->SetEnabled(true);
    EXPECT_TRUE(camera_->RendersDepthTexture());
}

TEST_F(ScannerEffectTest, EachRenderedImageSetsTheWaveAndDrawsOneQuadWithTheCornerRays) {
    ScannerEffect* effect = Effect();
    Frames(2);
    EXPECT_EQ(engine::Graphics::screenQuadCount(), 0) << "switched off, nothing is drawn";

    effect->SetEnabled(true);
    // Origin and distance change after switch-on, so they must be copied to the material when an
    // image is rendered.
    effect->Origin = {3, 1, 7};
    effect->SetScanDistance(1.5f);
    Frames(1);
    // The point is widened to four components with w at 0.
    EXPECT_EQ(material_->GetVector("_WorldSpaceScannerPos"), engine::Vector4(3, 1, 7, 0));
    EXPECT_FLOAT_EQ(material_->GetFloat("_ScanDistance"), 1.5f);

    // Fatal, because the record read next means nothing unless a quad was drawn.
    ASSERT_EQ(engine::Graphics::screenQuadCount(), 1);
    const engine::ScreenQuadRecord& quad = engine::Graphics::lastScreenQuad();
    EXPECT_EQ(quad.material, material_.get());
    EXPECT_EQ(quad.pass, 0);
    ASSERT_NE(quad.mainTexture, nullptr) << "the camera's image is bound as _MainTex";
    EXPECT_EQ(quad.mainTexture->width(), camera_->pixelWidth());
    EXPECT_EQ(quad.destination, nullptr) << "the main camera draws to the screen";
    EXPECT_EQ(material_->mainTexture(), nullptr) << "the shared material keeps no frame image";

    // Same corner order as CornerRays: bottom-left, bottom-right, top-right, top-left. One index
    // therefore pairs a corner's coordinates with its ray; a different order would bend the wave
    // across the image.
    const std::array<engine::Vector2, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    // Can be computed after the frame because the camera has not moved since.
    const auto rays = ScannerEffect::CornerRays(*camera_);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quad.corners[i].texcoord0, uv[i]);
        EXPECT_EQ(engine::Vector2(quad.corners[i].position), uv[i]);
        ExpectNear(quad.corners[i].texcoord1, rays[i]);
    }

    // Written straight to the field this time, without the setter, and the next image must pick it
    // up all the same.
    effect->scanDistance = 2.5f;
    Frames(3);
    // The counter runs on through the test: 1 quad from before plus 3 frames makes 4.
    EXPECT_EQ(engine::Graphics::screenQuadCount(), 4) << "one per rendered image";
    EXPECT_FLOAT_EQ(material_->GetFloat("_ScanDistance"), 2.5f);
}

TEST_F(ScannerEffectTest, WithoutMaterialOrCameraOneErrorAtSwitchOnAndNothingDrawn) {
    ScannerEffect* effect = Effect(false);
    effect->SetEnabled(true);
    Frames(3);
    // Three frames have passed, so an error reported per image would be counted three times.
    EXPECT_EQ(Errors(log_, {"ScannerEffect", "Main Camera", "Material"}), 1);
    EXPECT_EQ(engine::Graphics::screenQuadCount(), 0);

    // The reverse case: the material is there, but the object has no camera, and the error must
    // name that instead.
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<ScannerEffect>();
    loose->Material = material_;
    Frames(2);
    EXPECT_EQ(Errors(log_, {"ScannerEffect", "Loose", "Camera"}), 1);
    EXPECT_EQ(engine::Graphics::screenQuadCount(), 0);
}

} // namespace
} // namespace brisal::test
