// Layer names: the shipped table names the numbers the game uses, masks gather names, an unknown name
// is reported once, and a faulty table file reports its entries.

#include "engine/physics/PhysicsLayers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogLines.h"

#include <fstream>

using namespace engine;

namespace {

class PhysicsLayersTest : public brisal::test::EngineTest {};

// The reverse lookup is checked too: a layer number with no name gives an empty string, and asking
// for it logs nothing.
TEST_F(PhysicsLayersTest, TheShippedTableNamesTheLayersInUse) {
    EXPECT_EQ(PhysicsLayers::NumberOf("Terrain"), 8);
    EXPECT_EQ(PhysicsLayers::NumberOf("Ignore Raycast"), 2);
    EXPECT_EQ(PhysicsLayers::NumberOf("Critters"), 12);
    // Terrain's bit 8 gives 256; the remaining 3145728 is bits 20 and 21, which the other two
    // names share out between them.
    EXPECT_EQ(PhysicsLayers::MaskOf({"Terrain", "Pointable", "Mushrooms"}), 3145984) << "the pointer's rays";
    EXPECT_EQ(PhysicsLayers::NameOf(8), "Terrain");
    EXPECT_EQ(PhysicsLayers::NameOf(31), "");
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PhysicsLayersTest, AnUnknownNameIsReportedOnceAndAddsNothing) {
    EXPECT_EQ(PhysicsLayers::NumberOf("Lava"), -1);
    EXPECT_EQ(PhysicsLayers::MaskOf({"Lava", "Terrain"}), 1 << 8);
    // The name was asked for twice, once alone and once in a mask, yet one error is logged.
    EXPECT_EQ(brisal::test::Errors(log_, {"'Lava'", "layers.json"}), 1);
}

TEST_F(PhysicsLayersTest, FaultyEntriesAreReportedAndLeftOut) {
    const std::string file = home_.Path().string() + "/layers.json";
    // Sky lies past bit 31 of a mask, Sea is a string, and Ground and Soil both claim 8. Air is
    // sound and must still load.
    std::ofstream(file) << R"({"layers": {"Ground": 8, "Sky": 40, "Soil": 8, "Sea": "4", "Air": 7}})";
    PhysicsLayers::Load(file);
    EXPECT_EQ(PhysicsLayers::NumberOf("Air"), 7);
    // Either claimant may hold the number, so only a non-empty name is required.
    EXPECT_EQ(PhysicsLayers::NameOf(8).empty(), false);
    EXPECT_EQ(brisal::test::Errors(log_, {file, "layers.Sky"}), 1);
    EXPECT_EQ(brisal::test::Errors(log_, {file, "layers.Sea"}), 1);
    EXPECT_EQ(brisal::test::Errors(log_, {file, "already named"}), 1);
}

} // namespace
