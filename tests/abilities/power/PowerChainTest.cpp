// The power tiles and their chain: power spreads over touching connector ends and stops at tiles
// already powered; a stamp cuts the power, turns the tile with Reduze on it and gives the power
// back 1 s later; the lit end tile completes the chain, which is saved and shown again at load.

#include "abilities/power/OctoStampObject.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/power/Puzzle_ActivatePower.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

const engine::Color kGlow{0.2f, 0.8f, 1.0f, 1.0f};

class PowerChainTest : public AbilityMarkerTest {
protected:
    /// A straight tile at x = 2 × `index`: its connector ends at ±1 along its turning part's x (an
    /// end tile only at -1), so tiles in a row touch end to end, and a half turn keeps them so.
    OctoStampObject* Tile(int index, bool begin, bool end) {
        ReduzeAbility_Object* marker =
            Marker("Tile" + std::to_string(index), E_ReduzeAbility::Stamp, {2.0f * index, 0, 0});
        marker->gameObject()->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        auto* tile = marker->gameObject()->AddComponent<OctoStampObject>();
        tile->BeginPart = begin;
        tile->EndPart = end;
        tile->EmissionColor = kGlow;
        tile->RotatingPart = Under(marker->gameObject(), "Turning");
        tile->ReduzeHolder = Under(tile->RotatingPart.Get(), "Holder");
        tile->EmissionPart = Under(marker->gameObject(), "Glow");
        tile->EmissionPart->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
            {std::make_shared<engine::Material>(), std::make_shared<engine::Material>("Glow")});
        for (float x : {-1.0f, 1.0f}) {
            if (end && x > 0)
                continue;
            engine::GameObject* connector = Under(tile->RotatingPart.Get(), x < 0 ? "West" : "East");
            connector->transform()->SetLocalPosition({x, 0, 0});
            auto* sphere = connector->AddComponent<engine::SphereCollider>();
            sphere->SetIsTrigger(true);
            sphere->SetRadius(0.05f);
            tile->connections.emplace_back(connector->AddComponent<OctoConnectionPart>());
        }
        return tile;
    }
    /// A child at its parent's place.
    static engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* child = Child(parent, name);
        child->transform()->SetLocalPosition({0, 0, 0});
        return child;
    }
    /// Three tiles in a row: begin, middle, end.
    std::array<OctoStampObject*, 3> Row() {
        return {Tile(0, true, false), Tile(1, false, false), Tile(2, false, true)};
    }
    Puzzle_PowerConnect* Puzzle(const std::array<OctoStampObject*, 3>& tiles) {
        auto* puzzle = engine::GameObject::Create("PowerChain")->AddComponent<Puzzle_PowerConnect>();
        for (OctoStampObject* tile : tiles)
            puzzle->StampObjects.emplace_back(tile);
        puzzle->FirstPart = tiles[0];
        return puzzle;
    }
    static std::array<bool, 3> Powered(const std::array<OctoStampObject*, 3>& tiles) {
        return {tiles[0]->Powered, tiles[1]->Powered, tiles[2]->Powered};
    }
    static float Turn(const OctoStampObject* tile) {
        return engine::QuaternionMath::Angle(engine::QuaternionMath::Identity(),
                                             tile->RotatingPart->transform()->rotation());
    }
    static void Straighten(OctoStampObject* tile, float degrees = 0.0f) {
        tile->RotatingPart->transform()->SetRotation(engine::QuaternionMath::Euler(0, degrees, 0));
    }
    static engine::Color Glow(const OctoStampObject* tile) {
        return tile->thisMat->GetColor("_EmissionColor");
    }
    static bool Stampable(const OctoStampObject* tile) {
        return tile->GetComponent<engine::SphereCollider>()->enabled();
    }
};

using Flags = std::array<bool, 3>;

TEST_F(PowerChainTest, PowerSpreadsOverTouchingEndsAndStopsAtTilesAlreadyPowered) {
    auto tiles = Row();
    Frames(1);
    EXPECT_EQ(Glow(tiles[1]), engine::Color(0, 0, 0, 0));

    tiles[0]->OnGivePower();
    EXPECT_EQ(Powered(tiles), (Flags{true, true, true})); // the begin tile is powered back by its neighbour

    // A tile already powered stops the spreading: nothing beyond it is reached.
    for (OctoStampObject* tile : tiles)
        tile->Powered = false;
    tiles[1]->Powered = true;
    tiles[0]->OnGivePower();
    EXPECT_EQ(Powered(tiles), (Flags{false, true, false}));

    // A middle tile turned a quarter touches neither neighbour.
    tiles[1]->Powered = false;
    Straighten(tiles[1], 90.0f);
    tiles[0]->OnGivePower();
    EXPECT_EQ(Powered(tiles), (Flags{false, false, false}));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PowerChainTest, APoweredTileLightsUpOverOneSecondAndGoesDarkAsFast) {
    auto tiles = Row();
    Frames(1);
    tiles[0]->OnGivePower();
    Seconds(0.5f);
    EXPECT_NEAR(tiles[1]->charge, 0.5f, 0.05f);
    EXPECT_NEAR(Glow(tiles[1]).b, 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_EQ(tiles[1]->charge, 1.0f);
    EXPECT_FALSE(tiles[1]->isEnabled);
    EXPECT_EQ(Glow(tiles[1]), kGlow);

    tiles[1]->OnLosePower();
    EXPECT_FALSE(tiles[1]->Powered);
    Seconds(1.1f);
    EXPECT_EQ(tiles[1]->charge, 0.0f);
    EXPECT_EQ(Glow(tiles[1]), engine::Color(0, 0, 0, 0));
}

TEST_F(PowerChainTest, AtLoadTheChainIsScrambledAndStaysDarkUntilStampedRight) {
    engine::Random::Global().SetSeed(7);
    auto tiles = Row();
    Puzzle_PowerConnect* puzzle = Puzzle(tiles);
    auto* tubes = puzzle->gameObject()->AddComponent<Puzzle_ActivatePower>();
    tubes->CameraStaticLocation = tubes->CameraLerpLocation = puzzle->gameObject();
    puzzle->PowerTubesActivate = tubes;
    Frames(1);
    EXPECT_EQ(tiles[0]->MainScript.Get(), puzzle);
    EXPECT_NEAR(Turn(tiles[0]), 90.0f, 0.01f); // the begin tile a quarter
    EXPECT_NEAR(Turn(tiles[2]), 0.0f, 0.01f);  // the end tile as set
    const float middle = Turn(tiles[1]);       // the others by whole quarters
    EXPECT_NEAR(std::fmod(middle + 0.01f, 90.0f), 0.01f, 0.02f);
    EXPECT_EQ(Powered(tiles), (Flags{false, false, false}));

    // The middle tile straight again; one stamp on the begin tile brings it to a half turn, which
    // a straight tile connects as well.
    Straighten(tiles[1]);
    tiles[0]->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Stamp);
    EXPECT_TRUE(tiles[0]->rotating);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic); // Reduze rides along
    EXPECT_EQ(holder_->transform()->parent(), tiles[0]->ReduzeHolder->transform());
    Seconds(0.9f);
    EXPECT_EQ(Powered(tiles), (Flags{false, false, false}));
    Seconds(0.2f);
    EXPECT_FALSE(tiles[0]->rotating);
    EXPECT_NEAR(Turn(tiles[0]), 180.0f, 0.5f);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Idle);
    EXPECT_EQ(Powered(tiles), (Flags{true, true, true}));
    EXPECT_FALSE(puzzle->isComplete);

    // The end tile completes the chain once it is fully lit, 1 s after the power came.
    Seconds(0.8f);
    EXPECT_FALSE(puzzle->isComplete);
    Seconds(0.2f);
    EXPECT_TRUE(puzzle->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(puzzle)));
    for (OctoStampObject* tile : tiles)
        EXPECT_FALSE(Stampable(tile));
    EXPECT_TRUE(tubes->IsInvoking(engine::Name("WaitForIt"))) << "the tubes' show starts";
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PowerChainTest, AStampCutsThePowerOfTheWholeChainUntilItGivesItBack) {
    auto tiles = Row();
    Puzzle_PowerConnect* puzzle = Puzzle(tiles);
    Frames(1);
    for (OctoStampObject* tile : tiles)
        Straighten(tile);
    puzzle->OnGivePower();
    ASSERT_EQ(Powered(tiles), (Flags{true, true, true}));

    // A quarter turn of the middle breaks the chain: dark, and no power comes back.
    tiles[1]->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Stamp);
    EXPECT_EQ(Powered(tiles), (Flags{false, false, false}));
    Seconds(1.1f);
    EXPECT_EQ(Powered(tiles), (Flags{false, false, false}));
    EXPECT_NEAR(Turn(tiles[1]), 90.0f, 0.5f);
}

TEST_F(PowerChainTest, AChainSolvedBeforeIsNotScrambledAndCannotBeStampedAgain) {
    auto tiles = Row();
    Puzzle_PowerConnect* puzzle = Puzzle(tiles);
    auto* tubes = puzzle->gameObject()->AddComponent<Puzzle_ActivatePower>();
    puzzle->PowerTubesActivate = tubes;
    Serializer::OnSave(UniqueID::GetUniqueString(puzzle), true);
    Frames(1);
    EXPECT_TRUE(puzzle->isComplete);
    for (OctoStampObject* tile : tiles) {
        EXPECT_NEAR(Turn(tile), 0.0f, 0.01f);
        EXPECT_FALSE(Stampable(tile));
    }
    EXPECT_EQ(Powered(tiles), (Flags{true, true, true}));
    EXPECT_TRUE(tubes->dontTrigger && !tubes->IsInvoking(engine::Name("WaitForIt")))
        << "the tubes light at once; their live show is not replayed";
    Seconds(1.1f);
    EXPECT_EQ(Glow(tiles[2]), kGlow);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
