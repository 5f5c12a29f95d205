// The hub's button groups, flight, run mode and the solvers of Reduze's body.

#include "tests/characters/hub/ReduzeAbilitiesFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace brisal::test {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// Adds helpers for putting all buttons of both characters into a known state and for reading back
// which of Rovuza's are off.
class ButtonsFlightSolversTest : public ReduzeAbilitiesTest {
protected:
    std::vector<E_RovuzaAbility> DisabledRovuzaButtons() const {
        std::vector<E_RovuzaAbility> disabled;
        for (const auto& [ability, button] : rovuzaButtons_)
            if (!Enabled(ability))
                disabled.push_back(ability);
        return disabled;
    }
    // Goes through each button's own call and not through the hub's groups, so the starting state
    // does not depend on the functions being tested.
    void EnableEverything() {
        for (auto& [ability, button] : buttons_)
            button->OnEnableButton();
        for (auto& [ability, button] : rovuzaButtons_)
            button->OnEnableButton();
    }
    void DisableEverything() {
        for (auto& [ability, button] : buttons_)
            button->OnDisableButton();
        for (auto& [ability, button] : rovuzaButtons_)
            button->OnDisableButton();
    }
};

TEST_F(ButtonsFlightSolversTest, EachButtonGroupTouchesOnlyItsButtons) {
    using R = E_ReduzeAbility;
    using V = E_RovuzaAbility;
    const std::vector<R> allReduze = {R::Run,   R::Use,    R::Push,  R::Fly, R::Jump,
                                      R::Stamp, R::PickUp, R::Noise, R::Sing};
    const std::vector<V> allRovuza = {V::Scan, V::BigLight, V::Activate};
    // One row per group function. The expected lists name what is disabled after the call, for
    // both characters, so a button touched by mistake shows up as well as one that was missed.
    struct Case {
        const char* name;
        void (CharactersManager::*group)();
        // A disabling group starts with everything on and an enabling group with everything off;
        // otherwise the call would change nothing and the row would prove nothing.
        bool fromEnabled;
        std::vector<R> reduzeDisabledAfter;
        std::vector<V> rovuzaDisabledAfter;
    };
    // The two characters are not treated alike. Switching off all of Reduze's buttons also takes
    // Rovuza's Activate, and switching them on gives back all three of Rovuza's, while Rovuza's
    // own groups leave Reduze's alone. For a single button, OnEnableFlyButton from all off leaves
    // the other eight and Rovuza's three disabled.
    const Case cases[] = {
        {"DisableAllReduzeButtons",
         &CharactersManager::DisableAllReduzeButtons,
         true,
         allReduze,
         {V::Activate}},
        {"EnableAllReduzeButtons", &CharactersManager::EnableAllReduzeButtons, false, {}, {}},
        {"DisableAllButAudioReduzeButtons",
         &CharactersManager::DisableAllButAudioReduzeButtons,
         true,
         {R::Run, R::Use, R::Push, R::Fly, R::Jump, R::Stamp, R::PickUp},
         {}},
        {"DisableOnlyAudioReduzeButtons",
         &CharactersManager::DisableOnlyAudioReduzeButtons,
         true,
         {R::Noise, R::Sing},
         {}},
        {"OnDisableFlyButton", &CharactersManager::OnDisableFlyButton, true, {R::Fly}, {}},
        {"OnEnableFlyButton",
         &CharactersManager::OnEnableFlyButton,
         false,
         {R::Run, R::Use, R::Push, R::Jump, R::Stamp, R::PickUp, R::Noise, R::Sing},
         allRovuza},
        {"DisableAllRovuzaButtons", &CharactersManager::DisableAllRovuzaButtons, true, {}, allRovuza},
        {"EnableAllRovuzaButtons", &CharactersManager::EnableAllRovuzaButtons, false, allReduze, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromEnabled)
            EnableEverything();
        else
            DisableEverything();
        std::invoke(c.group, hub_); // not (hub_->*c.group)(): GCC 12's UBSan misreads that call
        EXPECT_THAT(DisabledReduzeButtons(), UnorderedElementsAreArray(c.reduzeDisabledAfter));
        EXPECT_THAT(DisabledRovuzaButtons(), UnorderedElementsAreArray(c.rovuzaDisabledAfter));
    }
}

// The HUD hands over every named button object; one without its button script is left out.
TEST_F(ButtonsFlightSolversTest, AButtonObjectWithoutItsScriptIsLeftOutWithAWarning) {
    const size_t before = hub_->AllButtons.size();
    // This object has a name but no button script, so it is refused with a warning that names it.
    // The null after it must not add an entry either.
    hub_->OnAssignButtons(engine::GameObject::Create("Sing2ButtonRadial"));
    hub_->OnAssignButtons(nullptr);
    EXPECT_EQ(hub_->AllButtons.size(), before);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Sing2ButtonRadial"), 1);
    // Walks the whole list and presses a button afterwards: an empty entry left behind by either
    // call would show up here as an error.
    hub_->DisableAllReduzeButtons();
    hub_->OnUseAbility(E_ReduzeAbility::Run, 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(ButtonsFlightSolversTest, TheButtonGroupsCanBeRebuiltFromTheHudsButtons) {
    // Drops the fixture's buttons, so that the groups can only work with the two handed over
    // below.
    hub_->AllButtons.clear();
    for (const char* name : {"PushButton", "NoiseButtonRadial"}) {
        engine::GameObject* object = Child(hud_->gameObject(), name);
        object->AddComponent<engine::Button>();
        object->AddComponent<ReduzeAbility_Button>()->Ability =
            name[0] == 'P' ? E_ReduzeAbility::Push : E_ReduzeAbility::Noise;
        hub_->OnAssignButtons(object);
    }
    ASSERT_EQ(hub_->AllButtons.size(), 2u);
    // Entries keep the order in which they were handed over, so index 0 is Push and index 1 is
    // Noise. Only the second belongs to the audio group.
    hub_->DisableOnlyAudioReduzeButtons();
    EXPECT_TRUE(hub_->AllButtons[0]->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(hub_->AllButtons[1]->GetComponent<engine::Button>()->interactable());
}

TEST_F(ButtonsFlightSolversTest, FlightKeepsOnlyTheAudioButtonsAndLandingGivesEveryButtonBack) {
    // Lifts the root above the ground, so that its return to zero on landing is a visible change.
    anchors_->Root->transform()->SetLocalPosition({0, 1.5f, 0});
    hub_->OnUseAbility(E_ReduzeAbility::Fly, 0);
    EXPECT_TRUE(hub_->OnIsFlying());
    // The movement's landing check gives the fly button back at once over walkable ground.
    EXPECT_THAT(DisabledReduzeButtons(),
                UnorderedElementsAre(E_ReduzeAbility::Run, E_ReduzeAbility::Use, E_ReduzeAbility::Push,
                                     E_ReduzeAbility::Jump, E_ReduzeAbility::Stamp, E_ReduzeAbility::PickUp));
    for (const engine::FootPlacementSolver* foot : feet_)
        EXPECT_FLOAT_EQ(foot->weight(), 0.05f);

    // Rovuza's buttons are switched off by hand first; otherwise finding them all enabled after
    // landing would say nothing about the landing.
    hub_->DisableAllRovuzaButtons();
    hub_->OnToggleFly();
    EXPECT_FALSE(hub_->OnIsFlying());
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
    EXPECT_THAT(DisabledRovuzaButtons(), IsEmpty());
    EXPECT_EQ(anchors_->Root->transform()->localPosition(), engine::Vector3(0.0f));
}

TEST_F(ButtonsFlightSolversTest, RunModeSetsTheAgentSpeedTheMovementFlagAndTheRunToggle) {
    // The mark on the Run button itself. Use has a mark as well, and it must stay hidden while
    // Run's is shown.
    const engine::GameObject* mark = buttons_.at(E_ReduzeAbility::Run)->ToggleEffect.Get();
    hub_->OnUseAbility(E_ReduzeAbility::Run, 0);
    EXPECT_TRUE(hub_->running);
    EXPECT_TRUE(movement_->isRunning);
    EXPECT_FLOAT_EQ(agent_->speed, 9.0f);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_FALSE(buttons_.at(E_ReduzeAbility::Use)->ToggleEffect->activeSelf());

    // Toggling from running leads back to walking: the speed drops from 9 to 3.5, and the
    // movement's flag and the mark go with it.
    hub_->ToggleRunning();
    EXPECT_FALSE(movement_->isRunning);
    EXPECT_FLOAT_EQ(agent_->speed, 3.5f);
    EXPECT_FALSE(mark->activeSelf());

    // Forcing sets the mode and does not flip it. Two flips would have ended in walking, which is
    // why it is called twice.
    hub_->OnForceRunning();
    hub_->OnForceRunning();
    EXPECT_TRUE(hub_->running) << "forcing twice still runs";
    // Runs while Reduze is still in run mode, so the setup has something to reset.
    hub_->OnSetupReduzeAbilities();
    EXPECT_FALSE(hub_->running) << "a freshly built Reduze walks";
    hub_->OnForceWalking();
    EXPECT_FALSE(hub_->running);
}

TEST_F(ButtonsFlightSolversTest, TheFootRampClimbsToFullWeightInAboutASecondAndResetsTheFeet) {
    hub_->OnDisableFootIK();
    for (const engine::FootPlacementSolver* foot : feet_)
        EXPECT_FLOAT_EQ(foot->weight(), 0.05f);
    for (const engine::LimbSolver* limb : limbs_)
        EXPECT_FALSE(limb->restorePose);

    hub_->OnEnableFootIK();
    // The limbs get their restore pose back at once, in the same frame; only the weight of the
    // feet climbs gradually.
    for (const engine::LimbSolver* limb : limbs_)
        EXPECT_TRUE(limb->restorePose);
    Frames(54); // 0.9 s
    for (const engine::FootPlacementSolver* foot : feet_) {
        EXPECT_LT(foot->weight(), 1.0f);
        EXPECT_EQ(foot->resetCount(), 0);
    }
    // Frame 60 is the full second. The reset count goes from 0 to 1 only now, so the feet are
    // reset when the climb ends and not when it starts.
    Frames(6);
    for (const engine::FootPlacementSolver* foot : feet_) {
        EXPECT_FLOAT_EQ(foot->weight(), 1.0f);
        EXPECT_EQ(foot->resetCount(), 1);
    }
}

// Taking off while the feet climb back stops every ramp, not just the one started last.
TEST_F(ButtonsFlightSolversTest, TakingOffStopsEveryFootRamp) {
    hub_->OnDisableFootIK();
    hub_->OnEnableFootIK();
    // 0.3 s in, the ramps are under way but far from done, which is the moment when taking off has
    // to stop them.
    Frames(18);
    hub_->LimbIKFly();
    for (const engine::LimbSolver* limb : limbs_)
        EXPECT_TRUE(limb->restorePose) << "flight leaves the limbs as they are";
    // 1.5 s would be enough for a surviving ramp to finish, leaving its foot at weight 1 with one
    // reset. Checking each foot catches a ramp that was missed.
    Frames(90);
    for (const engine::FootPlacementSolver* foot : feet_) {
        EXPECT_FLOAT_EQ(foot->weight(), 0.05f);
        EXPECT_EQ(foot->resetCount(), 0);
    }
}

} // namespace
} // namespace brisal::test
