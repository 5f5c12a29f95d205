// The finds each shipped region offers a player, beside the totals its counters ask for: fabrics
// that a scan offers first there (in travel order), memory machines, blueprint machines holding an
// animal met nowhere before, caves, and the snakes across the regions. A total other than what a
// player can find fails. The totals are FeedbackUIController's, as the reward panel
// (data/assets/UI/RewardPanel.json) sets them.

#include "abilities/scan/ScanableObject.h"
#include "creature/blueprint/BluePrintMachine.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/parts/BodyPartDatabase.h"
#include "creature/feedback/FeedbackUIController.h"
#include "tests/data/ContentRun.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace brisal::test {
namespace {

struct Finds {
    int fabrics = 0, animals = 0, memories = 0, caves = 0, snakes = 0;
    /// The animals its blueprint machines hold, counted once the animals known from the start are known.
    std::vector<std::string> machineAnimals;
};

struct Totals {
    int fabrics, animals, memories, caves;
};

bool Carries(const engine::GameObject& object, std::initializer_list<const char*> types) {
    for (const auto& c : object.Components())
        for (const char* name : types)
            if (const engine::TypeInfo* type = engine::TypeInfo::Find(name); type && c->GetType().IsA(*type))
                return true;
    return false;
}

/// What the regions before offered already: a fabric or an animal met earlier is no find here.
struct Offered {
    std::set<std::string> fabrics, animals;
};

Finds Count(const ContentRegion& region, Offered& offered) {
    Finds f;
    for (const engine::GameObject* o : region.Objects()) {
        if (const auto* scan = o->GetComponent<ScanableObject>())
            f.fabrics += offered.fabrics.insert(engine::EnumName(scan->FabricReward)).second;
        if (const auto* machine = o->GetComponent<BluePrintMachine>(); machine && !machine->RewardAnimalName.empty())
            f.machineAnimals.push_back(machine->RewardAnimalName);
        // The moon's memory machine tells its memory but rewards none: only the regions' own machines count.
        f.memories += Carries(*o, {"MemoryMachineController"});
        f.caves += Carries(*o, {"AbilityResult_CollectableCave_Component",
                                "AbilityResult_CollectableCaveTutorial_Component"});
        f.snakes += Carries(*o, {"Puzzle_Snake_Generic", "Puzzle_Snake"});
    }
    return f;
}

class ShippedFindsTest : public ContentTest {};

TEST_F(ShippedFindsTest, EachRegionOffersTheFindsItsCountersCount) {
    const std::string data = ContentDataFolder();
    const std::vector<std::string> regions = {"Meadows", "PinkHills", "Beach",
                                              "Jungle",  "Desert",    "MachineWorld"};
    Offered offered;
    std::vector<Finds> finds;
    for (const std::string& name : regions) {
        const int index = SceneIndex(data, name);
        ASSERT_GE(index, 0) << name;
        ContentRegion region;
        ASSERT_TRUE(LoadRegion(data, index, region)) << name;
        finds.push_back(Count(region, offered));
    }

    // The totals as the shipped reward panel sets them.
    SceneIndex(data, "Meadows"); // a fresh engine on the data folder
    auto panel = engine::Assets::Load<engine::Prefab>("UI/RewardPanel");
    ASSERT_TRUE(panel);
    engine::GameObject* made = engine::Instantiate(*panel);
    ASSERT_NE(made, nullptr);
    const auto* c = made->GetComponentInChildren<FeedbackUIController>(true);
    ASSERT_NE(c, nullptr);
    const std::array<Totals, FeedbackUIController::kRegions> totals = {{
        {c->CollectableMeadowsFabrics, c->CollectableMeadowsAnimals, c->CollectableMeadowsMemories,
         c->CollectableMeadowsCaves},
        {c->CollectablePinkHillsFabrics, c->CollectablePinkHillsAnimals, c->CollectablePinkHillsMemories,
         c->CollectablePinkHillsCaves},
        {c->CollectableBeachFabrics, c->CollectableBeachAnimals, c->CollectableBeachMemories,
         c->CollectableBeachCaves},
        {c->CollectableJungleFabrics, c->CollectableJungleAnimals, c->CollectableJungleMemories,
         c->CollectableJungleCaves},
        {c->CollectableDesertFabrics, c->CollectableDesertAnimals, c->CollectableDesertMemories,
         c->CollectableDesertCaves},
    }};

    // Reduze knows his start and default animals from the first start: their machines hold no find,
    // and an animal counts only in the first region that offers it.
    auto root = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
    ASSERT_TRUE(root);
    engine::GameObject* rootMade = engine::Instantiate(*root);
    ASSERT_NE(rootMade, nullptr);
    const auto* bodyParts = rootMade->GetComponentInChildren<BodyPartDatabase>(true);
    ASSERT_NE(bodyParts, nullptr);
    offered.animals = {bodyParts->StartCreature, bodyParts->DefaultCreature};
    for (Finds& f : finds)
        for (const std::string& animal : f.machineAnimals)
            f.animals += offered.animals.insert(animal).second;

    engine::Log::Info("[finds] {:<12} {:>9} {:>9} {:>9} {:>9} {:>6}   (found / total)", "region", "fabrics",
                      "animals", "memories", "caves", "snakes");
    int snakes = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        const Finds& f = finds[i];
        snakes += f.snakes;
        if (i >= totals.size()) {
            engine::Log::Info("[finds] {:<12} {:>9} {:>9} {:>9} {:>9} {:>6}   (no counters)", regions[i],
                              f.fabrics, f.animals, f.memories, f.caves, f.snakes);
            continue;
        }
        const Totals& t = totals[i];
        engine::Log::Info("[finds] {:<12} {:>4} / {:<2} {:>4} / {:<2} {:>4} / {:<2} {:>4} / {:<2} {:>6}",
                          regions[i], f.fabrics, t.fabrics, f.animals, t.animals, f.memories, t.memories,
                          f.caves, t.caves, f.snakes);
        EXPECT_EQ(f.fabrics, t.fabrics) << regions[i] << ": fabrics a scan offers first here";
        EXPECT_EQ(f.animals, t.animals) << regions[i] << ": blueprint machines holding an animal";
        EXPECT_EQ(f.memories, t.memories) << regions[i] << ": memory machines";
        EXPECT_EQ(f.caves, t.caves) << regions[i] << ": caves";
    }
    engine::Log::Info("[finds] snakes {} / {}", snakes, c->CollectableAllSnakes);
    EXPECT_EQ(snakes, c->CollectableAllSnakes) << "snakes across the regions";

    // Every fabric a scan teaches has its record in the catalogue the persistent root carries:
    // without one the scan would teach a fabric the knitting screen cannot show.
    const auto* catalogue = rootMade->GetComponentInChildren<FabricDatabase>(true);
    ASSERT_NE(catalogue, nullptr);
    for (const std::string& fabric : offered.fabrics)
        EXPECT_TRUE(catalogue->OnReturnFabric(fabric).Fabric)
            << "a scan offers " << fabric << ", which the catalogue does not hold";
}

} // namespace
} // namespace brisal::test
