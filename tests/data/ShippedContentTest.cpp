// The shipped regions' content, checked as a player meets it: each region scene of the build list
// loaded alone from an empty save folder, as a new game first meets it, its mesh walked from
// "StartingLocation" through its rides, and every check of ContentChecks.h run over it.
// BRISAL_CONTENT_DATA names another data folder to check (a worktree's), so a region's fixes can
// be checked before they merge:
//   BRISAL_CONTENT_DATA=/path/to/data build/dev/tests/tests_data --gtest_filter='*ShippedContent*'

#include "tests/data/ContentRun.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brisal::test {
namespace {

const char* const kRegions[] = {"Meadows", "PinkHills", "Beach", "Jungle", "Desert", "MachineWorld"};

class ShippedContentTest : public ContentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedContentTest, EveryPlacedPieceWorksWhereItStands) {
    const int index = SceneIndex(ContentDataFolder(), GetParam());
    ASSERT_GE(index, 0) << GetParam() << " is not in " << ContentDataFolder() << "/build.json";
    ContentRegion region;
    ASSERT_TRUE(LoadRegion(ContentDataFolder(), index, region));
    ASSERT_NE(region.Start(), nullptr) << "no StartingLocation";
    ASSERT_GT(region.ReachablePolygons(), 0u) << "no mesh under StartingLocation";
    const ContentFindings findings = RunChecks(region);
    for (const std::string& line : findings)
        ADD_FAILURE() << line;
    engine::Log::Info("[content] {}: {} finding(s), {} polygon(s) reached", region.Name(), findings.size(),
                      region.ReachablePolygons());
}

// The list of things meant as they are stays true: each entry still excuses a finding somewhere.
class ShippedMeantTest : public ContentTest {};

TEST_F(ShippedMeantTest, EachEntryStillExcusesAFinding) {
    std::set<int> excused;
    for (const char* name : kRegions) {
        ContentRegion region;
        ASSERT_TRUE(LoadRegion(ContentDataFolder(), SceneIndex(ContentDataFolder(), name), region)) << name;
        RunChecks(region, &excused);
    }
    const std::vector<std::string> entries = MeantEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(excused.count(static_cast<int>(i)))
            << "excuses nothing now, so it can go: " << entries[i];
}

INSTANTIATE_TEST_SUITE_P(Regions, ShippedContentTest, ::testing::ValuesIn(kRegions),
                         [](const ::testing::TestParamInfo<const char*>& scene) {
                             return std::string(scene.param);
                         });

} // namespace
} // namespace brisal::test
