// The moles' reports: a chain mole reports Reduze's arrival to its puzzle; a passing mole checks
// every CheckFreq seconds, once for Reduze near, else once per listed object near.

#include "abilities/animals/Mole_Component.h"
#include "puzzles/moles/Puzzle_Mole.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace brisal::test {
namespace {

class MoleTest : public AnimalTest {
protected:
    // One hole whose puzzle takes the nut at every report (no least time between takes): each
    // report is one "eggnut taken" line.
    Mole_Advanced_Component* OneHole(const engine::Vector3& at) {
        puzzle_ = Place("PassingMoles", at)->AddComponent<Puzzle_Mole_Advanced>();
        puzzle_->getEggNutDelay = -1.0f;
        engine::GameObject* body = Place("Hole", at);
        TestAnimator(body, {"ThrowNut", "InHole", "TakeNut"});
        auto* hole = body->AddComponent<Mole_Advanced_Component>();
        hole->PuzzleAdvancedController = puzzle_;
        puzzle_->MoleLocations.push_back(hole);
        return hole;
    }
    int Reports() const { return log_.Count(engine::LogLevel::Info, "eggnut taken"); }

    Puzzle_Mole_Advanced* puzzle_ = nullptr;
};

TEST_F(MoleTest, APassingMoleReportsOncePerCheckForReduzeElseOncePerListedObjectNear) {
    const engine::Vector3 hole{20, 0, 20};
    const struct {
        const char* what;
        float reduzeAway;
        std::vector<float> othersAway;
        int reports;
    } cases[] = {
        {"Reduze near", 4.9f, {}, 1},
        {"Reduze and two others near", 4.0f, {1.0f, 2.0f}, 1},
        {"two others near", 30.0f, {1.0f, 4.9f}, 2},
        {"one near, one at 5", 30.0f, {3.0f, 5.0f}, 1},
        {"Reduze at 5, nobody else", 5.0f, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mole_Advanced_Component* mole = OneHole(hole);
        PutReduze(hole + engine::Vector3(c.reduzeAway, 0, 0));
        std::vector<engine::GameObject*> others;
        for (float away : c.othersAway) {
            others.push_back(Place("Lizard", hole + engine::Vector3(0, 0, away)));
            puzzle_->ObjectsToCheck.push_back(others.back());
        }
        Frames(1);
        EXPECT_EQ(mole->gameObject()->layer(), 2);
        log_.Clear();
        Eng().RunSeconds(0.25); // one check (every 0.2 s)
        EXPECT_EQ(Reports(), c.reports);
        log_.Clear();
        Eng().RunSeconds(1.0); // 0.2 s strictly exceeded each time: a check every 13 frames
        EXPECT_EQ(Reports(), 4 * c.reports);
        engine::DestroyImmediate(mole->gameObject());
        engine::DestroyImmediate(puzzle_->gameObject());
        for (engine::GameObject* other : others)
            engine::DestroyImmediate(other);
    }
}

TEST_F(MoleTest, AHoleSwitchesItsScanColliderAndAMoleWithoutItsPuzzleReportsIt) {
    Mole_Advanced_Component* mole = OneHole({20, 0, 20});
    auto* scan = mole->gameObject()->AddComponent<engine::SphereCollider>();
    mole->ScanObject = scan;
    mole->OnDisableScanObject();
    EXPECT_FALSE(scan->enabled());
    mole->OnEnableScanObject();
    EXPECT_TRUE(scan->enabled());

    auto* lonely = Place("LonelyMole", {30, 0, 30})->AddComponent<Mole_Component>();
    auto* lost = Place("LostHole", {0, 0, 0})->AddComponent<Mole_Advanced_Component>();
    Frames(1);
    EXPECT_EQ(lonely->gameObject()->layer(), 2);
    EXPECT_EQ(lost->gameObject()->layer(), 2);
    lonely->TriggerEnter(reduze_);
    Eng().RunSeconds(0.5);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'PuzzleController' is not set"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'PuzzleAdvancedController' is not set"), 1);
}

} // namespace
} // namespace brisal::test
