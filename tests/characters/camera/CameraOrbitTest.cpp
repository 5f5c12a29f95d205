// The orbit and its occlusion: where the orbit puts the camera, a wall behind Reduze pulling the
// camera in (never nearer than 1) and letting it go again, and what never occludes.

#include "tests/characters/camera/CameraFixture.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brisal::test {
namespace {

using engine::Vector3;

// Checks the orbit formula on its own, then the occlusion that shortens the orbit when something
// solid stands between pivot and camera. Positions are measured from the pivot, the object the
// camera really circles. Most tests let the free view settle at distance 5 for two seconds, then
// add or remove boxes and watch how the current distance follows the desired one.
class CameraOrbitTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        hub_->CurrentCharacterState = E_CharacterStates::Moving; // no idle hold
    }
    engine::Vector3 PivotPosition() { return controller_->actualLookatObject->transform()->position(); }
};

TEST_F(CameraOrbitTest, PitchTenAndYawZeroSitBehindAndAboveThePivot) {
    StartCamera();
    // For pitch 10 and distance 4 the offset is about (0, 0.69, -3.94): the sine lifts the camera
    // and the cosine sets it behind.
    const Vector3 offset = controller_->CalculatePosition(10.0f, 0.0f, 4.0f) - PivotPosition();
    const float rad = 10.0f * engine::Mathf::Deg2Rad;
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 4.0f * std::sin(rad), 1e-4f);
    EXPECT_NEAR(offset.z, -4.0f * std::cos(rad), 1e-4f);
    const Vector3 right = controller_->CalculatePosition(0.0f, 90.0f, 4.0f) - PivotPosition();
    EXPECT_NEAR(right.x, -4.0f, 1e-4f) << "a positive yaw swings the camera to the left as it turns right";
}

TEST_F(CameraOrbitTest, AWallBehindReduzePullsTheCameraInAndItsRemovalLetsItBack) {
    StartCamera();
    Seconds(2.0f);
    ASSERT_NEAR(controller_->camDistanceCurrent, 5.0f, 0.05f) << "the free view lets the distance out to 5";
    // The second wall's face lies about 0.5 behind Reduze, inside the minimum, so both bounds are
    // 1 and the distance must be exactly that.
    const struct {
        float wallZ;
        float atMost;
        float atLeast;
    } walls[] = {{-2.0f, 2.0f, 1.0f}, {-0.6f, 1.0f, 1.0f}};
    for (const auto& w : walls) {
        SCOPED_TRACE(w.wallZ);
        auto* wall = Box("Wall", {0, 1, w.wallZ}, {20, 20, 0.2f});
        Frames(1);
        EXPECT_LE(controller_->camDistanceCurrent, w.atMost) << "within one frame";
        EXPECT_GE(controller_->camDistanceCurrent, w.atLeast) << "never nearer than 1";
        EXPECT_EQ(controller_->preOccludedDistance, 5.0f) << "the player's distance is remembered";
        Seconds(1.0f);
        EXPECT_LT(controller_->camDistanceCurrent, w.atMost + 0.01f);

        engine::Destroy(wall);
        Frames(2);
        // The desired distance jumps back at once, while the current one needs the 0.3 s below to
        // catch up; pulling in had to happen within a single frame.
        EXPECT_FLOAT_EQ(controller_->desiredDistance, 5.0f);
        Seconds(0.3f);
        EXPECT_NEAR(controller_->camDistanceCurrent, 5.0f, 0.05f) << "damped back in a fraction of a second";
    }
}

TEST_F(CameraOrbitTest, OnlyAHitWithinEnoughEndsTheSearchForTheNearest) {
    StartCamera();
    // Every ray meets the wall; only the ray to the point behind the near plane meets the post.
    const Vector3 from(0, 1, 0), to(0, 1, -5);
    const Vector3 centre = to - camera_->transform()->forward() * camera_->nearClipPlane;
    Box("Wall", {0, 1, -4.5f}, {20, 20, 0.2f});
    Box("Post", from + (centre - from) * 0.6f, {0.06f, 0.06f, 0.06f});
    // The post's centre sits at 0.6 of the ray and its half width is 0.03, so the ray enters it
    // that much earlier, at roughly 3. The wall's face is at about 4.4, beyond every `enough`
    // tried here.
    const float post = 0.6f * glm::length(centre - from) - 0.03f;
    for (const float enough : {-1.0f, 2.0f, 3.5f}) {
        SCOPED_TRACE(enough);
        EXPECT_NEAR(controller_->CheckCameraPoints(from, to, enough), post, 0.02f)
            << "a hit on the wall beyond `enough` must not end the search before the post";
    }
}

TEST_F(CameraOrbitTest, TriggersAndIgnoredLayersNeverOcclude) {
    // Bit 9 matches the layer given to the foliage box below.
    controller_->CameraCullingIgnoreMasks = 1 << 9;
    StartCamera();
    Seconds(2.0f);
    auto* ignored = Box("Foliage", {0, 1, -2}, {20, 20, 0.2f}, 9);
    auto* trigger = Box("Volume", {0, 1, -1.5f}, {20, 20, 0.2f});
    trigger->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Seconds(0.5f);
    EXPECT_NEAR(controller_->camDistanceCurrent, 5.0f, 0.05f);
    EXPECT_FALSE(controller_->isOccluded);

    // A real wall behind the trigger still counts.
    Box("Wall", {0, 1, -2.5f}, {20, 20, 0.2f});
    // The trigger at -1.5 is still there, so a ray that stopped at it would miss the wall at -2.5.
    Frames(1);
    EXPECT_LE(controller_->camDistanceCurrent, 2.5f);
    engine::Destroy(ignored);
}

} // namespace
} // namespace brisal::test
