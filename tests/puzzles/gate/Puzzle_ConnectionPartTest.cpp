// The connection part as its levers and gear drop reach it: a lever's ring turns 0.5 s after the
// push, the gear completes the part only with its symbols done, and a completed part is saved and
// shown complete at the next load.

#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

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

TEST_F(Puzzle_ConnectionPartTest, ALeversRingTurnsHalfASecondAfterThePushTheLastLeverCounting) {
    Puzzle_ConnectionPart* part = Part(false);
    Frames(1);
    part->OnUseLever(1);
    part->OnUseLever(2);
    EXPECT_EQ(part->whichSymbol, 2);
    Eng().RunSeconds(0.45);
    EXPECT_FALSE(log_.Contains("turns"));
    Eng().RunSeconds(0.1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "'MagnetPower': symbol 2 turns"), 2);
}

TEST_F(Puzzle_ConnectionPartTest, TheGearCompletesThePartOnlyWithItsSymbolsDone) {
    for (bool symbolsDone : {false, true}) {
        SCOPED_TRACE(symbolsDone ? "symbols done" : "symbols to do");
        Puzzle_ConnectionPart* part = Part(symbolsDone);
        Frames(1);
        part->OnPlacedGear();
        EXPECT_TRUE(part->GearPlaced);
        EXPECT_TRUE(part->MissingGear->activeSelf());
        EXPECT_EQ(part->isComplete, symbolsDone);
        EXPECT_EQ(Serializer::OnLoadBool(Key(part)), symbolsDone);
        engine::DestroyImmediate(part->gameObject());
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "'MagnetPower': complete"), 1);
}

TEST_F(Puzzle_ConnectionPartTest, APartCompletedBeforeLoadsWithBothHalvesDone) {
    Puzzle_ConnectionPart* part = Part(false);
    Serializer::OnSave(Key(part), true);
    Frames(1);
    EXPECT_TRUE(part->isComplete);
    EXPECT_TRUE(part->GearPlaced);
    EXPECT_TRUE(part->SymbolsCompleted);
    EXPECT_TRUE(part->MissingGear->activeSelf());
    part->OnPlacedGear(); // a later drop completes nothing again
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "complete"), 0);
}

} // namespace
} // namespace brisal::test
