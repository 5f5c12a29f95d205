// Freeing Rovuza: the seven shots on their timing and the end 69.3 s after the ability, the bird's
// flight, the end state at load, a re-armed marker that must not start the moment again, and
// viewpoints left unset.

#include "abilities/story/AbilityResult_EncounterRovuza_Component.h"
#include "characters/hud/UIManager.h"
#include "tests/abilities/story/StoryFixture.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace brisal::test {
namespace {

// The last viewpoint is shown at 63.3 s and held for 6 s, which gives the end at 69.3 s.
constexpr float kEncounterSeconds = 69.3f;

// Builds the whole scene around one noise marker. Tests call `Build` themselves and not through
// `SetUp`, because the saved state has to be chosen before the component runs its first frame.
class EncounterRovuzaTest : public StoryTest {
protected:
    void Build(bool loadFreed = false) {
        marker_ = Marker("RovuzaEncounter", E_ReduzeAbility::Noise, {-20, 0, 20});
        engine::GameObject* object = marker_->gameObject();
        collider_ = object->AddComponent<engine::SphereCollider>();
        collider_->SetIsTrigger(true);
        encounter_ = object->AddComponent<AbilityResult_EncounterRovuza_Component>();
        // Pointers to the component's own reference fields let the loop below fill all seven. View
        // 3, for example, is placed at x = -17.
        engine::Ref<engine::GameObject>* views[] = {&encounter_->StaticCamera0, &encounter_->StaticCamera1,
                                                    &encounter_->StaticCamera2, &encounter_->StaticCamera3,
                                                    &encounter_->StaticCamera4, &encounter_->StaticCamera5,
                                                    &encounter_->StaticCamera6};
        for (int i = 0; i < 7; ++i)
            *views[i] = Place("View" + std::to_string(i), {-20.0f + i, 3, 15});
        engine::GameObject* bird = Place("BlueBird", {-20, 2, 20});
        auto* flight = bird->AddComponent<engine::Animation>();
        flight->AddClip(engine::AnimationClip::Create("Flap", 0.5f, true), "Flap");
        encounter_->BlueBird = flight;
        figure_ = Place("RovuzaFigure", {-19, 1.5f, 20});
        encounter_->RovuzaPlaceholder = StoryAnimator(figure_);
        encounter_->ReduzeLocation0 = Place("Stand0", {-18, 0, 18});
        encounter_->ReduzeLocation1 = Place("Stand1", {-19, 0, 19});
        encounter_->AudioObject = Narration(12.0f);
        encounter_->AudioObject2 = Narration(5.0f);
        freed_ = Place("Freed");
        // This object starts hidden and the captive one visible, so the end state has to flip both
        // for the checks to pass.
        freed_->SetActive(false);
        captive_ = Place("Captive");
        encounter_->ObjectsToEnable = {freed_};
        encounter_->ObjectsToDisable = {captive_};
        // Saved under the object's unique ID before the first frame, so the component finds itself
        // already completed when it starts.
        if (loadFreed)
            Serializer::OnSave(UniqueID::GetUniqueString(object), true);
        // Switched off here, so that finding it active at the end shows that the moment handed
        // over the playable Rovuza.
        rovuzaAnchors_->Rotator->SetActive(false);
        Frames(1);
    }
    void Use() { marker_->Activate(E_ReduzeAbility::Noise); }

    ReduzeAbility_Object* marker_ = nullptr;
    engine::SphereCollider* collider_ = nullptr;
    AbilityResult_EncounterRovuza_Component* encounter_ = nullptr;
    engine::GameObject* figure_ = nullptr;
    engine::GameObject* freed_ = nullptr;
    engine::GameObject* captive_ = nullptr;
};

TEST_F(EncounterRovuzaTest, SevenShotsThenRovuzaIsFree69Point3SecondsAfterTheAbility) {
    Build();
    const float start = engine::Time::time();
    Use();
    // The collider goes off within the same call, before any frame has passed.
    EXPECT_FALSE(collider_->enabled());

    // Looks just before and just after the end, so saving too early fails as surely as saving too
    // late.
    Until(start, kEncounterSeconds - 0.1f);
    EXPECT_FALSE(Saved(encounter_));
    EXPECT_FALSE(Serializer::OnLoadBool("RovuzaMainObject"));
    Until(start, kEncounterSeconds + 0.05f);
    EXPECT_TRUE(Saved(encounter_));
    EXPECT_TRUE(Serializer::OnLoadBool("RovuzaMainObject"));
    EXPECT_TRUE(Serializer::OnLoadBool("finishedTutorial"));

    struct Expected {
        const char* viewpoint;
        float at;
        E_CameraTransitions transition;
    };
    const std::array<Expected, 8> expected{{{"View0", 0.0f, E_CameraTransitions::Lerp},
                                            {"View1", 3.0f, E_CameraTransitions::Lerp},
                                            {"View2", 5.75f, E_CameraTransitions::Lerp},
                                            {"View3", 24.3f, E_CameraTransitions::Lerp},
                                            {"View4", 39.3f, E_CameraTransitions::Lerp},
                                            {"View5", 56.3f, E_CameraTransitions::Fade},
                                            {"View6", 63.3f, E_CameraTransitions::Lerp},
                                            {"end", kEncounterSeconds, E_CameraTransitions::Lerp}}};
    // Must stop the test on a mismatch, since the loop below indexes the recorded shots by the
    // expected count.
    ASSERT_EQ(recorder_->shots.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].viewpoint);
        EXPECT_EQ(recorder_->shots[i].viewpoint, expected[i].viewpoint);
        EXPECT_NEAR(recorder_->shots[i].time - start, expected[i].at, 0.05f);
        EXPECT_EQ(recorder_->shots[i].transition, expected[i].transition);
    }
    EXPECT_EQ(NarrationsOf(12.0f), 1);
    EXPECT_EQ(NarrationsOf(5.0f), 1);

    // The playable Rovuza took the figure's place; the end state is switched.
    EXPECT_TRUE(rovuzaAnchors_->Rotator->activeSelf());
    // The figure stands at x = -19 and the marker at -20, so this tells the figure's place from
    // the marker's own.
    EXPECT_FLOAT_EQ(rovuzaAnchors_->gameObject()->transform()->position().x, -19.0f);
    EXPECT_FALSE(encounter_->RovuzaPlaceholder->gameObject()->activeSelf());
    EXPECT_FALSE(encounter_->BlueBird->gameObject()->activeSelf());
    EXPECT_TRUE(encounter_->ObjectsToEnable[0]->activeSelf());
    EXPECT_FALSE(encounter_->ObjectsToDisable[0]->activeSelf());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "RovuzaEncounter"), 0);
}

TEST_F(EncounterRovuzaTest, TheBirdFliesOffUntil50UnitsAwayAndTheFigureFalls) {
    Build();
    Use();
    Seconds(4.1f);
    EXPECT_TRUE(encounter_->BlueBird->IsPlaying("Flap"));
    EXPECT_TRUE(encounter_->RovuzaPlaceholder->GetBool("Fall"));
    Seconds(30.0f);
    const engine::Vector3 gone = encounter_->BlueBird->transform()->position();
    // Measured from the encounter, not from the bird's starting point 2 units above it.
    const float distance = glm::distance(gone, encounter_->transform()->position());
    EXPECT_GE(distance, 50.0f);
    // The bird moves in steps, one each frame, so it may overshoot 50 slightly. The narrow upper
    // limit shows that it stops as soon as it has passed the distance, and the exact comparison a
    // second later that it stays there.
    EXPECT_LT(distance, 50.2f);
    Seconds(1.0f);
    EXPECT_EQ(encounter_->BlueBird->transform()->position(), gone);
}

TEST_F(EncounterRovuzaTest, AReArmedMarkerDoesNotStartTheMomentAgain) {
    Build();
    Use();
    Seconds(10.0f); // re-armed after its 4 s
    // Without this the test could pass for the wrong reason: a marker that is not ready would
    // ignore the second use, and the component's own guard would not be tried.
    ASSERT_TRUE(marker_->IsReady);
    Use();
    // Runs to 79.3 s after the first use, so the first moment finishes and one started by the
    // second use would have shown its opening view again.
    Seconds(kEncounterSeconds);
    EXPECT_EQ(NarrationsOf(12.0f), 1);
    const std::vector<std::string> names = recorder_->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "View0"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "end"), 1);
}

TEST_F(EncounterRovuzaTest, LoadedFreedItSwitchesToTheEndStateAndRemovesItself) {
    ui_->OnForceHideRovuzaUI();
    Build(true);
    // `Build` has already run the starting frame; this one gives the object's removal time to take
    // effect before it is looked up.
    Frames(1);
    EXPECT_FALSE(engine::GameObject::Find("RovuzaEncounter"));
    Seconds(2.0f);
    EXPECT_TRUE(recorder_->shots.empty());
    // Read through the fixture's own pointers, because `encounter_` belongs to an object that is
    // gone by now.
    EXPECT_FALSE(captive_->activeSelf());
    EXPECT_TRUE(freed_->activeSelf());
    EXPECT_FALSE(figure_->activeSelf());
}

TEST_F(EncounterRovuzaTest, UnsetViewpointsAreReportedAndTheMomentKeepsItsTiming) {
    Build();
    // Cleared after the start-up frame, so the gaps are met while the shots play. Each is logged
    // once and its shot is left out, but its time still passes, so the end comes at 69.3 s as
    // usual.
    encounter_->StaticCamera2 = nullptr;
    encounter_->StaticCamera5 = nullptr;
    const float start = engine::Time::time();
    Use();
    Until(start, kEncounterSeconds + 0.05f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'StaticCamera2'"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'StaticCamera5'"), 1);
    EXPECT_EQ(recorder_->Names(),
              (std::vector<std::string>{"View0", "View1", "View3", "View4", "View6", "end"}));
    EXPECT_TRUE(Saved(encounter_));
}

TEST_F(EncounterRovuzaTest, NearbyItShowsTheHudAndLeavingGivesItBack) {
    Build();
    // Sent by name as a message, with Reduze as its value, so the test needs no physics contact
    // with the trigger.
    encounter_->gameObject()->SendMessage("TriggerEnter", engine::Value(reduze_));
    EXPECT_TRUE(hud_->ForceShowUI);
    encounter_->gameObject()->SendMessage("TriggerExit");
    EXPECT_FALSE(hud_->ForceShowUI);
    // Leaving must clear the forced showing without turning it into forced hiding, so both flags
    // are checked.
    EXPECT_FALSE(hud_->ForceHideUI);
}

} // namespace
} // namespace brisal::test
