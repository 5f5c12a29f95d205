// The pointer walk: the cursor's look over reachable, part-reachable and unwalkable places, a click
// that walks, a click beyond the wall that walks as far as it can, a refused click, and the clicks
// that must not walk (over a HUD button, at the end of a camera drag).

#include "tests/characters/movement/MovementFixture.h"

#include "engine/core/LifeCycle.h"
#include "engine/input/Cursor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace brisal::test {
namespace {

using engine::Vector3;
using Look = CursorManager::cursorStates;

// Adds the two click effects to the movement fixture and drives it through simulated mouse input,
// so each test covers the path from a screen position to the hub's state, the agent's path and the
// cursor.
class PointerWalkTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        positive_ = engine::GameObject::Create("PositiveFX")->AddComponent<engine::ParticleSystem>();
        negative_ = engine::GameObject::Create("NegativeFX")->AddComponent<engine::ParticleSystem>();
        // Both effects are stopped before the hub gets them, so a later isPlaying() can only come
        // from a click.
        positive_->Stop();
        negative_->Stop();
        hub_->PositiveMovementEffect = positive_;
        hub_->NegativeMovementEffect = negative_;
    }
    void PointAt(Vector3 world) {
        // The world point serves only to find a screen position; what the pointer then hits is up
        // to the scene under that pixel.
        Input().SetMousePosition(ScreenOf(world));
        // At 60 frames a second, 8 frames are about 0.13 s.
        Frames(8); // past the 0.1 s preview
    }
    // Lets the pointer rest on the point first, then presses and releases in separate frames, so
    // the press and the release are each seen by a frame of their own.
    void Click(Vector3 world) {
        PointAt(world);
        Input().PressMouseButton(0);
        Frames(1);
        Input().ReleaseMouseButton(0);
        Frames(1);
    }

    engine::ParticleSystem* positive_ = nullptr;
    engine::ParticleSystem* negative_ = nullptr;
};

TEST_F(PointerWalkTest, CursorShowsWhetherAClickWalksAllPartOrNoneOfTheWay) {
    struct Case {
        const char* what;
        Vector3 point;
        Look look;
    };
    const Case cases[] = {
        {"reachable ground", {0, 0, 0}, Look::walk},
        {"ground beyond the wall", {12, 0, 0}, Look::walkReduced},
        {"off the ground", {0, 10, 59}, Look::walkRestricted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointAt(c.point);
        EXPECT_EQ(cursor_->_cursor, c.look);
    }
    // The loop leaves the pointer on its last case, the restricted one, so these two checks depend
    // on the order of the table.
    EXPECT_EQ(engine::Cursor::texture(), cursor_->WalkRestricted);
    EXPECT_EQ(engine::Cursor::hotspot(), cursor_->cursorOffset);

    // The pointer stays where it was: the change of scheme alone must replace the look within one
    // frame, and the hotspot goes back to the corner.
    hub_->CurrentControlScheme = E_ControlScheme::Keyboard;
    Frames(1);
    EXPECT_EQ(cursor_->_cursor, Look::mouseDisabled);
    EXPECT_EQ(engine::Cursor::texture(), cursor_->MouseDisabled);
    EXPECT_EQ(engine::Cursor::hotspot(), engine::Vector2(0, 0));
}

TEST_F(PointerWalkTest, LockedInACinematicEveryLookIsTheDisabledOne) {
    hub_->CurrentCharacterState = E_CharacterStates::LockedCinematic;
    // The requested look is still recorded in _cursor while the texture shown is the disabled one,
    // so the two are checked apart.
    cursor_->SetCursor(Look::mouseUI);
    EXPECT_EQ(cursor_->_cursor, Look::mouseUI);
    EXPECT_EQ(engine::Cursor::texture(), cursor_->MouseDisabled);
    const int sets = engine::Cursor::setCount();
    cursor_->SetCursor(Look::mouseUI); // the look already shown: nothing
    EXPECT_EQ(engine::Cursor::setCount(), sets);
}

TEST_F(PointerWalkTest, AClickOnTheGroundWalksThereWithoutATurn) {
    // Reduze starts at (-10, 0, -10), so this is 6 units along x, short enough to be walked.
    Click({-4, 0, -10});
    EXPECT_EQ(State(), E_CharacterStates::Moving);
    // A pointer walk asks for no heading on arrival, unlike a scripted one, so no final turn may
    // be pending.
    EXPECT_FALSE(movement_->overrideRotation);
    EXPECT_FALSE(movement_->isRunning); // 6 away
    EXPECT_NEAR(glm::distance(positive_->transform()->position(), Vector3(-4, 0, -10)), 0.0f, 0.2f);
    EXPECT_TRUE(positive_->isPlaying());
    ASSERT_TRUE(Arrive());
    Frames(2);
    EXPECT_NEAR(Position().x, -4.0f, 0.2f);
    EXPECT_EQ(State(), E_CharacterStates::Idle);

    Click({-4, 0, 8}); // 18 away: run
    EXPECT_TRUE(movement_->isRunning);
}

TEST_F(PointerWalkTest, AClickBeyondTheWallWalksAsFarAsTheWall) {
    // The point lies at x 12, but the path ends at the wall; the bounds of 3 and 5 below accept a
    // stop close to it and rule out both an early halt and a way through.
    Click({12, 0, -10});
    EXPECT_EQ(State(), E_CharacterStates::Moving);
    ASSERT_TRUE(Arrive());
    EXPECT_GT(Position().x, 3.0f);
    EXPECT_LT(Position().x, 5.0f);
}

TEST_F(PointerWalkTest, AClickOnNothingWalkablePlaysTheRefusal) {
    Click({0, 10, 59});
    EXPECT_TRUE(negative_->isPlaying());
    // The effect stands at about z 59.5 although 59 was aimed at, because it is placed where the
    // pointer lands and not at the point used to aim.
    EXPECT_NEAR(negative_->transform()->position().z, 59.5f, 0.1f);
    EXPECT_FALSE(positive_->isPlaying());
    // Ten more frames give a wrongly started walk time to show as a path or as a shift from the
    // starting place.
    Frames(10);
    EXPECT_FALSE(agent_->hasPath());
    EXPECT_NEAR(glm::distance(Position(), Vector3(-10, 0, -10)), 0.0f, 0.2f);
}

// Each case sets a single obstacle and resets the other two, so no case leans on the one before.
TEST_F(PointerWalkTest, ClicksOverAHudButtonOrEndingACameraDragDoNotWalk) {
    struct Case {
        const char* what;
        bool hover;
        bool drag;
        E_CharacterStates state;
    };
    const Case cases[] = {
        {"over a HUD button", true, false, E_CharacterStates::Idle},
        {"at the end of a camera drag", false, true, E_CharacterStates::Idle},
        {"while an ability runs", false, false, E_CharacterStates::UsingAbility},
    };
    ui_->SetEnabled(false); // the hover flag is set by hand here, not by a button under the pointer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->onMouseHover = c.hover;
        camera_->LookingAround = c.drag;
        hub_->CurrentCharacterState = c.state;
        // The same click walks when nothing stands in its way, as the ground click test shows, so
        // a missing path here is due to the obstacle alone.
        Click({-4, 0, -10});
        EXPECT_FALSE(agent_->hasPath());
        EXPECT_FALSE(positive_->isPlaying());
        // The state must come out as it went in; a running ability must not be turned into Moving
        // or Idle.
        EXPECT_EQ(State(), c.state);
    }
}

TEST_F(PointerWalkTest, AClickOnAnInterfacePanelDoesNotWalk) {
    // Starts from a walk look over open ground, so the disabled look checked at the end has to
    // come from the panel.
    PointAt({-4, 0, -10});
    // A panel over the whole screen, as the pause menu's page lies over the world.
    const auto panel = nlohmann::json::parse(R"([{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [{"name": "Panel", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]}])");
    for (engine::GameObject* built :
         engine::SceneLoader::BuildScene(panel, "panel.json", engine::SceneManager::GetActiveScene()))
        Eng().Life().Activate(built);
    // Without the panel this point plays the refusal, so a silent negative effect shows that the
    // click never reached the movement at all.
    Click({0, 10, 59});
    EXPECT_FALSE(agent_->hasPath());
    EXPECT_FALSE(negative_->isPlaying());
    EXPECT_EQ(cursor_->_cursor, Look::mouseDisabled); // the HUD's look over a panel, not a walk look
}

TEST_F(PointerWalkTest, UnderTheKeyboardTheCursorIsDisabledExceptOverAButton) {
    hub_->CurrentControlScheme = E_ControlScheme::Keyboard;
    PointAt({-4, 0, -10});
    EXPECT_EQ(cursor_->_cursor, Look::mouseDisabled);
    // A button over the whole screen: the HUD shows its look, and the movement leaves it.
    const auto button = nlohmann::json::parse(R"([{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [{"name": "Button", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"},
        {"type": "Button"}]}]}])");
    // The roots are kept because the test later removes the button again to see the look return.
    const std::vector<engine::GameObject*> built =
        engine::SceneLoader::BuildScene(button, "button.json", engine::SceneManager::GetActiveScene());
    for (engine::GameObject* object : built)
        Eng().Life().Activate(object);
    Frames(3);
    EXPECT_EQ(cursor_->_cursor, Look::mouseUI);
    // Both the HUD and the movement can set the cursor; an unchanged count over three frames
    // proves that neither overwrites the other, which the final look alone would not show.
    const int sets = engine::Cursor::setCount();
    Frames(3);
    EXPECT_EQ(engine::Cursor::setCount(), sets) << "the look does not flicker between the two";
    for (engine::GameObject* object : built)
        engine::Destroy(object);
    Frames(2);
    EXPECT_EQ(cursor_->_cursor, Look::mouseDisabled) << "off the button, back to the keyboard's look";
}

TEST_F(PointerWalkTest, UnderTheOtherSchemesTheClickDoesNothing) {
    for (E_ControlScheme scheme : {E_ControlScheme::Keyboard, E_ControlScheme::Controller}) {
        hub_->CurrentControlScheme = scheme;
        // The mouse input is still delivered in full, so it is the scheme that must keep it from
        // becoming a path.
        Click({-4, 0, -10});
        EXPECT_FALSE(agent_->hasPath());
    }
}

} // namespace
} // namespace brisal::test
