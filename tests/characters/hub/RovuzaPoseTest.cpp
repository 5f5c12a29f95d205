// Rovuza's pose by its state: pointing with the mouse and the controller, the big light's turn
// down, the scan's aim, the idle look, the look-at in a cinematic lock; its flight to a machine's
// spot and its pose there, which holds when no machine of that kind is current; and the
// machine entries' and exits' light, busy state and carried item.

#include "characters/look/ReduzeLookAtController.h"
#include "creature/blueprint/BluePrintMachineController.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/magnet/MagnetMachineController.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"
#include "tests/characters/hub/RovuzaFixture.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>

namespace brisal::test {
namespace {

using engine::QuaternionMath;
using engine::Vector3;

// Adds the mark that pointing moves over the ground. Tests compare three things: the mark's
// position, the rotator's facing and the hub's rotation target, which the rotator approaches over
// several frames.
class RovuzaPoseTest : public RovuzaTest {
protected:
    void SetUp() override {
        RovuzaTest::SetUp();
        anchors_->LookatMouse = engine::GameObject::Create("LookatMouse");
        mark_ = anchors_->LookatMouse->transform();
        // Parked far below the ground, so a mark that pointing never moved can be told from one
        // placed on the ground at height 0.
        mark_->SetPosition({0, -100, 0});
    }
    // Taken from the rotator, since the body's own rotation does not show where the light points.
    Vector3 Facing() const { return rotator_->transform()->forward(); }
    // Only the expected vector is normalized, so callers may pass a plain difference of positions
    // while actual must already have length one. For unit vectors the distance stands for an
    // angle: the default 0.05 allows about 3 degrees and 0.01 about 0.6.
    static void ExpectDirection(const Vector3& actual, const Vector3& expected, float tolerance = 0.05f) {
        EXPECT_NEAR(glm::distance(actual, glm::normalize(expected)), 0.0f, tolerance)
            << actual.x << ", " << actual.y << ", " << actual.z;
    }
    /// Holds Rovuza in `state` for `frames` frames (the right button's rule only moves Idle and
    /// LookAtMouse).
    void Hold(E_RovuzaCharacterStates state, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Written again before each frame, so if the hub changes the state during a frame, the
            // next one still begins in the state under test.
            hub_->CurrentRovuzaCharacterState = state;
            Frames(1);
        }
    }

    engine::Transform* mark_ = nullptr;
};

TEST_F(RovuzaPoseTest, EachStateSetsItsTurnRateLightAngleAndBeam) {
    ScanableObject* flower = Target("Flower", {-6, 0, -10});
    // One row for each state, with the values the hub should hold after a second in it. The
    // scanning row's facing is the flower's position minus Rovuza's, which gives (4, -2, 0) before
    // normalizing.
    const struct {
        E_RovuzaCharacterStates state;
        float rate;
        float lightAngle;
        bool beam;
        Vector3 facing; // zero: not checked
    } cases[] = {
        {E_RovuzaCharacterStates::BigLight, 4, 160, false, {0, -1, 0}},
        {E_RovuzaCharacterStates::Scanning, 8, 10, true, Vector3(-6, 0, -10) - Vector3(-10, 2, -10)},
        {E_RovuzaCharacterStates::LockedCinematic, 1, 10, false, {}},
        {E_RovuzaCharacterStates::InKnittingMachine, 4, 10, false, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.state));
        // All rows run on one hub and one rig. Without setting back the rotation, the target, the
        // big light's progress and the spot angle, a row could pass on what the row before it left
        // behind.
        rotator_->transform()->SetRotation(QuaternionMath::Identity());
        hub_->scanableObject = flower;
        hub_->bigLightTime = 0;
        hub_->bigLightQuat = QuaternionMath::Identity();
        spot_->spotAngle = 10;
        Hold(c.state, 60);
        EXPECT_EQ(hub_->rotationSpeed, c.rate);
        EXPECT_EQ(hub_->rovuzaLightAngle, c.lightAngle);
        EXPECT_EQ(beam_->emission.enabled, c.beam);
        // Only the big light's row, with its goal of 160, gets here. The spot starts at 10 and
        // widens gradually, so after one second it has to be past 100 but need not have reached
        // 160.
        if (c.lightAngle > 10) {
            EXPECT_GT(spot_->spotAngle, 100.0f) << "the spot widens at rate 2";
        }
        if (c.facing != Vector3(0.0f))
            ExpectDirection(Facing(), c.facing);
    }
}

TEST_F(RovuzaPoseTest, TheBigLightTurnsStraightDownWithinAQuarterSecond) {
    // Starts level, at a right angle to straight down, so the dot product with down begins at 0
    // and rises to 1 as the turn completes.
    rotator_->transform()->SetRotation(QuaternionMath::Euler(0, 90, 0));
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::BigLight);
    Frames(8);
    // After 8 frames, about 0.13 s, Rovuza must be within 60 degrees of straight down but still
    // more than about 2.5 degrees away. This rules out both a late start and an instant snap.
    // After 16 frames, about 0.27 s, the turn must be finished.
    EXPECT_GT(glm::dot(Facing(), Vector3(0, -1, 0)), 0.5f);
    EXPECT_LT(glm::dot(Facing(), Vector3(0, -1, 0)), 0.999f) << "still turning";
    Frames(8);
    ExpectDirection(Facing(), {0, -1, 0}, 0.01f);
}

TEST_F(RovuzaPoseTest, TheMousePointsRovuzaAndTheMarkAtTheGroundAndTheSkyChangesNothing) {
    const Vector3 spot{-4, 0, -6};
    Input().SetMousePosition(ScreenOf(spot));
    // The mark and the facing are compared only after two seconds, since the rotator needs time to
    // settle on the point.
    Frames(120);
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::LookAtMouse);
    EXPECT_NEAR(glm::distance(mark_->position(), spot), 0.0f, 0.05f);
    // The direction runs from the rotator's own world position, the point Rovuza turns about.
    ExpectDirection(Facing(), spot - rotator_->transform()->position());

    // Over the sky box (no layer of the pointing), nothing moves.
    const Vector3 facing = Facing();
    // The facing was recorded just before this, so the check below catches any drift during the
    // half second over the sky and not only a large turn.
    Input().SetMousePosition(ScreenOf({0, 20, 60}));
    Frames(30);
    EXPECT_NEAR(glm::distance(mark_->position(), spot), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(Facing(), facing), 0.0f, 1e-4f);

    // Holding the right button: the idle look, whose glances never pitch up past 20 degrees.
    Input().PressMouseButton(1);
    int glances = 0;
    // Glances are counted on the hub's target rotation, which changes in steps. The rotator
    // follows smoothly and would seem to change on nearly every frame.
    engine::Quaternion last = hub_->newRotation;
    for (int i = 0; i < 3000; ++i) {
        Frames(1);
        // Compares with the dot product of last with itself instead of with 1, because rounding
        // can leave a unit quaternion's square slightly off 1. With an unchanged target both sides
        // are computed from equal numbers and match exactly.
        if (QuaternionMath::Dot(last, hub_->newRotation) != QuaternionMath::Dot(last, last)) {
            ++glances;
            last = hub_->newRotation;
            const Vector3 angles = QuaternionMath::EulerAngles(last);
            EXPECT_LE(angles.x, 20.01f);
            EXPECT_NEAR(angles.z, 0.0f, 0.01f);
        }
    }
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::Idle);
    EXPECT_EQ(hub_->rotationSpeed, 1.0f);
    // At one glance in 150 frames, 3000 frames give about 20. The bounds accept 9 to 44, which
    // leaves room for chance but still catches a look that hardly moves or moves far too often.
    EXPECT_GT(glances, 8) << "about one glance in 150 frames";
    EXPECT_LT(glances, 45);
    // Releasing the button has to bring pointing back within a single frame, with no further mouse
    // movement.
    Input().ReleaseMouseButton(1);
    Frames(1);
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::LookAtMouse);
}

TEST_F(RovuzaPoseTest, TheControllerTurnsRovuzaWithTheCameraEvenWhenTheViewCentreHitsNothing) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    // An empty mask lets the view's ray hit no layer. Rovuza must still turn with the camera,
    // while the mark keeps exactly the place SetUp gave it.
    hub_->RovuzaLayerMask = 0;
    Frames(120);
    ExpectDirection(Facing(), engine::Camera::main()->transform()->forward());
    EXPECT_EQ(mark_->position(), Vector3(0, -100, 0));

    // With the ground's layer bit set, one frame is enough, because the mark is placed at once and
    // does not glide there. Only its height is checked, as the ground lies at 0.
    hub_->RovuzaLayerMask = 1 << kGroundLayer;
    Frames(1);
    EXPECT_NEAR(mark_->position().y, 0.0f, 0.01f) << "the view's centre on the ground";
}

TEST_F(RovuzaPoseTest, OutsidePlayRovuzaLooksAroundIdlyWhateverItsState) {
    // In play the big light gives a turn rate of 4 and a light angle of 160. Here the same state
    // must give the idle values 1 and 10, so the game state has to outrank Rovuza's own.
    game_->CurrentGameState = GameState::IsMainMenu;
    Hold(E_RovuzaCharacterStates::BigLight, 30);
    EXPECT_EQ(hub_->rotationSpeed, 1.0f);
    EXPECT_EQ(hub_->rovuzaLightAngle, 10.0f);
}

TEST_F(RovuzaPoseTest, InACinematicLockRovuzaLooksAtWhatReduzeLooksAt) {
    auto* look = reduze_->AddComponent<ReduzeLookAtController>();
    // The component is switched off because the test needs only its CurrentLookAtObject, which is
    // set by hand below.
    look->SetEnabled(false);
    engine::GameObject* bird = engine::GameObject::Create("Bird");
    // The bird shares Rovuza's x and height and stands ten units further along z, so the expected
    // direction is exactly (0, 0, 1).
    bird->transform()->SetPosition({-10, 2, 0});
    look->CurrentLookAtObject = bird;
    // The lock turns at rate 1, the slowest in the table of states, so it gets five seconds to
    // settle.
    Hold(E_RovuzaCharacterStates::LockedCinematic, 300);
    ExpectDirection(Facing(), {0, 0, 1});
    // The target rotation does not lag behind as the rotator can, so it is held to a much tighter
    // tolerance.
    ExpectDirection(hub_->newRotation * Vector3(0, 0, 1), {0, 0, 1}, 1e-3f);
}

// Adds machines whose RovuzaEnterObject marks give both a place and a heading. Position is checked
// on the body and facing on the rotator, because a machine state drives the two separately.
class MachinePoseTest : public RovuzaPoseTest {
protected:
    template <class Machine>
    Machine* MachineAt(const std::string& name, Vector3 spot, engine::Quaternion heading) {
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* machine = object->AddComponent<Machine>();
        engine::GameObject* mark = Child(object, name + "RovuzaSpot");
        // The spot is set in world space on a child of the machine, so the expected goals can be
        // written as plain world coordinates.
        mark->transform()->SetPosition(spot);
        mark->transform()->SetRotation(heading);
        machine->RovuzaEnterObject = mark;
        return machine;
    }
    Vector3 RovuzaAt() const { return rovuza_->transform()->position(); }
};

TEST_F(MachinePoseTest, RovuzaFliesAboveTheCurrentMachinesSpotAndTakesItsPose) {
    const engine::Quaternion heading = QuaternionMath::Euler(0, 90, 0);
    auto* knitting = MachineAt<KnittingMachineController>("Knitting", {0, 1, 0}, heading);
    auto* blueprint = MachineAt<BluePrintMachineController>("Blueprint", {4, 1, 0}, heading);
    auto* memory = MachineAt<MemoryMachineController>("Memory", {0, 1, 8}, heading);
    auto* moon = MachineAt<MoonMemoryMachineController>("Moon", {-8, 1, 8}, heading);
    auto* magnet = MachineAt<MagnetMachineController>("Magnet", {8, 1, 8}, heading);
    // All five kinds are current at once and each has a spot of its own, so a state that reads the
    // wrong machine flies to a place that fails its row.
    ui_->CurrentKnittingMachine = knitting;
    ui_->CurrentBluePrintMachine = blueprint;
    ui_->CurrentMemoryMachine = memory;
    ui_->CurrentMoonMemoryMachine = moon;
    ui_->CurrentMagnetMachine = magnet;
    // Pitching forward by 90 degrees turns (0, 0, 1) into (0, -1, 0), and the heading's turn about
    // the vertical axis leaves that unchanged. The result is straight down for any such heading.
    const Vector3 down = heading * QuaternionMath::Euler(90, 0, 0) * Vector3(0, 0, 1);
    // While entering, the goal is two units above the mark; once inside, it is the mark itself.
    // The knitting spot (0, 1, 0) therefore gives (0, 3, 0) and then (0, 1, 0).
    const struct {
        E_RovuzaCharacterStates state;
        Vector3 goal;
        Vector3 facing; // zero: not checked
    } cases[] = {
        {E_RovuzaCharacterStates::EnteringKnittingMachine, {0, 3, 0}, {}},
        {E_RovuzaCharacterStates::EnteringBluePrintMachine, {4, 3, 0}, {}},
        {E_RovuzaCharacterStates::EnteringMagnetMachine, {8, 3, 8}, {}},
        {E_RovuzaCharacterStates::EnteringMemoryMachine, {-8, 3, 8}, {}}, // the moon machine first
        {E_RovuzaCharacterStates::InKnittingMachine, {0, 1, 0}, {0, -1, 0}},
        {E_RovuzaCharacterStates::InBluePrintMachine, {4, 1, 0}, down},
        {E_RovuzaCharacterStates::InMagnetMachine, {8, 1, 8}, down},
        {E_RovuzaCharacterStates::InMemoryMachine, {-8, 1, 8}, down},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.state));
        // Each row starts from the same far place and a level facing, so arriving at the goal
        // proves a flight in that state and not a leftover from the row before.
        rovuza_->transform()->SetPosition({-10, 2, -10});
        rotator_->transform()->SetRotation(QuaternionMath::Identity());
        // Ten seconds let a gradual approach come within the 0.01 allowed below.
        Hold(c.state, 600);
        EXPECT_NEAR(glm::distance(RovuzaAt(), c.goal), 0.0f, 0.01f);
        if (c.facing != Vector3(0.0f))
            ExpectDirection(Facing(), c.facing, 0.01f);
    }

    // With the moon machine gone, the same state must fall back to the memory machine's spot at
    // (0, 1, 8) instead of holding the old place.
    ui_->CurrentMoonMemoryMachine.Reset();
    rovuza_->transform()->SetPosition({-10, 2, -10});
    Hold(E_RovuzaCharacterStates::InMemoryMachine, 600);
    EXPECT_NEAR(glm::distance(RovuzaAt(), Vector3(0, 1, 8)), 0.0f, 0.01f) << "the memory machine without a moon";
}

TEST_F(MachinePoseTest, AMachineStateWithoutAMachineOfThatKindKeepsThePose) {
    // A memory machine is current on purpose: states of the other kinds must not borrow its spot.
    // The two memory states are left out of the list because they would find a machine.
    ui_->CurrentMemoryMachine = MachineAt<MemoryMachineController>("Memory", {0, 1, 8}, QuaternionMath::Identity());
    for (E_RovuzaCharacterStates state :
         {E_RovuzaCharacterStates::EnteringKnittingMachine, E_RovuzaCharacterStates::EnteringBluePrintMachine,
          E_RovuzaCharacterStates::EnteringMagnetMachine, E_RovuzaCharacterStates::InBluePrintMachine,
          E_RovuzaCharacterStates::InMagnetMachine, E_RovuzaCharacterStates::InKnittingMachine}) {
        SCOPED_TRACE(engine::EnumName(state));
        rovuza_->transform()->SetPosition({-10, 2, -10});
        const engine::Quaternion facing = QuaternionMath::Euler(0, 45, 0);
        rotator_->transform()->SetRotation(facing);
        Hold(state, 30);
        // Compared exactly, since without a machine of its kind the state must not move Rovuza at
        // all, not even by a small step.
        EXPECT_EQ(RovuzaAt(), Vector3(-10, 2, -10));
        // The knitting state is the exception: it turns down without needing a machine. From a
        // level facing, half a second must bring it within 60 degrees of straight down, while the
        // position still holds.
        if (state != E_RovuzaCharacterStates::InKnittingMachine) {
            EXPECT_NEAR(QuaternionMath::Angle(rotator_->transform()->rotation(), facing), 0.0f, 0.01f);
        } else {
            EXPECT_GT(glm::dot(Facing(), Vector3(0, -1, 0)), 0.5f) << "a knitting cinematic still looks down";
        }
    }
}

TEST_F(MachinePoseTest, EnteringAMachineShowsTheBigLightLookMakesReduzeBusyAndLetsTheCarriedItemGo) {
    engine::GameObject* carried = engine::GameObject::Create("WoolRedCopy");
    hub_->CurrentPickedUpObject = carried;
    hud_->PickUpImage = engine::GameObject::Create("PickUpImage")->AddComponent<engine::Image>();
    // Pairs each entry with its exit, so one body checks the whole round trip. The animation
    // column is what the legs should play after entering: 9 at the knitting machine and 0 at the
    // others.
    const struct {
        const char* name;
        std::function<void(CharactersManager&)> enter;
        std::function<void(CharactersManager&)> exit;
        E_RovuzaCharacterStates state;
        int animation;
    } cases[] = {
        {"knitting", &CharactersManager::OnEnteredKnittingMachine, &CharactersManager::OnExitKnittingMachine,
         E_RovuzaCharacterStates::InKnittingMachine, 9},
        {"blueprint", &CharactersManager::OnEnteredBluePrintMachine, &CharactersManager::OnExitBluePrintMachine,
         E_RovuzaCharacterStates::InBluePrintMachine, 0},
        {"memory", &CharactersManager::OnEnteredMemoryMachine, &CharactersManager::OnExitMemoryMachine,
         E_RovuzaCharacterStates::InMemoryMachine, 0},
        {"magnet", &CharactersManager::OnEnteredMagnetMachine, &CharactersManager::OnExitMagnetMachine,
         E_RovuzaCharacterStates::InMagnetMachine, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each row, because the knitting entry shrinks the icon to zero and the rows
        // after it expect to find it at full size.
        hud_->PickUpImage->transform()->SetLocalScale({1, 1, 1});
        // Starts from animation 5, which no row expects, and then clears the busy flag. The entry
        // itself must set both for the checks below to pass.
        movement_->OnBusyAnimating(5);
        movement_->busyAnimating = false;
        c.enter(*hub_);
        EXPECT_EQ(RovuzaState(), c.state);
        EXPECT_TRUE(rig_->BiglightParticles->activeSelf());
        EXPECT_FALSE(spot_->enabled());
        EXPECT_TRUE(animator_->GetBool("BigLight"));
        EXPECT_TRUE(movement_->busyAnimating);
        EXPECT_EQ(LimbID(creature_->legs), c.animation);
        const bool knitting = c.animation == 9;
        EXPECT_EQ(hud_->PickUpImage->transform()->localScale(), knitting ? Vector3(0) : Vector3(1))
            << "only the knitting machine clears the carried item's icon";
        if (knitting) {
            EXPECT_FALSE(hub_->CurrentPickedUpObject);
            // A fresh Ref to the raw pointer tests whether the object still lives, separately from
            // the hub's reference, which must be empty by now.
            EXPECT_TRUE(engine::Ref<engine::GameObject>(carried)) << "forgotten, not destroyed";
        }
        Frames(1);

        c.exit(*hub_);
        EXPECT_EQ(RovuzaState(), E_RovuzaCharacterStates::Idle);
        EXPECT_FALSE(rig_->BiglightParticles->activeSelf());
        EXPECT_TRUE(spot_->enabled());
        EXPECT_FALSE(animator_->GetBool("BigLight"));
        EXPECT_FALSE(movement_->busyAnimating);
        // Hands the item back to the hub, since the knitting entry dropped it, so the next row
        // also begins with something carried.
        hub_->CurrentPickedUpObject = carried;
    }
}

} // namespace
} // namespace brisal::test
