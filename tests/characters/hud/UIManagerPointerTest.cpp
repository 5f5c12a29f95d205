// The mediator's end-of-frame work: the pointer's target among the screen elements under it and the
// cursor look it asks for, the hover and click sounds, and the controller highlight of the selected
// button in a menu, in a machine screen and in play.

#include "characters/hud/CursorManager.h"
#include "characters/hud/MouseEnterTween.h"
#include "core/sound/AudioManager.h"
#include "creature/knitting/KnittingMachineAbilityImageState.h"
#include "creature/knitting/KnittingMachineAnimalBlueprint.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "tests/characters/hud/HudFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LifeCycle.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"

#include <nlohmann/json.hpp>

namespace brisal::test {
namespace {

using Look = CursorManager::cursorStates;

// A screen-space canvas (1920 x 1080) with, 100 px apart from the top: an enabled button "Play", a
// disabled one "Locked", a button "Options" under its own text label, and a bare image "Panel".
nlohmann::json Screen() {
    // Each node starts as a RectTransform and an Image, and the extra components are appended, so
    // "Panel" with an empty array stays a bare image. The y offset counts upwards from the middle
    // of the canvas: 100 puts "Play" at 540 + 100 = 640.
    auto node = [](const char* name, float y, nlohmann::json extra) {
        nlohmann::json components = {
            {{"type", "RectTransform"}, {"anchoredPosition", {0, y}}, {"sizeDelta", {200, 50}}},
            {{"type", "Image"}}};
        for (auto& c : extra)
            components.push_back(c);
        return nlohmann::json{{"name", name}, {"components", components}};
    };
    nlohmann::json options = node("Options", -100, {{{"type", "Button"}}});
    // The label is a child of the button, has the same size and carries no Button itself. A
    // pointer over it therefore has to be resolved to its parent "Options".
    options["children"] = {
        {{"name", "Label"},
         {"components",
          {{{"type", "RectTransform"}, {"sizeDelta", {200, 50}}}, {{"type", "Text"}, {"text", "Options"}}}}}};
    return nlohmann::json::array({{{"name", "Canvas"},
                                   {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                                   {"children",
                                    {node("Play", 100, {{{"type", "Button"}}}),
                                     node("Locked", 0, {{{"type", "Button"}, {"interactable", false}}}),
                                     options, node("Panel", -200, nlohmann::json::array())}}}});
}

// These points are the canvas centre (960, 540) plus each node's y offset, so a change to the
// layout in Screen() has to be repeated here. kNowhere lies left of and below all four elements,
// whose x runs from 860 to 1060.
constexpr engine::Vector2 kPlay{960, 640};
constexpr engine::Vector2 kLocked{960, 540};
constexpr engine::Vector2 kOptions{960, 440};
constexpr engine::Vector2 kPanel{960, 340};
constexpr engine::Vector2 kNowhere{100, 100};

// Fixture with a real event system, canvas, cursor and sound source around the HUD mediator. The
// tests change input or selection, run a frame and read what the mediator left in its fields, in
// the cursor and in the mixer.
class UIManagerPointerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        events_ = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // BuildScene hands back the root objects, and each is activated here before a test looks
        // for "Canvas/Play" and the other paths.
        for (engine::GameObject* root :
             engine::SceneLoader::BuildScene(Screen(), "screen.json", engine::SceneManager::GetActiveScene()))
            Eng().Life().Activate(root);
        highlight_ = engine::GameObject::Create("Highlight")->AddComponent<engine::RawImage>();
        ui_->ControllerFeedbackImage = highlight_;
        cursor_ = engine::GameObject::Create("Cursor")->AddComponent<CursorManager>();
        // Each look gets a texture of its own, so no look the mediator asks for is left without an
        // image.
        for (auto* look : {&cursor_->MouseDisabled, &cursor_->MouseUI, &cursor_->Walk, &cursor_->WalkReduced,
                           &cursor_->WalkRestricted})
            *look = std::make_shared<engine::Texture2D>(32, 32);

        engine::GameObject* audio = engine::GameObject::Create("Audio");
        source_ = Child(audio, "SFX")->AddComponent<engine::AudioSource>();
        // With this off, the source makes no sound by itself and the voices counted by Heard come
        // from the hover and click sounds.
        source_->playOnAwake = false;
        audio->AddComponent<AudioManager>()->SoundFXSource = source_;
        // Ten seconds is far longer than any test here runs, so a sound started early still has a
        // voice at the end and Heard can serve as a running total.
        ui_->MouseEnterFX = engine::AudioClip::Create("Hover", 10.0);
        ui_->MouseClickFX = engine::AudioClip::Create("Click", 10.0);
        // The HUD starts last, once the highlight, the cursor, the sound source and both clips are
        // in place.
        StartHud();
    }
    engine::GameObject* Find(const char* path) const { return engine::GameObject::Find(path); }
    // The target is worked out in a frame, so the new position shows in the mediator's fields only
    // after this one has run.
    void PointAt(engine::Vector2 at) {
        Input().SetMousePosition(at);
        Frames(1);
    }
    /// Times `clip` has been heard from the 2D source within its length.
    int Heard(const char* clip) const {
        // Voices are matched by clip name, and each match adds one. The total falls again once a
        // clip has played out, so the count is reliable only while the clips outlast the test.
        int n = 0;
        for (const engine::AudioVoice& voice : engine::AudioMixer::Current()->VoicesOf(*source_))
            n += voice.clip == clip;
        return n;
    }

    engine::EventSystem* events_ = nullptr;
    engine::RawImage* highlight_ = nullptr;
    CursorManager* cursor_ = nullptr;
    engine::AudioSource* source_ = nullptr;
};

// Four spots are tried in turn, and the target, the hover flag and the cursor look must agree at
// each. An element that is no usable button still counts as screen interface: it gives the
// disabled look, not the walk look.
TEST_F(UIManagerPointerTest, ThePointerTargetsAnEnabledButtonOrTheButtonUnderALabel) {
    struct Case {
        const char* what;
        engine::Vector2 at;
        const char* target; // null: none
        Look look;
    };
    const Case cases[] = {
        {"an enabled button", kPlay, "Canvas/Play", Look::mouseUI},
        {"a disabled button alone", kLocked, nullptr, Look::mouseDisabled},
        {"a label over a button", kOptions, "Canvas/Options", Look::mouseUI},
        {"a bare image", kPanel, nullptr, Look::mouseDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the walk look makes the frame set the expected one itself. Otherwise the
        // disabled look over "Panel" could be a leftover from an earlier case.
        cursor_->SetCursor(Look::walk);
        PointAt(c.at);
        EXPECT_EQ(ui_->currentSelected.Get(), c.target ? Find(c.target) : nullptr);
        EXPECT_EQ(ui_->onMouseHover, c.target != nullptr);
        EXPECT_EQ(cursor_->_cursor, c.look);
        // The scene gives its buttons no tween, so finding one shows that hovering added it.
        if (c.target) {
            EXPECT_NE(Find(c.target)->GetComponent<MouseEnterTween>(), nullptr) << "the button squeezes";
        }
    }
    // Over nothing the look is the walk's business.
    cursor_->SetCursor(Look::walk);
    // With no element under the pointer the mediator drops the target but leaves the cursor alone,
    // so the look set just before survives the frame.
    PointAt(kNowhere);
    EXPECT_EQ(ui_->currentSelected.Get(), nullptr);
    EXPECT_FALSE(ui_->onMouseHover);
    EXPECT_EQ(cursor_->_cursor, Look::walk);
}

// The hover sound follows a change of target, not the time spent over a button. The counts are
// totals over the whole test, which is why they climb from 1 to 3.
TEST_F(UIManagerPointerTest, TheHoverSoundPlaysOncePerNewButtonAndTheClickOnlyOverOne) {
    PointAt(kPlay);
    // Five more frames over the same button must add no second sound.
    Frames(5);
    EXPECT_EQ(Heard("Hover"), 1);
    PointAt(kOptions);
    EXPECT_EQ(Heard("Hover"), 2);
    // "Play" was heard before, yet coming back to it sounds again: only a change from the target
    // held just before matters.
    PointAt(kPlay);
    EXPECT_EQ(Heard("Hover"), 3);

    // Press and release get a frame each, so one full click must give exactly one sound, whichever
    // of the two edges starts it.
    Input().PressMouseButton(0);
    Frames(1);
    Input().ReleaseMouseButton(0);
    Frames(1);
    EXPECT_EQ(Heard("Click"), 1);
    // Over a disabled button there is no target, so the same press and release leave the total at
    // 1.
    PointAt(kLocked);
    Input().PressMouseButton(0);
    Frames(1);
    Input().ReleaseMouseButton(0);
    Frames(1);
    EXPECT_EQ(Heard("Click"), 1);
}

// The selection of the event system, not the pointer, drives the highlight here. prevSelected
// remembers the button last handled, which is how a new selection is told from an old one.
TEST_F(UIManagerPointerTest, InAMenuTheControllerHighlightGoesToTheNewButtonsLowerRightCorner) {
    PointAt(kNowhere); // then the mouse rests: the controller has the highlight
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    game_->CurrentGameState = GameState::IsMainMenu;
    engine::GameObject* play = Find("Canvas/Play");
    events_->SetSelectedGameObject(play);
    Frames(1);
    EXPECT_EQ(ui_->prevSelected.Get(), play);
    EXPECT_TRUE(highlight_->gameObject()->activeSelf());
    // Corner 3 supplies the right edge and corner 0 the lower edge. In screen pixels "Play" is 200
    // x 50 around (960, 640), so its lower right corner is at (1060, 615).
    const auto corners = play->GetComponent<engine::RectTransform>()->GetWorldCorners();
    EXPECT_EQ(highlight_->transform()->position(), engine::Vector3(corners[3].x, corners[0].y, 0));
    EXPECT_NE(play->GetComponent<MouseEnterTween>(), nullptr);
    EXPECT_EQ(Heard("Hover"), 1);
    // The selection now equals prevSelected, so these frames must not play the sound again.
    Frames(3);
    EXPECT_EQ(Heard("Hover"), 1) << "the same selection is left alone";

    // A disabled button is not taken; nothing selected hides the highlight and, the mouse unused,
    // the last button is selected again.
    events_->SetSelectedGameObject(Find("Canvas/Locked"));
    // prevSelected still names "Play" although the event system has "Locked" selected; the next
    // step depends on that memory.
    Frames(1);
    EXPECT_EQ(ui_->prevSelected.Get(), play);
    // Losing the selection takes three results in one frame: the highlight is hidden, "Play" is
    // taken from prevSelected and selected again, and prevSelected ends up empty.
    events_->SetSelectedGameObject(nullptr);
    Frames(1);
    EXPECT_FALSE(highlight_->gameObject()->activeSelf());
    EXPECT_EQ(events_->currentSelectedGameObject(), play);
    EXPECT_EQ(ui_->prevSelected.Get(), nullptr);
}

// Outside menus and machine screens a controller selection must not linger, since the accept
// button would press it. The test stays in the game state the fixture starts with.
TEST_F(UIManagerPointerTest, InPlayUnderTheControllerAnySelectionIsClearedAtOnce) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    // A remembered button and a visible highlight are planted first, so that the checks below
    // prove they were cleared and not merely never set.
    ui_->prevSelected = Find("Canvas/Options");
    highlight_->gameObject()->SetActive(true);
    events_->SetSelectedGameObject(Find("Canvas/Play"));
    Frames(1);
    EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(ui_->prevSelected.Get(), nullptr);
    EXPECT_FALSE(highlight_->gameObject()->activeSelf());

    // The mouse scheme leaves the selection to the event system.
    hub_->CurrentControlScheme = E_ControlScheme::Mouse;
    // The same selection in the same game state survives here, so the control scheme alone decides
    // whether it is cleared.
    events_->SetSelectedGameObject(Find("Canvas/Play"));
    Frames(1);
    EXPECT_EQ(events_->currentSelectedGameObject(), Find("Canvas/Play"));
}

// The component found on the selected button decides which field of the machine screen is filled:
// a blueprint or an ability. For blueprints isBodyPartSelector then chooses between the general
// and the specific field.
TEST_F(UIManagerPointerTest, OnTheKnittingScreenTheSelectionHighlightsBlueprintsAndAbilities) {
    auto* screen = engine::GameObject::Create("KnittingScreen")->AddComponent<KnittingMachineUIController>();
    ui_->KnittingMachineUIController = screen;
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InKnittingMachine;
    engine::GameObject* play = Find("Canvas/Play");
    engine::GameObject* options = Find("Canvas/Options");
    // The plain canvas buttons become a blueprint and an ability simply by gaining these
    // components.
    play->AddComponent<KnittingMachineAnimalBlueprint>();
    options->AddComponent<KnittingMachineAbilityImageState>();

    events_->SetSelectedGameObject(play);
    Frames(1);
    // isBodyPartSelector has not been set yet, so the blueprint goes to the general field and the
    // specific one stays empty.
    EXPECT_EQ(screen->hoveredBlueprint.Get(), play);
    EXPECT_EQ(screen->hoveredSpecificBlueprint.Get(), nullptr);

    // From here on a selected blueprint belongs in hoveredSpecificBlueprint. The ability is
    // selected in between so that the return to "Play" has an ability highlight to clear.
    screen->isBodyPartSelector = true;
    events_->SetSelectedGameObject(options);
    Frames(1);
    EXPECT_EQ(screen->hoveredAbility.Get(), options);
    events_->SetSelectedGameObject(play);
    Frames(1);
    EXPECT_EQ(screen->hoveredSpecificBlueprint.Get(), play);
    EXPECT_EQ(screen->hoveredAbility.Get(), nullptr) << "the ability highlight is cleared first";
    EXPECT_EQ(events_->currentSelectedGameObject(), play) << "a machine screen keeps its selection in play";
}

} // namespace
} // namespace brisal::test
