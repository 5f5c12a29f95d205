// The small orientation keepers: a fixed world rotation under a turning parent, yaw only, facing
// the camera once or always, and following Reduze's head once a second.

#include "characters/look/LookAtCamera.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/math/QuaternionMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Gives each keeper component a fresh object, disturbs whatever it should resist or follow, steps
// the engine, then reads the resulting transform. HubTest supplies the camera, Reduze and his
// head. The checks run after stepped frames or seconds, since the keepers act as time advances.
class OrientationKeepersTest : public HubTest {};

TEST_F(OrientationKeepersTest, KeepersHoldTheirOrientationWhateverTheParentDoes) {
    engine::GameObject* parent = engine::GameObject::Create("Boat");
    engine::GameObject* sign = Child(parent, "Sign");
    // The heading is set before the keeper is added, because this 30 degree rotation is the one
    // the sign must still have in world space later on.
    sign->transform()->SetRotation(engine::QuaternionMath::Euler(0, 30, 0));
    sign->AddComponent<LookDown>();
    engine::GameObject* post = engine::GameObject::Create("Post");
    post->transform()->SetRotation(engine::QuaternionMath::Euler(20, 75, 10));
    post->AddComponent<PositionLookUp>();

    parent->transform()->SetRotation(engine::QuaternionMath::Euler(0, 120, 40));
    Frames(1);
    // The rotation compared is the world one: a plain child would have taken over the boat's 120
    // degree yaw and 40 degree roll.
    EXPECT_LT(
        engine::QuaternionMath::Angle(sign->transform()->rotation(), engine::QuaternionMath::Euler(0, 30, 0)),
        0.01f);
    const engine::Vector3 angles = post->transform()->eulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 0.01f);
    EXPECT_NEAR(angles.z, 0.0f, 0.01f);
}

TEST_F(OrientationKeepersTest, FacingTheCameraOnceOrEveryFrame) {
    camera_->transform()->SetPosition({0, 0, 10});
    engine::GameObject* once = engine::GameObject::Create("Once");
    // The object stays inactive until the flag is set, so that waking it already sees
    // lookOnlyOnAwake as true.
    once->SetActive(false);
    once->AddComponent<LookAtCamera>()->lookOnlyOnAwake = true;
    once->SetActive(true);
    engine::GameObject* always = engine::GameObject::Create("Always");
    always->AddComponent<LookAtCamera>();
    Frames(1);
    EXPECT_GT(once->transform()->forward().z, 0.99f);
    EXPECT_GT(always->transform()->forward().z, 0.99f);

    // From the origin the camera now lies along +x instead of +z, so one frame separates the two
    // modes: the one-time look still points along z, the other has turned to x.
    camera_->transform()->SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_GT(once->transform()->forward().z, 0.99f);
    EXPECT_GT(always->transform()->forward().x, 0.99f);
}

TEST_F(OrientationKeepersTest, FollowingReduzesHeadOnceASecond) {
    auto* follower = engine::GameObject::Create("Follower")->AddComponent<AutoLookAtReduze>();
    reduze_->transform()->SetPosition({5, 0, 5});
    // The two waits bracket the one-second beat: at 0.95 s the follower has not moved yet, at 1.05
    // s it sits exactly at the head.
    Seconds(0.95f);
    EXPECT_EQ(follower->transform()->position(), engine::Vector3(0.0f));
    Seconds(0.1f);
    EXPECT_EQ(follower->transform()->position(), head_->transform()->position());
}

} // namespace
} // namespace brisal::test
