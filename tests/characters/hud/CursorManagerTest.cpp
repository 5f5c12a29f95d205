// The pointer's looks and the hand-over between mouse and controller under the controller scheme.

#include "characters/hud/CursorManager.h"
#include "tests/characters/hud/HudFixture.h"

#include "engine/input/Cursor.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"

namespace brisal::test {
namespace {

using Look = CursorManager::cursorStates;

// Prepares a cursor that has not started yet, with a button to select and a highlight to show.
// Tests set the control scheme first and then call StartCursor, so the start itself runs under the
// scheme being tested.
class CursorManagerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        events_ = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        highlight_ = engine::GameObject::Create("Highlight")->AddComponent<engine::RawImage>();
        ui_->ControllerFeedbackImage = highlight_;
        button_ = engine::GameObject::Create("Play");
        button_->AddComponent<engine::RectTransform>();
        button_->AddComponent<engine::Button>();
        cursorObject_ = engine::GameObject::Create("Cursor");
        // Inactive before the component is added, so the cursor does not start until its textures
        // are assigned and the test has chosen its scheme.
        cursorObject_->SetActive(false);
        cursor_ = cursorObject_->AddComponent<CursorManager>();
        // Every look gets its own texture object, so comparing pointers shows exactly which look
        // is in use.
        for (auto* look : {&cursor_->MouseDisabled, &cursor_->MouseUI, &cursor_->Walk, &cursor_->WalkReduced,
                           &cursor_->WalkRestricted})
            *look = std::make_shared<engine::Texture2D>(32, 32);
    }
    void StartCursor() {
        cursorObject_->SetActive(true);
        Frames(1);
    }
    bool HighlightShown() const { return highlight_->gameObject()->activeSelf(); }

    engine::EventSystem* events_ = nullptr;
    engine::RawImage* highlight_ = nullptr;
    engine::GameObject* button_ = nullptr;
    engine::GameObject* cursorObject_ = nullptr;
    CursorManager* cursor_ = nullptr;
};

TEST_F(CursorManagerTest, EachStateHasItsLookAndClickPoint) {
    StartCursor();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_EQ(engine::Cursor::texture(), cursor_->MouseDisabled);

    struct Case {
        Look look;
        std::shared_ptr<engine::Texture2D> texture;
        engine::Vector2 hotspot;
    };
    // The textures are 32 by 32, so (16, 16) puts the click point of the walking looks at their
    // centre, while the pointer looks click at the corner (0, 0).
    const Case cases[] = {
        {Look::mouseUI, cursor_->MouseUI, {0, 0}},
        {Look::walk, cursor_->Walk, {16, 16}},
        {Look::walkReduced, cursor_->WalkReduced, {16, 16}},
        {Look::walkRestricted, cursor_->WalkRestricted, {16, 16}},
        {Look::mouseDisabled, cursor_->MouseDisabled, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        cursor_->SetCursor(c.look);
        EXPECT_EQ(engine::Cursor::texture(), c.texture);
        EXPECT_EQ(engine::Cursor::hotspot(), c.hotspot);
        // The call count shows what the texture cannot: setting the same texture again would look
        // identical but still raise the count.
        const int calls = engine::Cursor::setCount();
        cursor_->SetCursor(c.look); // the look shown is left alone
        EXPECT_EQ(engine::Cursor::setCount(), calls);
    }

    // Locked in a cinematic, every look is the disabled one.
    hub_->CurrentCharacterState = E_CharacterStates::LockedCinematic;
    cursor_->SetCursor(Look::walk);
    EXPECT_EQ(engine::Cursor::texture(), cursor_->MouseDisabled);
    EXPECT_EQ(engine::Cursor::hotspot(), engine::Vector2(0, 0));
}

TEST_F(CursorManagerTest, UnderTheControllerAMouseMoveShowsThePointerForASecondThenTheHighlightReturns) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    game_->CurrentGameState = GameState::IsMainMenu; // in play the HUD clears any selection
    StartCursor();
    EXPECT_FALSE(engine::Cursor::visible());
    // The button is both the remembered and the current selection. The mouse move clears the
    // current one, and the remembered one is what the highlight comes back to.
    ui_->prevSelected = button_;
    events_->SetSelectedGameObject(button_);
    highlight_->gameObject()->SetActive(true);

    // The axis is set for one frame and then returned to zero, so this is a single move and the
    // hide timer can run down without being renewed.
    Input().SetAxis("Mouse X", 3.0f);
    Frames(1);
    Input().SetAxis("Mouse X", 0.0f);
    Frames(1);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(HighlightShown());
    EXPECT_GT(cursor_->HideMouseTimer, 0.9f);

    // With the two frames above this makes 52, about 0.87 s after the move, so the pointer still
    // shows. Ten more make 62, just over a second, and it is gone.
    Frames(50);
    EXPECT_TRUE(engine::Cursor::visible());
    Frames(10); // a second after the move
    EXPECT_FALSE(engine::Cursor::visible());
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_EQ(events_->currentSelectedGameObject(), button_);
    EXPECT_TRUE(HighlightShown());

    // Seven frames are about 0.117 s, the first whole number of frames clearly past 0.1 s. The
    // lock is therefore brief, and the highlight must outlive it.
    Frames(7); // 0.1 s later the pointer is confined again
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    EXPECT_TRUE(HighlightShown());
}

TEST_F(CursorManagerTest, TheHighlightGoesWhenNothingIsSelected) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    StartCursor();
    // The highlight is switched on by hand while nothing is selected, so a single frame under the
    // controller scheme has to remove it.
    highlight_->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(HighlightShown());

    // With the mouse scheme the controller's highlight is not the cursor's business.
    hub_->CurrentControlScheme = E_ControlScheme::Mouse;
    highlight_->gameObject()->SetActive(true);
    // The same mouse move hides the highlight under the controller scheme. Here it must leave it
    // alone, so the check covers the move as well as the empty selection.
    Input().SetAxis("Mouse X", 3.0f);
    Frames(2);
    EXPECT_TRUE(HighlightShown());
}

} // namespace
} // namespace brisal::test
