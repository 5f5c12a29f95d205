// The spider's stand: Reduze's push of the rock plays the fall (shot, narration, rock, creatures),
// saves the rescue, hands the camera over to the eagle's flight and back, and a later load removes
// the stand.

#include "encounters/spider/SpiderFighting.h"
#include "abilities/props/MoveForward.h"
#include "abilities/push/PushRockOnSpider.h"
#include "characters/camera/CameraController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/SubtitleManager.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Stand builds the whole scene, and activating the rock's push marker reaches SpiderFighting
// through PushRockOnSpider. From there the tests follow one timeline: the fall at once, the
// eagle's flight about 2 s later, and the creatures' removal after that. They read the outcome
// from the camera controller, the subtitle manager's cinematic flag, the log and the save data.
// The stand must be fully wired before the first frame, and a rescue saved by then removes it.
class SpiderFightingTest : public AbilityMarkerTest {
protected:
    void SetUp() override {
        AbilityMarkerTest::SetUp();
        // Added after the base SetUp, because camera_ comes from the base fixture.
        camera_->AddComponent<CameraController>();
    }
    /// The stand with its creatures, viewpoints and the rock (a push marker) on it.
    SpiderFighting* Stand(bool secondViewpoint = true) {
        engine::GameObject* object = engine::GameObject::Create("SpiderStand");
        auto* stand = object->AddComponent<SpiderFighting>();
        stand->SavingEagle = std::make_shared<AudioFileObjectClass>();
        stand->SavingEagle->AudioClip = engine::AudioClip::Create("SavingEagle", 4.0);
        stand->CameraStaticLocation = Child(object, "Shot");
        // Without it the field stays null, which is the case where the flight has no shot to hand
        // the camera to.
        if (secondViewpoint)
            stand->CameraStaticLocation2 = Child(object, "FlightShot");
        stand->SpiderFightingVisual = Child(object, "Spider");
        engine::GameObject* fleeing = Child(object, "FleeingSpider");
        stand->NavMeshSpider = fleeing->AddComponent<engine::NavMeshAgent>();
        // Starts switched off, so that the fall can be seen to switch it on.
        fleeing->SetActive(false);
        stand->NavMeshSpiderGoto = Child(object, "Hideout");
        stand->ReduzeScaredObject = Child(object, "ScaredReduze");
        stand->PushRock = Child(object, "RockFall")->AddComponent<engine::Animation>();
        // With automatic play off, IsPlaying after the push shows that the fall itself started the
        // clip.
        stand->PushRock->playAutomatically = false;
        stand->PushRock->AddClip(engine::AnimationClip::Create("RockFall", 1.0f), "RockFall");
        // GetClip looks the clip up by name, so it has to come after AddClip.
        stand->PushRock->clip = stand->PushRock->GetClip("RockFall");
        stand->PushRockAudio = engine::AudioClip::Create("RockThud", 1.0);
        stand->EagleAnimator = EagleAnimator(Child(object, "Eagle"));
        rock_ = Marker("Rock", E_ReduzeAbility::Push);
        rock_->AutoReset = false;
        // As a child of the stand the rock goes when the stand is removed, which the test of the
        // saved rescue relies on.
        rock_->transform()->SetParent(object->transform());
        // This link carries the push from the marker to the stand; the tests activate rock_ and
        // never start the fall directly.
        rock_->gameObject()->AddComponent<PushRockOnSpider>()->SpiderFightScript = stand;
        return stand;
    }
    // Builds the smallest controller the fall needs: the FlyAway trigger and a single state. It
    // has no idle moves, so the test of those swaps in another animator.
    static engine::Animator* EagleAnimator(engine::GameObject* object) {
        static const char* kText = R"({"parameters": [{"name": "FlyAway", "type": "Trigger"}],
            "layers": [{"name": "Base Layer", "states": [{"name": "IdleStand"}]}]})";
        std::string error;
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(
            engine::AnimatorController::FromJson(nlohmann::json::parse(kText), "eagle", error));
        return animator;
    }
    CameraController* Camera() const { return camera_->GetComponent<CameraController>(); }
    bool Cinematic() const { return subtitles_->IsCinematicEnabled; }

    ReduzeAbility_Object* rock_ = nullptr;
};

TEST_F(SpiderFightingTest, TheRockFallsOnTheSpiderAndTheEagleFliesAwayUnderTheCamera) {
    SpiderFighting* stand = Stand();
    Frames(1);
    // No frame runs between this call and the checks below, so everything they look at has to
    // happen within the push itself.
    rock_->Activate(E_ReduzeAbility::Push);

    EXPECT_TRUE(log_.Contains("[SpiderFighting] 'SpiderStand': spider get rock in the face"));
    EXPECT_EQ(Camera()->FixedCinematicLookAt.Get(), stand->CameraStaticLocation->transform());
    EXPECT_EQ(Camera()->cameraTransition, E_CameraTransitions::Fade);
    EXPECT_TRUE(Cinematic());
    EXPECT_TRUE(log_.Contains("[AudioManager] OnStartNarration SavingEagle"));
    EXPECT_TRUE(stand->PushRock->IsPlaying("RockFall"));
    EXPECT_FALSE(stand->SpiderFightingVisual->activeSelf());
    EXPECT_TRUE(stand->NavMeshSpider->gameObject()->activeSelf());
    EXPECT_FALSE(stand->ReduzeScaredObject->activeSelf());
    EXPECT_TRUE(stand->EagleAnimator->GetBool("FlyAway"));
    // The rescue is saved at the start of the fall, under the key made from the stand's component,
    // and not when the shot ends.
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(stand)));

    // From here the checks fall at 0.15, 2.15, 6.15 and 7.15 s after the push. The flight begins
    // at about 2 s and keeps the camera for 5 s, so the last check comes just after 7 s.
    Seconds(0.15f);
    EXPECT_TRUE(sfx_->isPlaying()); // the rock's thud
    Seconds(2.0f);                  // the eagle's flight takes the camera over
    EXPECT_EQ(Camera()->FixedCinematicLookAt.Get(), stand->CameraStaticLocation2->transform());
    EXPECT_TRUE(Cinematic());
    Seconds(4.0f); // 6 s after the fall the fled spider is gone
    EXPECT_FALSE(stand->NavMeshSpider->gameObject()->activeSelf());
    Seconds(1.0f); // and 5 s into the flight the camera is back
    EXPECT_FALSE(Cinematic());

    // A second push finds the rescue done: nothing replays.
    log_.Clear();
    // Calls the stand directly, past the marker, so that the stand's own memory of the rescue has
    // to stop the replay. The log was cleared first, as the first fall left the same line in it.
    stand->OnActivateObject(rock_);
    EXPECT_FALSE(log_.Contains("spider get rock in the face"));
    EXPECT_FALSE(Cinematic());
}

TEST_F(SpiderFightingTest, WithoutTheFlightsViewpointTheFallsShotStillEnds) {
    Stand(false);
    Frames(1);
    rock_->Activate(E_ReduzeAbility::Push);
    EXPECT_TRUE(Cinematic());
    // With the second viewpoint the cinematic is still on at this time, as the flight has taken
    // over; without it the fall's own shot has to end here.
    Seconds(2.1f);
    EXPECT_FALSE(Cinematic());
}

TEST_F(SpiderFightingTest, ARescueSavedBeforeRemovesTheStandWithItsRockAtLoad) {
    SpiderFighting* stand = Stand();
    // Written before any frame has run, so the stand finds it on its first one. It is the same key
    // that the fall writes.
    Serializer::OnSave(UniqueID::GetUniqueString(stand), true);
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("SpiderStand"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Rock"), nullptr);
}

TEST_F(SpiderFightingTest, TheIdleMovesSwitchAtRandomAndTheEagleOnlyFromItsStandingIdle) {
    SpiderFighting* stand = Stand();
    engine::GameObject* eagle = stand->EagleAnimator->gameObject();
    // The old animator goes at once, so that the eagle does not carry two when the next line adds
    // one with the Scream and Flap triggers.
    engine::DestroyImmediate(stand->EagleAnimator.Get());
    stand->EagleAnimator = TestAnimator(eagle, {"FlyAway", "Scream", "Flap"}, {"IdleStand"});
    // Switched off here, so that the check after the push shows the take-off switching it on.
    eagle->AddComponent<TranslateForward>()->SetEnabled(false);
    stand->SpiderAnimator =
        TestAnimator(stand->SpiderFightingVisual.Get(), {"Attack", "Observe", "Intimidate"});
    // Bounds at the shortest interval make the draws exact: a move every 2 s.
    stand->MaxRandomSwitchSpider = SpiderFighting::kMinSwitch;
    stand->MaxRandomSwitchEagle = SpiderFighting::kMinSwitch;
    // One trigger is enough, as the move is drawn at random and the test cannot know which one
    // comes.
    const auto moved = [](engine::Animator* animator, std::initializer_list<const char*> triggers) {
        for (const char* trigger : triggers)
            if (animator->GetBool(trigger))
                return true;
        return false;
    };
    Frames(1);
    // 1.9 s and then 0.2 s more put the checks on either side of the 2 s interval.
    Seconds(1.9f);
    EXPECT_FALSE(moved(stand->SpiderAnimator.Get(), {"Attack", "Observe", "Intimidate"}));
    Seconds(0.2f);
    EXPECT_TRUE(moved(stand->SpiderAnimator.Get(), {"Attack", "Observe", "Intimidate"}));
    // About 6 s have now passed, three of the eagle's intervals, so only its current clip can be
    // holding it back.
    Seconds(4.0f); // the eagle plays a clip other than its standing idle: it waits
    EXPECT_FALSE(moved(stand->EagleAnimator.Get(), {"Scream", "Flap"}));
    stand->EagleAnimator->Play("IdleStand");
    // Two frames are far less than an interval: the overdue move comes as soon as the eagle stands
    // idle, without another 2 s wait.
    Frames(2);
    EXPECT_TRUE(moved(stand->EagleAnimator.Get(), {"Scream", "Flap"}));

    rock_->Activate(E_ReduzeAbility::Push);
    Seconds(2.1f);
    EXPECT_TRUE(eagle->GetComponent<TranslateForward>()->enabled());
    // Counted from the push, the eagle is still there at 41.9 s and gone at 42.2 s. With the
    // take-off at about 2 s, that puts its removal 40 s later, at 42 s.
    Seconds(39.8f);
    EXPECT_NE(engine::GameObject::Find("Eagle"), nullptr);
    Seconds(0.3f);
    EXPECT_EQ(engine::GameObject::Find("Eagle"), nullptr); // 40 s after the take-off
}

} // namespace
} // namespace brisal::test
