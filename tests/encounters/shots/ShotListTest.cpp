// The shot list: each shot waits for the shot camera's first framing, plays its clip and ends half a
// second after it; the next starts in the frame the last one ends; the space key skips a shot; the
// list's end leaves the gameplay view on top, Reduze idle and the driver off. Also the list with no
// active shot, the volume that does not listen, and the camera wobble.

#include "characters/camera/CameraManager.h"
#include "encounters/shots/CinematicCamWiggleBehaviour.h"
#include "encounters/shots/CinematicController.h"
#include "encounters/shots/CinematicShotBehaviour.h"
#include "encounters/shots/CinematicTriggerEnter.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "engine/input/InputModule.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"

namespace brisal::test {
namespace {

class ShotListTest : public CinematicTest {
protected:
    void SetUp() override {
        CinematicTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, 8);
        engine::GameObject* director = Place("Director", {0, 3, -12});
        shotCamera_ = Child(director, "CinematicCamera");
        shotCamera_->SetActive(false);
        director_ = director->AddComponent<CameraManager>();
        director_->CinematicCamera = shotCamera_;
        Frames(1);
    }
    /// The driver on a volume, with one shot per clip length (0: no clip, half a second).
    CinematicController* List(const std::vector<double>& clips, bool listen = true) {
        engine::GameObject* object = Place("Film", {20, 0, 20});
        auto* sphere = object->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        for (size_t i = 0; i < clips.size(); ++i) {
            auto* shot =
                Child(object, "Shot" + std::to_string(i + 1))->AddComponent<CinematicShotBehaviour>();
            shot->CinematicProps = {reduze_, Place("Prop" + std::to_string(i + 1), {2, 1, 0})};
            if (clips[i] > 0)
                shot->CinematicAudio = engine::AudioClip::Create("Clip" + std::to_string(i + 1), clips[i]);
        }
        auto* driver = object->AddComponent<CinematicController>();
        object->AddComponent<CinematicTriggerEnter>()->ListenToEnter = listen;
        return driver;
    }
    /// Frames until the shot camera has taken its first framing; false when it never did.
    bool UntilFramed() {
        return Eng().RunUntil([&] { return !director_->WaitingToStart; }, 6 * 60);
    }
    float MainDepth() const { return camera_->GetComponent<engine::Camera>()->depth; }

    engine::GameObject* shotCamera_ = nullptr;
    CameraManager* director_ = nullptr;
};

TEST_F(ShotListTest, TwoShotsPlayTheirClipsInTurnAndTheEndGivesTheViewBack) {
    CinematicController* driver = List({1.0, 2.0});
    Frames(1);
    Enter(driver);
    EXPECT_TRUE(shotCamera_->activeSelf());
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::InCinematic);
    EXPECT_EQ(MainDepth(), CinematicController::kDepthInShot);
    EXPECT_FALSE(log_.Contains("OnStartNarration Clip1")); // not before the first framing
    ASSERT_TRUE(UntilFramed());
    Frames(1);
    EXPECT_TRUE(log_.Contains("OnStartNarration Clip1"));
    EXPECT_FALSE(log_.Contains("[SubtitleManager]")); // the shots show no subtitles

    Seconds(1.4f);
    EXPECT_FALSE(log_.Contains("'Film': shot 2"));
    Seconds(0.2f);
    EXPECT_TRUE(log_.Contains("'Film': shot 2 'Shot2'"));
    EXPECT_TRUE(shotCamera_->activeSelf()); // on again within the same frame
    EXPECT_FALSE(engine::GameObject::Find("Shot1"));
    ASSERT_TRUE(UntilFramed());
    Seconds(2.6f);
    EXPECT_TRUE(log_.Contains("'Film': the shot list is over"));
    EXPECT_FALSE(driver->gameObject()->activeSelf());
    EXPECT_FALSE(shotCamera_->activeSelf());
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Idle);
    EXPECT_EQ(MainDepth(), CinematicController::kDepthInPlay);
}

TEST_F(ShotListTest, TheSpaceKeySkipsTheRunningShotAndStopsItsNarration) {
    CinematicController* driver = List({4.0, 1.0});
    Frames(1);
    Enter(driver);
    ASSERT_TRUE(UntilFramed());
    Seconds(1.0f);
    engine::InputModule::Current().PressKey(engine::KeyCode::Space);
    Frames(1);
    engine::InputModule::Current().ReleaseKey(engine::KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(log_.Contains("'Film': shot 1 skipped"));
    EXPECT_FALSE(narration_->isPlaying());
    EXPECT_TRUE(log_.Contains("'Film': shot 2 'Shot2'"));
    EXPECT_EQ(driver->cinematicCount, 1);
}

TEST_F(ShotListTest, AListWithoutActiveShotsEndsAtOnceAndAVolumeThatDoesNotListenStartsNothing) {
    CinematicController* silent = List({1.0}, false);
    Frames(1);
    Enter(silent);
    EXPECT_EQ(silent->cinematicCount, -1);
    EXPECT_FALSE(shotCamera_->activeSelf());
    engine::DestroyImmediate(silent->gameObject());

    CinematicController* empty = List({1.0, 1.0});
    engine::GameObject::Find("Shot1")->SetActive(false); // before its creation: not in the list
    Frames(1);
    engine::GameObject::Find("Shot2")->SetActive(false); // later: skipped
    Enter(empty);
    EXPECT_TRUE(log_.Contains("'Film': the shot list is over"));
    EXPECT_FALSE(empty->gameObject()->activeSelf());
    EXPECT_FALSE(shotCamera_->activeSelf());
}

TEST_F(ShotListTest, TheWobbleJumpsEveryThreeSecondsTurnsEverySecondAndTheCameraTrailsSlowly) {
    engine::GameObject* rig = Place("Rig", {0, 2, 0});
    engine::GameObject* wiggle = Child(rig, "Wiggle");
    engine::GameObject* follower = Place("Follower", {0, 2, 0});
    auto* wobble = rig->AddComponent<CinematicCamWiggleBehaviour>();
    wobble->WiggleObject = wiggle;
    wobble->CameraObject = follower;
    Frames(1);
    Seconds(0.9f);
    EXPECT_EQ(wiggle->transform()->localPosition(), engine::Vector3(0, 0, 0));
    Seconds(0.2f);
    EXPECT_GT(engine::QuaternionMath::Angle(wiggle->transform()->localRotation(), engine::Quaternion{}),
              0.0f);
    EXPECT_EQ(wiggle->transform()->localPosition(), engine::Vector3(0, 0, 0));
    Seconds(2.0f);
    const engine::Vector3 jumped = wiggle->transform()->localPosition();
    EXPECT_GT(engine::VectorMath::Magnitude(jumped), 0.0f);
    for (float axis : {jumped.x, jumped.y, jumped.z})
        EXPECT_LE(std::abs(axis), wobble->MovementOffset);

    // One frame closes 0.02 × its time of the distance.
    const engine::Vector3 before = follower->transform()->position();
    const engine::Vector3 target = wiggle->transform()->position();
    Frames(1);
    const float share = engine::Time::smoothDeltaTime() * wobble->MovementLerpSpeed;
    EXPECT_NEAR(engine::VectorMath::Distance(follower->transform()->position(),
                                             engine::VectorMath::Lerp(before, target, share)),
                0.0f, 1e-5f);
}

} // namespace
} // namespace brisal::test
