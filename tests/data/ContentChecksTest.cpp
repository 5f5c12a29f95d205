// Each content check shown failing on the fault it is for, in a small scene of its own
// (tests/fixtures/data), and the scene holding every piece placed right gives no finding at all.

#include "tests/data/ContentRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace brisal::test {
namespace {

// Both texts are compared as the start of a line, so an entry may stop before the parts it does
// not pin down: one ending in "lies" accepts whatever distance follows. The scene's name is looked
// up among the fixtures and also names the test, so it must be unique and hold only letters and
// digits.
struct FaultCase {
    const char* scene;
    const char* finding;        // what the scene's fault gives (the start of its line)
    const char* also = nullptr; // the start of further lines the same fault gives
};

// Adjacent literals join into one string, so a wrapped entry is still a single start of a line.
// LiftToNowhere's second text ends at "Move" on purpose: it covers the marks of further clips
// whose names begin that way.
const FaultCase kFaults[] = {
    {"FarMarker",
     "FarMarker: 'IslandStamp' (ReduzeAbility_Object): Reduze's ability marker at (40.0, 0.5, 2.0) lies "
     "more than 10.0 from the mesh walked from the start (reach 2.0), on a part of the mesh the "
     "start does not lead to"},
    {"NoCollider", "NoCollider: 'Scan' (ScanableObject): scan target has no collider on its object"},
    {"FarVolume",
     "FarVolume: 'Volume' (NarrationTrigger): volume at (2.0, 6.0, 2.0) lies 4.2 from the mesh walked from "
     "the start (reach 3.0)"},
    {"StrayEmptySpot",
     "StrayEmptySpot: 'EmptySpot' (ReduzeAbility_Object): answers \"OnSetIsReady\", which 'Row' "
     "(Squirrel_Puzzle) broadcasts to its own object and children only, but stands outside it"},
    {"LampGap",
     "LampGap: 'Lure/Lamp2' (EmissionLightComponent): lamp at (5.0, 0.8, 0.0) is 8.0 from anywhere "
     "'Butterfly' "
     "can be led (attract distance 5.0): it never draws it",
     "LampGap: 'Lure' (Puzzle_LureMetalButterfly): no lamp leads the butterfly to where it rests at its goal "
     "'Flower'"},
    {"NoGearSource",
     "NoGearSource: 'Socket' (AbilityResult_PickUp_Component): drop place asks for \"Gear\", which "
     "nothing in the region gives"},
    {"BeyondGround",
     "BeyondGround: 'Crate' (Collider): stands at (13.0, 0.5, 0.0), 3.0 beyond the region's ground"},
    {"WorldChild",
     "WorldChild: 'Parent/Child' (Transform): local position (5.0, 0.3, 4.0) lies 1.0 from its parent's "
     "world position (5.0, 0.0, 5.0): written as a world position? it stands at (10.0, 0.3, 9.0)"},
    {"FarTakeOff",
     "FarTakeOff: 'Jump/TakeOff' (Jump (jump)): take-off at (5.0, 0.0, 0.0) lies 5.0 from its marker 'Jump'"},
    {"LandingOffGround",
     "LandingOffGround: 'Jump/Landing' (Jump (jump)): stop at (33.0, 0.5, 0.0) stands 23.0 beyond the "
     "region's ground",
     "LandingOffGround: 'Jump/Landing' (Jump (jump)): ride stop at (33.0, 0.5, 0.0) lies more than 10.5"},
    {"TwoVoices",
     "TwoVoices: 'Remark' (NarrationTrigger): lies 2.0 from 'Warning' (NarrationTrigger): the pulse can find "
     "both at once (keep 5 apart)"},
    {"StrayTeleport", "StrayTeleport: 'Thrown' (CinematicTeleport): writes no flag and stands in no chain"},
    {"BareTrigger",
     "BareTrigger: 'MachineVolume' (Collider): is 'Owl' (Puzzle_OwlSing).BluePrintMachineTrigger, a "
     "trigger nothing answers"},
    {"WalkIntoCell",
     "WalkIntoCell: 'Room/Cell' (Puzzle_EscapeRoom): the escape room's cell at (6.0, 0.0, -8.0) is walked "
     "to without the capture"},
    {"DoorOpenedFromBeyond",
     "DoorOpenedFromBeyond: 'Beyond' (NarrationTrigger): volume at (-4.0, 0.5, 7.0) lies",
     "DoorOpenedFromBeyond: 'Lever' (Trigger_DeactivateObjects): volume at (4.0, 0.5, 6.0) lies"},
    {"LiftToNowhere",
     "LiftToNowhere: 'Elevator/Platform/Mark at Move2' (Elevator (elevator)): ride stop at (5.0, 8.0, 5.0) "
     "lies",
     "LiftToNowhere: 'Elevator/Platform/Mark at Move"},
    {"TubeWithoutWool",
     "TubeWithoutWool: 'Tube' (WoolTube): tube opens its door for \"WoolBlue\", which nothing in the "
     "region gives"},
};

// WithParamInterface adds the parameter to the ContentTest fixture; TestWithParam would bring in a
// second testing::Test base.
class ContentChecksTest : public ContentTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // Uses EXPECT rather than ASSERT because the function returns a value, and a failing ASSERT
    // returns from a void function only.
    ContentFindings FindingsOf(const std::string& scene) {
        const std::string data = FixtureFolder("data");
        const int index = SceneIndex(data, scene);
        EXPECT_GE(index, 0) << scene;
        ContentRegion region;
        EXPECT_TRUE(LoadRegion(data, index, region));
        // A load succeeds even when the scene has no start or no mesh, so this shows that a walk
        // took place before the findings are believed.
        EXPECT_GT(region.ReachablePolygons(), 0u);
        return RunChecks(region);
    }
};

// Checks both ways: the scene's fault must be reported, and nothing else may be.
TEST_P(ContentChecksTest, FindsTheFaultOfItsScene) {
    const FaultCase& fault = GetParam();
    const ContentFindings findings = FindingsOf(fault.scene);
    const auto expected = [&](const std::string& line) {
        return line.starts_with(fault.finding) || (fault.also && line.starts_with(fault.also));
    };
    // Needed beside the loop below, which passes on an empty list.
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(),
                            [&](const std::string& line) { return line.starts_with(fault.finding); }))
        << "expected: " << fault.finding;
    // The null test comes first here and in the lambda, since starts_with must not be given a null
    // pointer.
    if (fault.also) {
        EXPECT_TRUE(std::any_of(findings.begin(), findings.end(),
                                [&](const std::string& line) { return line.starts_with(fault.also); }))
            << "expected too: " << fault.also;
    }
    // Every check runs on every scene, so a change to one check that touches another's scene shows
    // up here.
    for (const std::string& line : findings)
        if (!expected(line))
            ADD_FAILURE() << "another finding: " << line;
}

// Without a name function the tests would be numbered; the scene's name tells at once which fault
// was missed.
INSTANTIATE_TEST_SUITE_P(Faults, ContentChecksTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& c) {
                             return std::string(c.param.scene);
                         });

// A suite cannot mix TEST_P and TEST_F, so the plain tests get a class of their own. It inherits
// FindingsOf and must not call GetParam, as no parameter is set.
class ContentCleanTest : public ContentChecksTest {};

// Each finding becomes its own failure, so one run lists them all.
TEST_F(ContentCleanTest, EveryPieceInItsPlaceGivesNoFinding) {
    for (const std::string& line : FindingsOf("Clean"))
        ADD_FAILURE() << line;
}

// The walled-off door's twin: its lever on the walk's side opens it, and what lies beyond is reached.
TEST_F(ContentCleanTest, ADoorOpensOnceTheWalkReachesItsLever) {
    for (const std::string& line : FindingsOf("DoorOpenedFromHere"))
        ADD_FAILURE() << line;
}

} // namespace
} // namespace brisal::test
