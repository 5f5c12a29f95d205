// Rovuza's big light and scan: the light's build-up, its activations and its end when Reduze moves;
// a scan's timing, each way it fails, its interruption, the target fixed at the press, the fade
// that always gives the buttons back, and a reward fabric the catalogue lacks.

#include "tests/characters/hub/RovuzaFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace brisal::test {

// Plays Rovuza's two timed abilities through the same entry point as the buttons,
// OnUseAbilityRovuza, then advances simulated time and reads the results from the hub, the markers
// and the scanner. The tests fill the hub's target lists themselves, and they must do so before a
// scan is pressed, since the press picks the target. A scan runs for the target's size plus one
// second, then fades its colours, and only then returns the buttons. Most checks sit just before
// or just after one of these moments, so changing a speed or a size means working out the waits
// again.
ENGINE_REGISTER_COMPONENT(BigLightProbe)

namespace {

using BigLightTest = RovuzaTest;

TEST_F(BigLightTest, BuildsUpActivatesTheListedObjectsAndEndsWhenReduzeWalks) {
    BigLightProbe* lamp = BigLightMarker("Lantern");
    auto* marker = lamp->GetComponent<RovuzaAbility_Object>();
    marker->AutoReset = true;
    // Short enough for the lantern to re-arm several times within the build-up, which shows that
    // the light keeps firing and does not fire just once.
    marker->TimeOutTime = 0.5f;
    RovuzaAbility_Button* button = rovuzaButtons_[E_RovuzaAbility::BigLight];
    button->ToggleEffect = Child(button->gameObject(), "Toggle");
    button->ToggleEffect->SetActive(false);
    // Starts with the buttons disabled, so that finding them enabled later proves the end of the
    // build-up gave them back.
    hub_->DisableAllRovuzaButtons();
    movement_->SetGroundDestination({-4, 0, -10}, engine::QuaternionMath::Identity(), false);
    Frames(5);
    // Guards the later Idle check: without a walk in progress, it would pass even if the press
    // stopped nothing.
    ASSERT_NE(Position(), engine::Vector3(-10, 0, -10)) << "Reduze walks before the press";

    hub_->OnUseAbilityRovuza(E_RovuzaAbility::BigLight);
    EXPECT_EQ(RovuzaState(), E_RovuzaCharacterStates::BigLight);
    EXPECT_TRUE(hub_->RovuzaBigLightObjects.empty()) << "the pulse lists the objects anew";
    EXPECT_FALSE(spot_->enabled());
    EXPECT_TRUE(rig_->BiglightParticles->activeSelf());
    EXPECT_TRUE(animator_->GetBool("BigLight"));
    EXPECT_TRUE(button->ToggleEffect->activeSelf());
    Frames(1);
    EXPECT_EQ(State(), E_CharacterStates::Idle) << "the press stops Reduze";

    // The pulse's phase 6 lists the lantern; each ready firing answers once, during the build-up
    // and after it. The buttons come back once the build-up is done.
    hub_->RovuzaBigLightObjects.emplace_back(lamp->transform());
    // Firings fall at about 0, 0.5 and 1.0 s. The last lies on the edge of the wait, hence two or
    // three.
    Seconds(1.0f);
    EXPECT_GE(lamp->fired, 2) << "fired at once and again after its 0.5 s re-arm";
    EXPECT_LE(lamp->fired, 3);
    EXPECT_FALSE(Enabled(E_RovuzaAbility::Scan)) << "still building up";
    // About 2.1 s in all: the lamp reached 1.5 after 1.5 s, and firings near 1.5 and 2.0 s bring
    // the count to at least four even if each re-arm slips by a frame.
    Seconds(1.1f);
    EXPECT_TRUE(RovuzaButtonsEnabled());
    EXPECT_FLOAT_EQ(hub_->currentBigLightTween, 1.0f);
    EXPECT_NEAR(lamp_->intensity, 1.5f, 0.02f) << "the lamp rises at 1 per second to 1.5";
    EXPECT_GE(lamp->fired, 4);

    // Sets Reduze's state by hand in place of a real walk; the light reacts to the state on the
    // next frame.
    hub_->CurrentCharacterState = E_CharacterStates::Moving;
    Frames(1);
    EXPECT_NE(RovuzaState(), E_RovuzaCharacterStates::BigLight);
    EXPECT_TRUE(spot_->enabled());
    EXPECT_FALSE(rig_->BiglightParticles->activeSelf());
    EXPECT_FALSE(animator_->GetBool("BigLight"));
    EXPECT_FALSE(button->ToggleEffect->activeSelf());
    // Read after the light has ended, so the fall is measured from here: 0.5 s at 2 per second
    // takes off 1.0. The remaining 0.5 or so is gone well within the next second, and the value
    // must stop at exactly zero.
    const float lit = lamp_->intensity;
    Seconds(0.5f);
    EXPECT_NEAR(lamp_->intensity, lit - 1.0f, 0.04f) << "it falls at 2 per second";
    Seconds(1.0f);
    EXPECT_EQ(lamp_->intensity, 0.0f);
}

TEST_F(BigLightTest, ASecondPressOrAnotherAbilityEndsIt) {
    // Gives the Scan case something to scan; with an empty list that press would do nothing.
    ScanableObject* flower = Target("Flower", {-9, 0, -10});
    const struct {
        E_RovuzaAbility second;
        E_RovuzaCharacterStates after;
    } cases[] = {{E_RovuzaAbility::BigLight, E_RovuzaCharacterStates::Idle},
                 {E_RovuzaAbility::Scan, E_RovuzaCharacterStates::Scanning},
                 {E_RovuzaAbility::Activate, E_RovuzaCharacterStates::Idle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.second));
        ListTargets({flower});
        hub_->OnUseAbilityRovuza(E_RovuzaAbility::BigLight);
        Frames(3);
        hub_->OnUseAbilityRovuza(c.second);
        EXPECT_EQ(RovuzaState(), c.after);
        EXPECT_TRUE(spot_->enabled());
        EXPECT_FALSE(animator_->GetBool("BigLight"));
        // The Scan case leaves a scan running. Resetting it and emptying the list lets the next
        // case start from the same state.
        hub_->ResetScanner();
        hub_->ScanObjects.clear();
        Frames(1);
    }
}

// Every scan test starts with one listed target, one unit from Reduze's start, whose reward is not
// yet known. Tests that need another target replace the list.
class ScanTest : public RovuzaTest {
protected:
    void SetUp() override {
        RovuzaTest::SetUp();
        flower_ = Target("Flower", {-9, 0, -10}, E_AllFabrics::Leather27);
        ListTargets({flower_});
    }
    ScanableObject* flower_ = nullptr;
};

TEST_F(ScanTest, ASizeTwoTargetGrantsItsFabricAtThreeSecondsAndTheButtonsComeBackASecondLater) {
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
    EXPECT_EQ(RovuzaState(), E_RovuzaCharacterStates::Scanning);
    EXPECT_TRUE(RovuzaButtonsDisabled());
    EXPECT_EQ(Playing(hub_->RovuzaScanStart), 1);
    // The wave and the target's flag are set by the running scan, so they are read one frame after
    // the press.
    Frames(1);
    EXPECT_TRUE(scanner_->enabled());
    EXPECT_EQ(scanner_->Origin, flower_->transform()->position());
    EXPECT_TRUE(flower_->BeingScanned);
    EXPECT_EQ(Stored("_LeadColor"), hub_->Leading);

    Seconds(1.5f);
    EXPECT_NEAR(scanner_->scanDistance, 1.5f, 0.05f) << "the wave grows 1 unit per second";
    Seconds(1.3f); // 2.8 s
    EXPECT_NEAR(scanner_->scanDistance, 2.0f, 0.02f) << "and holds at the target's size";
    EXPECT_FALSE(flower_->isComplete);
    EXPECT_FALSE(Known(E_AllFabrics::Leather27));

    // Size 2 at 1 unit per second takes 2 s, and the wave then holds for 1 s: nothing is granted
    // at 2.8 s, and the fabric is there at 3.1 s.
    Seconds(0.3f); // 3.1 s
    EXPECT_TRUE(flower_->isComplete);
    EXPECT_TRUE(Known(E_AllFabrics::Leather27));
    EXPECT_FALSE(flower_->BeingScanned);
    EXPECT_FALSE(scanner_->enabled());
    EXPECT_EQ(Playing(hub_->RovuzaScanNegative), 0);
    EXPECT_TRUE(RovuzaButtonsDisabled()) << "the colours fade first";
    EXPECT_LT(Stored("_LeadColor").a, 1.0f);

    Seconds(0.8f); // 3.9 s
    EXPECT_EQ(RovuzaState(), E_RovuzaCharacterStates::Scanning);
    // The fade began at 3 s and takes 1 s, so Rovuza is still scanning at 3.9 s and free at 4.1 s.
    Seconds(0.2f); // 4.1 s
    EXPECT_NE(RovuzaState(), E_RovuzaCharacterStates::Scanning);
    EXPECT_TRUE(RovuzaButtonsEnabled());
    // The material and the timer are back at their resting values, so the next scan does not begin
    // with leftovers of this one.
    EXPECT_EQ(Stored("_LeadColor"), engine::Color::Black);
    EXPECT_EQ(scanner_->Material->GetFloat("_ScanWidth"), 0.0f);
    EXPECT_EQ(hub_->currentScanTime, 0.0f);
}

TEST_F(ScanTest, EachFailureEndsTheScanWithTheErrorColoursAndNoFabric) {
    const struct {
        const char* name;
        float at;
        // Applied once the scan has run for `at` seconds. The move goes from z -10 to -6.4, which
        // is 3.6 and just over the limit; Reduze's movement comes at 1.1 s because it is tolerated
        // during the first second.
        std::function<void(CharactersManager&, ScanableObject&)> fault;
    } cases[] = {
        {"moved more than 3.5", 0.5f,
         [](CharactersManager&, ScanableObject& t) { t.transform()->SetPosition({-9, 0, -6.4f}); }},
        {"no longer scannable", 0.5f, [](CharactersManager&, ScanableObject& t) { t.Scanable = false; }},
        {"Reduze moves after the first second", 1.1f,
         [](CharactersManager& hub, ScanableObject&) { hub.CurrentCharacterState = E_CharacterStates::Moving; }},
        {"destroyed", 1.0f, [](CharactersManager&, ScanableObject& t) { engine::Destroy(t.gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScanableObject* target = Target(c.name, {-9, 0, -10}, E_AllFabrics::Knitted12);
        ListTargets({target});
        // A Ref turns empty when its object is destroyed, so the last case can skip the check on
        // the target instead of reading a dead pointer.
        const engine::Ref<ScanableObject> alive(target);
        hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
        Seconds(c.at);
        c.fault(*hub_, *target);
        // Destroy takes effect at the end of a frame, so the destroyed case needs a second frame
        // before the scan can notice.
        Frames(2);
        EXPECT_EQ(Playing(hub_->RovuzaScanNegative), 1);
        EXPECT_TRUE(hub_->scanFailed);
        EXPECT_FALSE(scanner_->enabled());
        if (alive) {
            EXPECT_FALSE(alive->BeingScanned);
        }
        const engine::Color lead = Stored("_LeadColor");
        EXPECT_GT(lead.r, lead.g) << "the error colours fade out";
        // Longer than a whole scan of 3 s, so a scan that had merely carried on would have granted
        // the fabric by now.
        Seconds(3.5f);
        EXPECT_FALSE(Known(E_AllFabrics::Knitted12));
        EXPECT_TRUE(RovuzaButtonsEnabled());
        EXPECT_NE(RovuzaState(), E_RovuzaCharacterStates::Scanning);
        // The movement case leaves Reduze in Moving, which would fail the next scan for the wrong
        // reason.
        hub_->CurrentCharacterState = E_CharacterStates::Idle;
        // Silences the failure sound, so that the next case again counts exactly one playing.
        for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
            source->Stop();
    }
}

TEST_F(ScanTest, ReduzeMayShuffleDuringTheFirstSecond) {
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
    hub_->CurrentCharacterState = E_CharacterStates::Moving;
    Seconds(0.9f);
    // Rotating carries on past the first second and the scan still completes; of the two states,
    // only Moving breaks it there.
    hub_->CurrentCharacterState = E_CharacterStates::Rotating;
    Seconds(2.5f);
    EXPECT_FALSE(hub_->scanFailed);
    EXPECT_TRUE(flower_->isComplete);
}

TEST_F(ScanTest, AnInterruptionResetsTheScanButLeavesRovuzaInTheInterruptingState) {
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
    Seconds(1.0f);
    engine::GameObject* cart = engine::GameObject::Create("Cart");
    cart->transform()->SetPosition({-10, 0, -10});
    hub_->OnEnableCinematicEvent(cart);
    // The reset must not put Rovuza back to Idle, as that would overwrite the state the cinematic
    // has just set.
    Frames(1);
    EXPECT_EQ(RovuzaState(), E_RovuzaCharacterStates::LockedCinematic);
    EXPECT_EQ(hub_->currentScanTime, 0.0f);
    EXPECT_TRUE(RovuzaButtonsEnabled());
    EXPECT_FALSE(scanner_->enabled()) << "no wave left on the screen";
    EXPECT_FALSE(flower_->BeingScanned);
    // Brings the total to 4 s, past the moment of completion, to show that the scan was dropped
    // and not paused.
    Seconds(3.0f);
    EXPECT_FALSE(flower_->isComplete);
}

TEST_F(ScanTest, TheTargetChosenAtThePressIsTheOneCompletedAndRewarded) {
    ScanableObject* stone = Target("Stone", {-9, 0, -9}, E_AllFabrics::Simple3);
    ListTargets({flower_, stone});
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
    Seconds(0.5f);
    // From here the list's first entry is the stone. A scan that read the list again would finish,
    // reward or flag the wrong object.
    ListTargets({stone, flower_}); // the next pulse sorts them the other way
    Seconds(3.0f);
    EXPECT_TRUE(flower_->isComplete);
    EXPECT_TRUE(Known(E_AllFabrics::Leather27));
    EXPECT_FALSE(stone->isComplete);
    EXPECT_FALSE(Known(E_AllFabrics::Simple3));
    EXPECT_FALSE(stone->BeingScanned);
}

// The uneven alphas and rates make the fade step past its end value instead of landing on it. An
// end test for exact equality could then miss it and leave the buttons disabled for good.
TEST_F(ScanTest, TheFadeEndsOnOpaqueBlackWhateverTheColoursAndTheFadeRate) {
    const struct {
        float leadAlpha;
        float fadeRate;
    } cases[] = {{0.5f, 1.0f}, {0.3f, 0.7f}, {0.1f, 3.0f}, {0.9f, 1.3f}, {0.0f, 0.45f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leadAlpha << " at " << c.fadeRate);
        hub_->Leading.a = c.leadAlpha;
        hub_->ScanFadeOutSpeed = c.fadeRate;
        ScanableObject* target = Target("Target", {-9, 0, -10}, E_AllFabrics::Simple3, 0.5f);
        ListTargets({target});
        hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
        // Size 0.5 completes at 1.5 s, a full fade gets 1 / rate seconds, and 0.1 s is slack. At
        // rate 0.45 that is 1.5 + 2.22 + 0.1, about 3.8 s.
        Seconds(1.5f + 1.0f / c.fadeRate + 0.1f);
        EXPECT_TRUE(target->isComplete);
        EXPECT_TRUE(RovuzaButtonsEnabled()) << "the buttons come back";
        EXPECT_NE(RovuzaState(), E_RovuzaCharacterStates::Scanning);
    }
}

// Full alpha is also what a finished fade leaves behind, so a lead colour with alpha 1 ends the
// scan on the first frame, without a reward. Leading must stay below 1 for scans to work.
TEST_F(ScanTest, AnOpaqueLeadColourEndsTheScanAtOnce) {
    hub_->Leading.a = 1.0f;
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
    Frames(1);
    EXPECT_NE(RovuzaState(), E_RovuzaCharacterStates::Scanning);
    EXPECT_TRUE(RovuzaButtonsEnabled());
    Seconds(3.5f);
    EXPECT_FALSE(flower_->isComplete);
}

TEST_F(ScanTest, ARewardTheCatalogueLacksIsGrantedWithoutPopupAndWarned) {
    ScanableObject* shell = Target("Shell", {-9, 0, -10}, E_AllFabrics::Leather3);
    ListTargets({shell});
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
    Seconds(3.1f);
    EXPECT_TRUE(shell->isComplete) << "the scan still completes and saves";
    EXPECT_TRUE(log_.Contains("'Shell'"));
    EXPECT_TRUE(log_.Contains("Leather3"));
    // Exactly one warning: the missing entry must not be reported again on each frame of the fade
    // that follows.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "no fabric 'Leather3'"), 1);
    Seconds(1.0f);
    EXPECT_TRUE(RovuzaButtonsEnabled());
}

// With no target the press has to stop before it disables the buttons, since no scan would follow
// to enable them again.
TEST_F(ScanTest, NothingToScanDoesNothing) {
    hub_->ScanObjects.clear();
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Scan);
    EXPECT_NE(RovuzaState(), E_RovuzaCharacterStates::Scanning);
    EXPECT_TRUE(RovuzaButtonsEnabled());
    EXPECT_EQ(Playing(hub_->RovuzaScanStart), 0);
}

} // namespace
} // namespace brisal::test
