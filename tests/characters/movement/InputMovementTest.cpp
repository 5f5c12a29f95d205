// Keyboard and stick movement: directions, speeds, running, the dead zone, and every gate that
// keeps the input from moving Reduze.

#include "tests/characters/movement/MovementFixture.h"

#include <cmath>
#include <functional>

namespace brisal::test {
namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// Holds keys or a stick through the input module, lets frames pass and derives Reduze's speed from
// the distance he covered. The expected speeds depend on the fixture's camera, whose downward tilt
// shortens movement along the view but not sideways. Input stays held until it is released, so the
// tables release it and settle for two frames before the next row. The gate test also restores the
// shared manager state at the start of each row.
class InputMovementTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        reduze_->transform()->SetPosition({-10, 0, -10});
        Frames(1);
    }
    // Reduze's horizontal velocity over `frames` frames of the input already held.
    Vector3 Velocity(int frames = 30) {
        Frames(5); // the input and the turn settle
        const Vector3 from = Position();
        Frames(frames);
        Vector3 moved = Position() - from;
        // Height is dropped so that only travel along the ground counts as speed.
        moved.y = 0;
        // The latest frame's length stands for all of them, so this needs a constant time step.
        // With frames of 1/60 s, 2 units over 30 frames give 2 / 0.5 = 4 units a second.
        return moved / (static_cast<float>(frames) * engine::Time::deltaTime());
    }
    void Hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys)
            Input().PressKey(key);
    }
    void Release(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys)
            Input().ReleaseKey(key);
    }
    // The part of the camera's forward that lies on the ground: what W walks along.
    float ForwardShare() const {
        // The fixture's camera at (0, 18, -28) looks at the origin, so its forward is (0, -18, 28)
        // / 33.29 and the share is 28 / 33.29, about 0.84.
        Vector3 f = engine::Camera::main()->transform()->forward();
        return std::sqrt(f.x * f.x + f.z * f.z);
    }
};

TEST_F(InputMovementTest, KeysWalkAlongTheCameraAndLeftShiftRuns) {
    hub_->CurrentControlScheme = E_ControlScheme::Keyboard;
    struct Case {
        const char* what;
        std::initializer_list<KeyCode> keys;
        Vector3 direction; // on the ground, relative to the view
        float speed;
        bool runs;
    };
    const float forward = ForwardShare();
    // Forward and back are scaled by the share, 4 * 0.84 = 3.36, while sideways keeps the full 4
    // because the camera's right is level. For opposite keys, the rows pin which one wins: S over
    // W and D over A.
    const Case cases[] = {
        {"W", {KeyCode::W}, {0, 0, 1}, 4.0f * forward, false},
        {"Up Arrow", {KeyCode::UpArrow}, {0, 0, 1}, 4.0f * forward, false},
        {"W and S walk back", {KeyCode::W, KeyCode::S}, {0, 0, -1}, 4.0f * forward, false},
        {"A and D walk right", {KeyCode::A, KeyCode::D}, {1, 0, 0}, 4.0f, false},
        {"Left Arrow", {KeyCode::LeftArrow}, {-1, 0, 0}, 4.0f, false},
        {"D with Left Shift", {KeyCode::D, KeyCode::LeftShift}, {1, 0, 0}, 8.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each row from the same spot keeps the walks from adding up and reaching the
        // wall at x = 5.
        movement_->OnTeleport({-10, 0, -10});
        Frames(2);
        Hold(c.keys);
        const Vector3 v = Velocity();
        EXPECT_NEAR(glm::length(v), c.speed, 0.15f);
        // The directions in the table can be compared with world axes only because the camera
        // looks along +z without any yaw.
        EXPECT_GT(glm::dot(glm::normalize(v), c.direction), 0.99f);
        EXPECT_EQ(movement_->isRunning, c.runs);
        EXPECT_EQ(State(), E_CharacterStates::Moving);
        Release(c.keys);
        Frames(2);
        EXPECT_EQ(State(), E_CharacterStates::Idle);
    }
}

TEST_F(InputMovementTest, StickHasADeadZoneScalesBeyondItAndRunsPastHalf) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    struct Case {
        Vector2 stick;
        float speed;
        bool runs;
    };
    // 0.24 lies just inside the 0.25 dead zone. 0.625 is exactly half after scaling and does not
    // run yet, so that row pins the edge of the running rule.
    const Case cases[] = {
        {{0.24f, 0}, 0.0f, false},
        {{0.625f, 0}, 4.0f, false}, // (0.625 - 0.25) / 0.75 = 0.5 of 8
        {{1.0f, 0}, 8.0f, true},
        {{0, -0.9f}, 8.0f * (0.65f / 0.75f), true},
    };
    for (const Case& c : cases) {
        // One axis is zero in each row, so the sum is simply the deflection that failed.
        SCOPED_TRACE(c.stick.x + c.stick.y);
        movement_->OnTeleport({-10, 0, -10});
        Frames(2);
        Input().SetStick(true, c.stick);
        // A sideways push keeps its full speed, while a push along the view is shortened by the
        // camera's tilt: for -0.9 that is 8 * 0.867 * 0.84, about 5.8.
        const float share = c.stick.x != 0.0f ? 1.0f : ForwardShare();
        EXPECT_NEAR(glm::length(Velocity()), c.speed * share, 0.15f);
        EXPECT_EQ(movement_->isRunning, c.runs);
        Input().SetStick(true, {0, 0});
        Frames(2);
    }
}

TEST_F(InputMovementTest, InputIsIgnoredWhileSomethingElseHasReduze) {
    struct Case {
        const char* what;
        E_ControlScheme scheme;
        // Runs after the row's reset and closes a single gate.
        std::function<void()> gate;
        E_CharacterStates state;
        bool stopsRunning = false; // the wheel also takes the run away; a capture only the steps
    };
    const Case cases[] = {
        {"captured (keys)", E_ControlScheme::Keyboard, [&] { hub_->IsCaptured = true; }, E_CharacterStates::Idle},
        {"captured (stick)", E_ControlScheme::Controller, [&] { hub_->IsCaptured = true; }, E_CharacterStates::Idle},
        {"radial menu open", E_ControlScheme::Controller,
         [&] { ui_->CurrentRadialMenuState = E_RadialMenuState::opened; }, E_CharacterStates::Idle, true},
        {"radial menu closing", E_ControlScheme::Controller,
         [&] { ui_->CurrentRadialMenuState = E_RadialMenuState::closing; }, E_CharacterStates::Idle, true},
        {"fixed camera shot", E_ControlScheme::Keyboard,
         [&] { hub_->CurrentCameraState = E_CameraStates::FixedCinematicPositionFade; }, E_CharacterStates::Idle},
        {"using an ability", E_ControlScheme::Keyboard,
         [&] { hub_->CurrentCharacterState = E_CharacterStates::UsingAbility; }, E_CharacterStates::UsingAbility},
        {"in a menu", E_ControlScheme::Keyboard, [&] { game_->CurrentGameState = GameState::IsMainMenu; },
         E_CharacterStates::Idle},
    };
    hud_->SetEnabled(false); // the wheels' state is set by hand here, with no trigger held
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every gate is opened again before the row closes its own. Without this the capture from
        // the first rows would go on blocking input and the later rows would pass for the wrong
        // reason.
        hub_->IsCaptured = false;
        ui_->CurrentRadialMenuState = E_RadialMenuState::closed;
        hub_->CurrentCameraState = E_CameraStates::Reduze;
        hub_->CurrentCharacterState = E_CharacterStates::Idle;
        game_->CurrentGameState = GameState::IsGame;
        hub_->CurrentControlScheme = c.scheme;
        c.gate();
        // Keys and stick are both pushed whatever the scheme, so a row fails if either device gets
        // through its gate.
        Hold({KeyCode::D, KeyCode::LeftShift});
        Input().SetStick(true, {1, 0});
        EXPECT_NEAR(glm::length(Velocity()), 0.0f, 1e-3f);
        EXPECT_EQ(State(), c.state);
        if (c.stopsRunning) {
            EXPECT_FALSE(movement_->isRunning);
        }
        Release({KeyCode::D, KeyCode::LeftShift});
        Input().SetStick(true, {0, 0});
        Frames(2);
    }
}

TEST_F(InputMovementTest, DamagedHeadInTheMeadowsHalvesInputAndNeverRuns) {
    engine::GameObject* head = Child(anchors_->Root, "Head_ElephantDamaged");
    // The object is given nothing here but its name and place, so renaming it could stop the
    // damaged-head rule from applying.
    creature_->head = head;
    hub_->CurrentControlScheme = E_ControlScheme::Keyboard;
    Hold({KeyCode::D});
    EXPECT_NEAR(glm::length(Velocity()), 2.0f, 0.15f);
    Hold({KeyCode::LeftShift});
    // Left Shift lifts the halved walk from 2 to 3, not to half of the running speed, which would
    // be 4.
    EXPECT_NEAR(glm::length(Velocity()), 3.0f, 0.15f);
    EXPECT_FALSE(movement_->isRunning);

    game_->CurrentProgressionState = ProgressionState::Beach; // the rule is the Meadows' only
    // D and Left Shift are still held from above, so the change of progression alone takes the
    // speed from 3 to 8 and lets him run.
    EXPECT_NEAR(glm::length(Velocity()), 8.0f, 0.15f);
    EXPECT_TRUE(movement_->isRunning);
}

TEST_F(InputMovementTest, KeysDuringAnAbilityWalkNeitherMoveReduzeNorHoldUpTheTurn) {
    hub_->CurrentControlScheme = E_ControlScheme::Keyboard;
    movement_->SetGroundDestination({-10, 0, -8}, engine::QuaternionMath::Euler(0, 90, 0), false);
    // The ability state is set once the walk has its destination, so D is pressed against a walk
    // that is already under way.
    hub_->CurrentCharacterState = E_CharacterStates::UsingAbility;
    Hold({KeyCode::D});
    ASSERT_TRUE(Arrive());
    // Arrival only means that the agent has stopped; these frames leave time for the closing turn
    // to 90 degrees.
    Frames(45);
    // D would push him along +x, so an unchanged x shows that the key had no effect on the walk.
    EXPECT_NEAR(Position().x, -10.0f, 0.05f);
    EXPECT_FALSE(movement_->overrideRotation);
    EXPECT_NEAR(reduze_->transform()->eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(InputMovementTest, FlyingDoublesTheInputSpeed) {
    hub_->CurrentControlScheme = E_ControlScheme::Keyboard;
    movement_->StartFlying();
    Hold({KeyCode::D});
    // D alone walks at 4, so 8 comes from flying and not from a run, as Left Shift is not held.
    EXPECT_NEAR(glm::length(Velocity()), 8.0f, 0.15f);
    EXPECT_EQ(LimbID(creature_->legs), 4);
}

} // namespace
} // namespace brisal::test
