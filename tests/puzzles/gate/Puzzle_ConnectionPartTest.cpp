// The connection part as its levers and gear drop reach it: a lever's ring turns 0.5 s after the
// push, the gear completes the part only with its symbols done, and a completed part is saved and
// shown complete at the next load.

#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "abilities/push/PushForSymbolChange.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Checks how a connection part combines its two halves, the placed gear and the set symbols, into
// completion, a saved flag and power for its machine. Part() builds a bare part whose gear half is
// open, and tests needing rings, levers or a machine wire their own. Fields and saved flags have
// to be in place before the first frame, because the part settles its starting state then. After
// that the tests act only through OnUseLever() and OnPlacedGear() and read the result from flags,
// log and messages.
class Puzzle_ConnectionPartTest : public EngineTest {
protected:
    Puzzle_ConnectionPart* Part(bool symbolsDone) {
        engine::GameObject* object = engine::GameObject::Create("MagnetPower");
        auto* part = object->AddComponent<Puzzle_ConnectionPart>();
        part->GearPlaced = false;
        part->SymbolsCompleted = symbolsDone;
        engine::GameObject* gear = engine::GameObject::Create("Gear");
        gear->transform()->SetParent(object->transform());
        gear->SetActive(false);
        part->MissingGear = gear;
        return part;
    }
    std::string Key(const Puzzle_ConnectionPart* part) const { return UniqueID::GetUniqueString(part); }
};

TEST_F(Puzzle_ConnectionPartTest, ALeversRingTurnsHalfASecondAfterThePushAndASecondLeverMeanwhileIsIgnored) {
    Puzzle_ConnectionPart* part = Part(false);
    Frames(1);
    part->OnUseLever(1);
    // No frame runs between the two calls, so the first turn is still waiting when the second
    // lever is used.
    part->OnUseLever(2); // pending: another ring would leave its steps
    EXPECT_EQ(part->whichSymbol, 1);
    Eng().RunSeconds(0.45);
    // The two waits bracket the delay: nothing has turned at 0.45 s, and one ring has at 0.55 s.
    EXPECT_FALSE(log_.Contains("turns"));
    Eng().RunSeconds(0.1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "'MagnetPower': symbol 1 turns"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "symbol 2 turns"), 0);
}

TEST_F(Puzzle_ConnectionPartTest, TheGearCompletesThePartOnlyWithItsSymbolsDone) {
    for (bool symbolsDone : {false, true}) {
        SCOPED_TRACE(symbolsDone ? "symbols done" : "symbols to do");
        Puzzle_ConnectionPart* part = Part(symbolsDone);
        Frames(1);
        // The gear half is recorded and shown in both passes. Completion and its saved flag follow
        // only where the symbols were already done.
        part->OnPlacedGear();
        EXPECT_TRUE(part->GearPlaced);
        EXPECT_TRUE(part->MissingGear->activeSelf());
        EXPECT_EQ(part->isComplete, symbolsDone);
        EXPECT_EQ(Serializer::OnLoadBool(Key(part)), symbolsDone);
        engine::DestroyImmediate(part->gameObject());
    }
    // The log spans both passes, so this single entry belongs to the second one.
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "'MagnetPower': complete"), 1);
}

TEST_F(Puzzle_ConnectionPartTest, APartCompletedBeforeLoadsWithBothHalvesDone) {
    Puzzle_ConnectionPart* part = Part(false);
    // The key needs an existing component, and the flag has to be there before the first frame, so
    // the save belongs between the two.
    Serializer::OnSave(Key(part), true);
    Frames(1);
    EXPECT_TRUE(part->isComplete);
    EXPECT_TRUE(part->GearPlaced);
    EXPECT_TRUE(part->SymbolsCompleted);
    EXPECT_TRUE(part->MissingGear->activeSelf());
    part->OnPlacedGear(); // a later drop completes nothing again
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "complete"), 0);
}

/// Counts the power messages its object is sent.
class PowerProbe : public engine::Behaviour {
    ENGINE_COMPONENT(PowerProbe, engine::Behaviour)
public:
    int powered = 0;
    int unpowered = 0;
    // Registers the handler with the reflection data, so that a message sent to the object can
    // reach it.
    static void Reflect(engine::TypeBuilder<PowerProbe>& t) { ENGINE_HANDLER(OnIsPowered); }
    void OnIsPowered(bool on) { ++(on ? powered : unpowered); }
};
ENGINE_REGISTER_COMPONENT(PowerProbe)

TEST_F(Puzzle_ConnectionPartTest, TheHalfFlagsDecideTheStartAndWhatCompletesThePart) {
    struct Case {
        bool gear, symbols, givesPower, powersAtLoad;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, false},
        {false, true, false, false},
        {true, true, false, false}, // both set in the scene, not saved: no power without GivesPower
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << " symbols " << c.symbols << " power " << c.givesPower);
        // The offset of c within the array is its row number, which gives the names Part0 to
        // Part4. It works because c is a reference into the array and not a copy.
        engine::GameObject* object = engine::GameObject::Create("Part" + std::to_string(&c - cases));
        // Inactive while its fields are set, so the part starts up with the row's flags and not
        // with its defaults.
        object->SetActive(false);
        auto* part = object->AddComponent<Puzzle_ConnectionPart>();
        part->GearPlaced = c.gear;
        part->SymbolsCompleted = c.symbols;
        part->GivesPower = c.givesPower;
        auto* machine = engine::GameObject::Create("Machine")->AddComponent<PowerProbe>();
        part->MyMagnetMachine = machine->gameObject();
        object->SetActive(true);
        Frames(1);
        EXPECT_EQ(machine->powered, c.powersAtLoad ? 1 : 0);
        // Holds for the last row too: a part that starts with both halves set and gives power is
        // still not marked complete.
        EXPECT_FALSE(part->isComplete);
        // Only rows 0 and 2 lack the gear, so only they get a drop. That makes the two log entries
        // counted after the loop.
        if (!c.gear)
            part->OnPlacedGear();
        EXPECT_EQ(part->isComplete, c.symbols && !c.gear) << "the gear completes the part only with the rings set";
        // Row 2 goes from 0 to 1 because completing the part sends power even with GivesPower off.
        // Row 4 stays at the 1 it sent at load.
        EXPECT_EQ(machine->powered, (c.powersAtLoad ? 1 : 0) + (c.symbols && !c.gear ? 1 : 0));
        engine::DestroyImmediate(object);
        engine::DestroyImmediate(machine->gameObject());
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the gear is in place"), 2);
}

TEST_F(Puzzle_ConnectionPartTest, RingsSetByTheirLeversCompleteAPartWithItsGearAndPowerItsMachine) {
    // A fixed seed makes anything the part draws at random the same on each run.
    engine::Random::Global().SetSeed(11);
    engine::GameObject* object = engine::GameObject::Create("RingPart");
    object->SetActive(false);
    auto* part = object->AddComponent<Puzzle_ConnectionPart>();
    // Only the symbol half is reopened. GearPlaced keeps its default, so the last ring alone has
    // to complete the part.
    part->SymbolsCompleted = false;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* ring = engine::GameObject::Create("Ring" + std::to_string(i));
        ring->transform()->SetPosition({5.0f * i, 0, 0});
        engine::GameObject* sensor = engine::GameObject::Create("Sensor");
        sensor->transform()->SetParent(ring->transform(), false);
        sensor->transform()->SetLocalPosition({0, 0, 2});
        engine::GameObject* mark = engine::GameObject::Create("Mark");
        // The mark lies where the sensor sits on an unturned ring, so a ring is right when it is
        // back in that pose. Rings are 5 apart, which keeps a sensor away from its neighbours'
        // marks.
        mark->transform()->SetPosition({5.0f * i, 0, 2});
        part->RotatingParts.push_back(ring);
        part->Sensors.push_back(sensor);
        part->SensorsGoTo.push_back(mark);
    }
    auto* machine = engine::GameObject::Create("Machine")->AddComponent<PowerProbe>();
    part->MyMagnetMachine = machine->gameObject();
    object->SetActive(true);
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        // At most six pushes per ring, so a ring that never lines up fails the checks below
        // instead of looping forever. Completion also ends the pushing.
        for (int step = 0; step < 6 && !part->SymbolsCompleted; ++step) {
            const auto* sensor = part->Sensors[size_t(i)].Get();
            // A sensor within 1 unit of its mark counts as set, so a ring that already stands
            // right is not pushed out of place.
            if (glm::distance(sensor->transform()->position(), part->SensorsGoTo[size_t(i)]->transform()->position()) < 1)
                break;
            part->OnUseLever(i);
            // Leaves time for the 0.5 s delay and the turn, since a lever used while another turn
            // is pending is ignored.
            Eng().RunSeconds(1.6);
        }
    }
    EXPECT_TRUE(part->SymbolsCompleted);
    EXPECT_TRUE(part->isComplete) << "the gear half was done in the scene";
    // Exactly one message: the rings that were set earlier must not have powered the machine.
    EXPECT_EQ(machine->powered, 1);
    EXPECT_TRUE(Serializer::OnLoadBool(Key(part)));
}

TEST_F(Puzzle_ConnectionPartTest, ALeverNamingNoRingIsReportedAtLoad) {
    engine::GameObject* object = engine::GameObject::Create("Part");
    object->SetActive(false);
    auto* part = object->AddComponent<Puzzle_ConnectionPart>();
    part->RotatingParts.push_back(engine::GameObject::Create("Ring"));
    engine::GameObject* lever = engine::GameObject::Create("Lever");
    auto* sphere = lever->AddComponent<engine::SphereCollider>();
    // With a single ring only index 0 exists, so 2 names none. The error is expected from loading
    // alone, as the lever is never used.
    lever->AddComponent<PushForSymbolChange>()->SymbolId = 2;
    part->Levers.push_back(sphere);
    object->SetActive(true);
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'Levers[0]': its SymbolId 2"), 1);
}

} // namespace
} // namespace brisal::test
