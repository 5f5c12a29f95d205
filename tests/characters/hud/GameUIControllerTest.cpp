// The HUD's bar: which of Reduze's buttons the rebuild shows, the handing of the buttons to the
// hub, the three visibility modes, and the carried item's icon with its 2 s force-show.

#include "tests/characters/hud/HudFixture.h"

#include "engine/core/Time.h"

#include <vector>

namespace brisal::test {

// Drives the HUD controller directly and through the UI manager, steps frames, and reads back
// active buttons, alpha and sprites. The fixture leaves the HUD switched off, so a test that needs
// a broken field breaks it before StartHud. Rebuilds act within the call, while fades, timers and
// icon growth need frames, at about 60 a second. The probe registered here is declared in the
// shared header, and the wheel tests use it too.
ENGINE_REGISTER_COMPONENT(PressProbe)

namespace {

using engine::Vector3;

class GameUIControllerTest : public HudTest {
protected:
    // Reads the button's own flag, not whether its parents are on. Wheel buttons need this,
    // because the mouse scheme switches their parent object off.
    bool Active(const engine::Ref<engine::GameObject>& button) const { return button->activeSelf(); }
    float BarAlpha() const { return hud_->AbilitiesCanvasGroup->alpha(); }
    PickupInfo Wool() const {
        PickupInfo info;
        info.PickupName = "WoolRed";
        info.PickupIcon = std::make_shared<engine::Sprite>();
        return info;
    }
};

TEST_F(GameUIControllerTest, RebuildShowsTheButtonsOfThePartsAbilitiesAndAlwaysSing) {
    StartHud();
    // Run and Heavy bring no button: RunButton is expected hidden below, and the fixture has no
    // button for Heavy.
    parts_->CurrentAbilities = {E_ReduzeAbility::Use, E_ReduzeAbility::Jump, E_ReduzeAbility::Run,
                                E_ReduzeAbility::Heavy, E_ReduzeAbility::Sing};
    hud_->OnUpdateReduzeAbilityButtons();

    const std::vector<engine::Ref<engine::GameObject>*> shown = {
        &hud_->UseButton,       &hud_->JumpButton,        &hud_->SingButton,        &hud_->UseButtonRadial,
        &hud_->JumpButtonRadial, &hud_->Sing1ButtonRadial, &hud_->Sing2ButtonRadial, &hud_->Sing3ButtonRadial};
    const std::vector<engine::Ref<engine::GameObject>*> hidden = {
        &hud_->RunButton,         &hud_->PushButton,        &hud_->FlyButton,         &hud_->StampButton,
        &hud_->PickupButton,      &hud_->NoiseButton,       &hud_->Sing1Button,       &hud_->Sing2Button,
        &hud_->Sing3Button,       &hud_->PushButtonRadial,  &hud_->FlyButtonRadial,   &hud_->StampButtonRadial,
        &hud_->PickupButtonRadial, &hud_->NoiseButtonRadial};
    for (auto* button : shown)
        EXPECT_TRUE(Active(*button)) << (*button)->name();
    for (auto* button : hidden)
        EXPECT_FALSE(Active(*button)) << (*button)->name();
    for (auto* button : {&hud_->UseButtonRadial, &hud_->JumpButtonRadial, &hud_->Sing1ButtonRadial,
                         &hud_->ActivateButtonRadial, &hud_->ScanButtonRadial})
        EXPECT_EQ(Size(*button), engine::Vector2(125, 125)) << (*button)->name();

    // A new body loses what the old one brought.
    parts_->CurrentAbilities = {E_ReduzeAbility::Push};
    hud_->OnUpdateReduzeAbilityButtons();
    EXPECT_FALSE(Active(hud_->UseButton));
    EXPECT_FALSE(Active(hud_->JumpButtonRadial));
    EXPECT_TRUE(Active(hud_->PushButton));
    EXPECT_TRUE(Active(hud_->PushButtonRadial));
    EXPECT_TRUE(Active(hud_->SingButton));
}

TEST_F(GameUIControllerTest, RebuildWithoutTheDatabaseShowsOnlySingAndSaysSo) {
    StartHud();
    // Destroyed immediately, so the rebuild on the next line already finds no database. From here
    // parts_ points to a dead object and must not be used.
    engine::DestroyImmediate(parts_->gameObject());
    hud_->OnUpdateReduzeAbilityButtons();
    EXPECT_TRUE(Active(hud_->SingButton));
    EXPECT_FALSE(Active(hud_->UseButton));
    EXPECT_TRUE(log_.Contains("no BodyPartDatabase"));
}

TEST_F(GameUIControllerTest, ButtonsMissingOrWithoutTheirAbilityButtonAreLeftOutWithAWarning) {
    // Both defects are made before the HUD's first frame, which is when the buttons are handed
    // over.
    hud_->FlyButton.Reset();
    engine::DestroyImmediate(hud_->StampButtonRadial->GetComponent<ReduzeAbility_Button>());
    StartHud();
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log_.Contains("FlyButton is not set"));
    EXPECT_TRUE(log_.Contains("StampButtonRadial 'StampButtonRadial' has no ReduzeAbility_Button"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameUIControllerTest, AWheelGroupOnTheHudsOwnObjectIsRefusedSoTheHudStaysOn) {
    // Replaces the fixture's separate Wheels object with the one that carries the HUD. Once that
    // was switched off, the HUD would get no more updates to switch it on again.
    hud_->AbilitiesControllerCanvasGroup = hudObject_->AddComponent<engine::CanvasGroup>();
    StartHud();
    Frames(2); // mouse scheme: the wheels' object would be switched off
    EXPECT_TRUE(hudObject_->activeSelf());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "AbilitiesControllerCanvasGroup is on the HUD's own object"), 1);
}

TEST_F(GameUIControllerTest, VisibilityModes) {
    StartHud();
    // The forced modes move alpha by 2 per second: about 0.033 a frame, half a second for a full
    // fade. The 60-frame waits below leave twice that.
    const float step = 2.0f * engine::Time::deltaTime();

    hud_->AbilitiesCanvasGroup->SetAlpha(0.0f);
    ui_->OnForceShowGameUI();
    Frames(1);
    EXPECT_NEAR(BarAlpha(), step, 1e-4f);
    // Interactivity follows the mode at once and does not wait for the fade, which is only one
    // step in here.
    EXPECT_TRUE(hud_->AbilitiesCanvasGroup->interactable);
    EXPECT_TRUE(hud_->MainMenuButton->blocksRaycasts);
    game_->CurrentGameState = GameState::IsMainMenu; // force-shown whatever the state
    Frames(60);
    EXPECT_EQ(BarAlpha(), 1.0f);

    ui_->OnForceHideGameUI();
    game_->CurrentGameState = GameState::IsGame; // force-hidden whatever the state
    Frames(1);
    EXPECT_NEAR(BarAlpha(), 1.0f - step, 1e-4f);
    EXPECT_FALSE(hud_->AbilitiesCanvasGroup->interactable);
    EXPECT_FALSE(hud_->MainMenuButton->blocksRaycasts);
    Frames(60);
    EXPECT_EQ(BarAlpha(), 0.0f);

    // Normal: full in play, none in menus, left alone in the Introduction.
    struct Case {
        GameState state;
        ProgressionState progression;
        float alpha;
    };
    const Case cases[] = {
        {GameState::IsGame, ProgressionState::Meadows, 1.0f},
        {GameState::IsMainMenu, ProgressionState::Meadows, 0.0f},
        {GameState::IsLoading, ProgressionState::Beach, 0.0f},
        {GameState::IsGame, ProgressionState::Introduction, 0.4f},
    };
    ui_->OnForceNormalGameUI();
    EXPECT_TRUE(hud_->AbilitiesCanvasGroup->interactable);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 10 + static_cast<int>(c.progression));
        // 0.4 is neither end value, so an untouched group shows. It also tells a jump from a fade:
        // one fade step would reach only about 0.433, while the play row expects 1 after a single
        // frame.
        hud_->AbilitiesCanvasGroup->SetAlpha(0.4f);
        hud_->MainMenuButton->SetAlpha(0.4f);
        game_->CurrentGameState = c.state;
        game_->CurrentProgressionState = c.progression;
        Frames(1);
        EXPECT_EQ(BarAlpha(), c.alpha);
        EXPECT_EQ(hud_->MainMenuButton->alpha(), c.alpha);
    }
}

TEST_F(GameUIControllerTest, PickUpShowsTheHudForTwoSecondsAndGrowsTheIconThenADropShrinksItAway) {
    StartHud();
    const PickupInfo wool = Wool();
    hud_->OnUpdatePickupIcon(wool);
    EXPECT_TRUE(hud_->ForceShowUI);
    // While something is carried the small icon is DropIcon; after the drop below it goes back to
    // PickupIcon.
    EXPECT_EQ(hud_->PickUpIconImage->sprite, hud_->DropIcon);
    EXPECT_EQ(hud_->PickUpIconImageRadial->sprite, hud_->DropIcon);
    EXPECT_EQ(hud_->PickUpImage->sprite, wool.PickupIcon);
    EXPECT_TRUE(hud_->PickUpImageRadial->enabled());

    Frames(30); // half way: t * curve(t) = 0.25
    // The fixture's curve is linear, so 0.5 s gives 0.5 * 0.5. The tolerance covers a frame of
    // offset: 31 frames would give about 0.267.
    EXPECT_NEAR(hud_->PickUpImage->transform()->localScale().x, 0.25f, 0.02f);
    EXPECT_EQ(hud_->PickUpImageRadial->transform()->localScale(), hud_->PickUpImage->transform()->localScale());
    Frames(40);
    EXPECT_FALSE(hud_->pickupAnimationRunning);
    EXPECT_NEAR(hud_->PickUpImage->transform()->localScale().x, 1.0f, 0.02f);

    Frames(55); // 2 s after the pick-up: normal again
    EXPECT_FALSE(hud_->ForceShowUI);
    EXPECT_FALSE(hud_->ForceHideUI);

    hud_->OnUpdatePickupIcon(PickupInfo{});
    EXPECT_EQ(hud_->PickUpIconImage->sprite, hud_->PickupIcon);
    EXPECT_FALSE(hud_->ForceShowUI); // a drop does not force the HUD
    // Half a second into the shrink the scale is 0.5, where growth had reached only 0.25. The
    // image has to stay enabled until the shrink is over.
    Frames(30);
    EXPECT_NEAR(hud_->PickUpImage->transform()->localScale().x, 0.5f, 0.02f);
    EXPECT_TRUE(hud_->PickUpImage->enabled());
    Frames(35);
    EXPECT_FALSE(hud_->PickUpImage->enabled());
    EXPECT_FALSE(hud_->PickUpImageRadial->enabled());
    EXPECT_EQ(hud_->PickUpImage->sprite, nullptr);
}

TEST_F(GameUIControllerTest, ThePickUpsReturnToNormalLeavesAModeSetSinceAlone) {
    struct Case {
        const char* what;
        std::function<void()> since;
        bool hidden, shown;
    };
    // The second pick-up must stay last, because the check after the loop is about its timer.
    const Case cases[] = {
        {"nothing since", [] {}, false, false},
        {"a machine or cinematic hid it", [&] { ui_->OnForceHideGameUI(); }, true, false},
        {"another caller showed it", [&] { ui_->OnForceShowGameUI(); }, false, true},
        {"a second pick-up", [&] { hud_->OnUpdatePickupIcon(Wool()); }, false, true},
    };
    StartHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->OnForceNormalGameUI();
        hud_->OnUpdatePickupIcon(Wool());
        // The change comes about 1 s into the force-show. After 65 more frames the first pick-up
        // is about 2.08 s old and its timer has run out, but the second is only 1.08 s old and
        // must still show the HUD.
        Frames(60);
        c.since();
        Frames(65); // past the first pick-up's 2 s
        EXPECT_EQ(hud_->ForceHideUI, c.hidden);
        EXPECT_EQ(hud_->ForceShowUI, c.shown);
        // Lets the second pick-up reach its own end: 65 + 60 frames are again about 2.08 s.
        Frames(60);
    }
    // The second pick-up's own 2 s end its force-show.
    EXPECT_FALSE(hud_->ForceShowUI);
}

} // namespace
} // namespace brisal::test
