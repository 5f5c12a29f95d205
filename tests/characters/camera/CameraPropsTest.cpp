// The two small scene helpers of the camera: a glide towards a target and a shake request.

#include "tests/characters/camera/CameraFixture.h"

#include "characters/camera/CameraLerp.h"
#include "characters/camera/CameraShake.h"

#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;

class CameraPropsTest : public CameraTest {};

TEST_F(CameraPropsTest, ALerpPropCoversItsSpeedsShareOfTheWayEachFrame) {
    auto* target = Viewpoint({10, 0, 0});
    auto* prop = engine::GameObject::Create("Prop");
    auto* lerp = prop->AddComponent<CameraLerp>();
    lerp->EndPosition = target;
    lerp->speed = 6.0f; // a tenth of the way per frame at 60 frames a second
    Frames(1);
    EXPECT_NEAR(prop->transform()->position().x, 1.0f, 1e-4f);
    Seconds(5.0f);
    EXPECT_NEAR(prop->transform()->position().x, 10.0f, 1e-3f);
    engine::Destroy(target);
    Frames(2); // a lost target leaves the prop where it is
    EXPECT_NEAR(prop->transform()->position().x, 10.0f, 1e-3f);
}

TEST_F(CameraPropsTest, AShakeRequestIsAlwaysTheStandardShakeOfOneSecond) {
    StartCamera();
    auto* shaker = engine::GameObject::Create("Shaker")->AddComponent<CameraShake>();
    shaker->OnShakeCamera(0.1f, 10.0f);
    EXPECT_TRUE(controller_->isShake);
    EXPECT_FLOAT_EQ(controller_->shakeAmount, 0.4f);
    EXPECT_FLOAT_EQ(controller_->shakeDuration, 1.0f);
    controller_->OnShakeSmall(3.0f);
    shaker->gameObject()->SendMessage("OnShakeCamera", engine::Value(7.0f));
    EXPECT_FLOAT_EQ(controller_->shakeAmount, 0.4f) << "by message too";
    EXPECT_FLOAT_EQ(controller_->shakeDuration, 1.0f);
}

} // namespace
} // namespace brisal::test
