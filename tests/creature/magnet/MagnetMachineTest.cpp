// The magnet machine's puzzle: the stinger's limits and glide, flips on every frame of a press and
// one flip per press in the end, completion on the 0.2 s count at exactly 24 fixed switches, power,
// the saved completion at load, the "FirstTimeEver" announcement, and scenes with too few arms or
// a magnet the moon does not have.

#include "tests/creature/magnet/MagnetMachineFixture.h"

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <string>

namespace brisal::test {

ENGINE_REGISTER_COMPONENT(FirstTimeProbe)

namespace {

class Powered : public MagnetMachineTest {
protected:
    void SetUp() override {
        MagnetMachineTest::SetUp();
        machine_ = BuildMagnetMachine("Machine");
        Frames(1);
        SetSwitches(*machine_, 3);
        machine_->OnIsPowered(true);
        machine_->OnActivate();
    }
    float StingerX() const { return machine_->Stinger->transform()->position().x; }
    MagnetMachine* machine_ = nullptr;
};

TEST_F(Powered, TheStingerStaysOnTheArmsAndWaitsWhileAnArmIsPressed) {
    machine_->OnPressedLeft();
    EXPECT_EQ(machine_->stingerPosition, 0) << "left of arm 0";
    for (int i = 0; i < 10; ++i)
        machine_->OnPressedRight();
    EXPECT_EQ(machine_->stingerPosition, 7) << "right of arm 7";

    machine_->OnPressedCurrent();
    machine_->OnPressedLeft();
    machine_->OnPressedRight();
    EXPECT_EQ(machine_->stingerPosition, 7) << "the pressed arm holds the stinger";
    Seconds(0.25f);
    machine_->OnPressedLeft();
    EXPECT_EQ(machine_->stingerPosition, 6);
}

// A press during a glide is allowed and the glide goes on; a new move starts where the stinger is.
TEST_F(Powered, APressDuringAGlideKeepsTheGlideAndANewMoveStartsWhereTheStingerIs) {
    machine_->OnPressedRight();
    Seconds(0.5f);
    const float halfway = StingerX();
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 3.5f);
    machine_->OnPressedCurrent();
    EXPECT_TRUE(machine_->buttonPressed[1]);
    Seconds(0.25f);
    EXPECT_FALSE(machine_->buttonPressed[1]);
    EXPECT_GT(StingerX(), halfway) << "still gliding";
    machine_->OnPressedRight();
    EXPECT_NEAR(machine_->oldStingerPosition.x, StingerX(), 1e-4f);
    Seconds(1.1f);
    EXPECT_FALSE(machine_->moving);
    EXPECT_NEAR(StingerX(), 8.0f, 1e-4f);
}

// While an arm is held, the switches within its reach flip on every frame (a player sees them
// flicker); when it goes back each stands one flip from where the press found it, whatever the
// number of frames the press lasted (an even count would undo it). A second press within the
// 0.2 s is ignored.
TEST_F(MagnetMachineTest, APressFlipsEachSwitchInReachOnceAtEveryFrameRate) {
    for (double frameRate : {60.0, 45.0, 30.0, 144.0}) {
        SCOPED_TRACE(frameRate);
        engine::EngineConfig config;
        config.frameStep = 1.0 / frameRate;
        MakeEngine(config);
        MagnetMachine* machine = BuildMagnetMachine("Machine");
        Frames(1);
        SetSwitches(*machine, 0);
        machine->OnIsPowered(true);
        machine->OnActivate();
        machine->OnPressedRight();
        machine->OnPressedCurrent();
        machine->OnPressedCurrent();
        Frames(1);
        const int first = machine->bumps[3]->currentPosition;
        Frames(1);
        EXPECT_NE(machine->bumps[3]->currentPosition, first) << "a switch in reach flips on each frame";
        EXPECT_EQ(machine->bumps[0]->currentPosition, 0) << "a switch out of reach stays";
        Frames(static_cast<int>(0.3 * frameRate) + 1);
        for (size_t s = 0; s < machine->bumps.size(); ++s)
            EXPECT_EQ(machine->bumps[s]->currentPosition, s >= 3 && s < 6 ? 1 : 0) << "switch " << s;
        EXPECT_NEAR(machine->Arms[1]->transform()->localPosition().x, 0.0f, 1e-6f) << "the arm is back";
        EXPECT_TRUE(machine->canMove);
    }
}

// The sides each switch draws at creation used to stand as drawn, though an arm flips its three
// switches together: a column drawn half right could never be set, and the machine never completed.
// Whatever the draw, the start is one the arms can undo: the three switches of a column stand alike,
// not all are right, and pressing the arm of each wrong column completes the machine.
TEST_F(MagnetMachineTest, EveryDrawnStartCanBeSolvedByTheArms) {
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        MagnetMachine* machine = BuildMagnetMachine(("Machine" + std::to_string(seed)).c_str());
        Frames(1);
        ASSERT_LT(machine->CountFixed(), MagnetMachine::kSwitchesToFix) << "the draw leaves a puzzle";
        std::vector<bool> wrong;
        for (int arm = 0; arm < MagnetMachine::kArms; ++arm) {
            const bool fixed = machine->bumps[static_cast<size_t>(3 * arm)]->Fixed;
            for (int s = 1; s < 3; ++s)
                ASSERT_EQ(machine->bumps[static_cast<size_t>(3 * arm + s)]->Fixed, fixed) << "column " << arm;
            wrong.push_back(!fixed);
        }
        machine->OnIsPowered(true);
        machine->OnActivate();
        for (int arm = 0; arm < MagnetMachine::kArms; ++arm) {
            if (arm > 0)
                machine->OnPressedRight();
            if (wrong[static_cast<size_t>(arm)])
                machine->OnPressedCurrent();
            Seconds(0.3f);
        }
        Seconds(0.3f);
        EXPECT_TRUE(machine->isComplete);
        EXPECT_EQ(machine->CountFixed(), MagnetMachine::kSwitchesToFix);
    }
}

// Completion is tested only on the tick and needs exactly 24 fixed switches.
TEST_F(MagnetMachineTest, CompletesOnTheTickAtExactlyTwentyFourFixed) {
    struct Case {
        int switches;
        int wrong;
        bool completes;
    };
    const Case cases[] = {{24, 0, true}, {24, 1, false}, {25, 1, true}, {25, 0, false}, {20, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.switches << " switches, " << c.wrong << " wrong");
        const std::string name = "Machine" + std::to_string(&c - cases);
        MagnetMachine* machine = BuildMagnetMachine(name.c_str(), c.switches);
        Frames(1);
        SetSwitches(*machine, c.wrong);
        machine->OnIsPowered(true);
        machine->OnActivate();
        Seconds(0.5f);
        EXPECT_EQ(machine->isComplete, c.completes);
        EXPECT_EQ(Serializer::OnLoadBool(UniqueID::GetUniqueString(machine)), c.completes);
        EXPECT_EQ(static_cast<bool>(moon_->MagnetsActive[0]), c.completes);
        EXPECT_FLOAT_EQ(machine->rotateSpeed, c.completes ? 120.0f : 5.0f * static_cast<float>(machine->CountFixed()));
        engine::DestroyImmediate(machine->gameObject());
        moon_->MagnetsActive.assign(4, false);
    }
}

TEST_F(MagnetMachineTest, AllRightBetweenTicksCompletesOnlyAtTheNextTick) {
    MagnetMachine* machine = BuildMagnetMachine("Machine");
    Frames(1);
    SetSwitches(*machine, 3);
    machine->OnIsPowered(true);
    machine->OnActivate();
    Seconds(0.25f); // just past a tick
    SetSwitches(*machine, 0);
    Frames(2);
    EXPECT_FALSE(machine->isComplete);
    Seconds(0.2f);
    EXPECT_TRUE(machine->isComplete);
    EXPECT_FALSE(machine->MachineActive);
    EXPECT_FALSE(machine->Stinger->activeSelf());
    EXPECT_TRUE(log_.Contains("[MagnetMachine] Complete()"));
}

// Power spins the magnet at 5 per switch plus one; inside the machine the count sets 5 per switch.
TEST_F(MagnetMachineTest, PowerComesOnceAndSetsTheSpin) {
    MagnetMachine* machine = BuildMagnetMachine("Machine");
    Frames(1);
    SetSwitches(*machine, 4);
    machine->OnIsPowered(false);
    EXPECT_FALSE(machine->GotPower);
    EXPECT_FLOAT_EQ(machine->rotateSpeed, 0.0f);
    machine->OnIsPowered(true);
    EXPECT_TRUE(machine->GotPower);
    EXPECT_FLOAT_EQ(machine->rotateSpeed, 5.0f * 21.0f);
    machine->OnIsPowered(false);
    EXPECT_TRUE(machine->GotPower) << "power is not taken back";
    machine->OnActivate();
    EXPECT_TRUE(machine->MachineActive);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(machine->rotateSpeed, 5.0f * 20.0f);
}

// Saved complete: the magnet entry is set at the first frame, before the moon counts its magnets.
TEST_F(MagnetMachineTest, AMachineSavedCompleteSetsItsMagnetBeforeTheMoonChecks) {
    engine::GameObject* magnet = engine::GameObject::Create("Magnet2");
    magnet->transform()->SetPosition({30, 5, -20});
    moon_->Moon = engine::GameObject::Create("MoonBody");
    moon_->MoonLookat = engine::GameObject::Create("MoonLookat");
    moon_->Magnets = {nullptr, nullptr, magnet, nullptr};
    MagnetMachine* machine = BuildMagnetMachine("Machine");
    machine->MagnetID = 2;
    Serializer::OnSave(UniqueID::GetUniqueString(machine), true);
    Frames(1);
    EXPECT_TRUE(machine->isComplete);
    EXPECT_TRUE(static_cast<bool>(moon_->MagnetsActive[2]));
    EXPECT_FLOAT_EQ(machine->rotateSpeed, 120.0f);
    Seconds(1.1f);
    const engine::Vector3 placed = moon_->Moon->transform()->position();
    EXPECT_FLOAT_EQ(placed.x, 30.0f);
    EXPECT_FLOAT_EQ(placed.y, 400.0f);
    EXPECT_FLOAT_EQ(placed.z, -20.0f);
}

TEST_F(MagnetMachineTest, MachineZeroAnnouncesEveryActivation) {
    for (int id : {0, 1}) {
        SCOPED_TRACE(id);
        MagnetMachine* machine = BuildMagnetMachine("Machine");
        machine->MagnetID = id;
        machine->GotPower = true;
        engine::GameObject* scorpion = engine::GameObject::Create("Scorpion");
        scorpion->transform()->SetParent(machine->transform());
        auto* probe = scorpion->AddComponent<FirstTimeProbe>();
        Frames(1);
        for (int visit = 0; visit < 3; ++visit) {
            machine->OnActivate();
            machine->OnPressedCancel();
        }
        EXPECT_EQ(probe->heard, id == 0 ? 3 : 0);
        engine::DestroyImmediate(machine->gameObject());
    }
}

// Too few arms: told at load; the stinger stays on the arms there are. A magnet the moon does not
// have: told, and the machine still completes.
TEST_F(MagnetMachineTest, ScenesWithTooFewArmsOrAnUnknownMagnetAreToldAndStillPlay) {
    MagnetMachine* machine = BuildMagnetMachine("Machine");
    machine->Arms.resize(3);
    machine->MagnetID = 4;
    Frames(1);
    EXPECT_TRUE(log_.Contains("field 'Arms' lists 3 arms, not 8"));
    SetSwitches(*machine, 0);
    machine->bumps[0]->correctPosition = 1;
    machine->bumps[0]->Fixed = false;
    machine->OnIsPowered(true);
    machine->OnActivate();
    for (int i = 0; i < 5; ++i)
        machine->OnPressedRight();
    EXPECT_EQ(machine->stingerPosition, 2);
    machine->OnPressedLeft();
    machine->OnPressedLeft();
    machine->OnPressedCurrent(); // arm 0 flips the wrong switch and its two neighbours
    Seconds(0.1f);
    machine->bumps[1]->OnHit();
    machine->bumps[2]->OnHit();
    Seconds(0.5f);
    EXPECT_TRUE(machine->isComplete);
    EXPECT_TRUE(log_.Contains("field 'MagnetID' is 4, outside the moon's 4 magnets"));
    for (const MagnetFlag& flag : moon_->MagnetsActive)
        EXPECT_FALSE(flag.on);
}

} // namespace
} // namespace brisal::test
