// The Machine World's gear elevator as shipped: Reduze, waiting on its deck on the tower's ground
// floor, is carried to the middle floor and then to the top, and set down on the navigation mesh at
// each stop, never in the air or in a wall; from the top he walks off along the gallery and down
// its ramp into the hall of the swing door, which no way on foot reaches from the tower hall.

#include "puzzles/pattern/PuzzleSteps.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace brisal::test {
namespace {

class ShippedElevatorTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("machineworld-elevator"); }
};

TEST_F(ShippedElevatorTest, EachStopSetsReduzeDownOnTheMeshAndTheTopLeadsOnToTheSwingHall) {
    ASSERT_TRUE(StartScript("machineworld-elevator.txt"));
    float highest = 0.0f;
    size_t arrivalsSeen = 0;
    const bool quit = PlayUntil(80.0, [&] {
        const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
        if (!root)
            return;
        const engine::Vector3 at = root->transform()->position();
        highest = std::max(highest, at.y);
        // Just after each arrival he rode to, he stands where the ride set him down: on the mesh.
        const size_t arrivals = size_t(Count("[Puzzle_ElevatorRoom] 'Elevator': arrives at position"));
        if (arrivals == arrivalsSeen)
            return;
        if (arrivals > size_t(Count("Reduze on board")))
            return;
        arrivalsSeen = arrivals;
        engine::NavMeshHit hit;
        const bool onMesh = engine::NavMesh::SamplePosition(at, hit, 0.3f, engine::NavMesh::AllAreas);
        EXPECT_TRUE(onMesh) << "arrival " << arrivals << " at " << at.x << ", " << at.y << ", " << at.z;
        EXPECT_NEAR(at.y, 4.0f * float(arrivals), 0.3f) << "arrival " << arrivals; // the middle, then the top floor
    });
    EXPECT_TRUE(quit);
    EXPECT_EQ(arrivalsSeen, 2u); // carried up twice
    EXPECT_NEAR(highest, 8.0f, 0.6f); // the top floor
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    ASSERT_TRUE(root);
    const engine::Vector3 end = root->transform()->position();
    EXPECT_NEAR(end.y, 0.0f, 0.3f);
    EXPECT_GT(end.x, -3.0f); // east of the tower hall's wall: the swing door's hall
    EXPECT_LT(end.x, 4.0f);
    ExpectNoErrorsOrWarnings();
}

// The second run of the flow: off at the middle floor, before the deck moves on, and down that
// floor's landing ramp back onto the tower hall's floor.
TEST_F(ShippedElevatorTest, TheMiddleFloorLeadsDownItsRampToTheTowerHall) {
    ASSERT_TRUE(StartScript("machineworld-elevator-middle.txt"));
    float highest = 0.0f;
    const bool quit = PlayUntil(60.0, [&] {
        if (const engine::GameObject* root = PuzzleSteps::ReduzeRoot())
            highest = std::max(highest, root->transform()->position().y);
    });
    EXPECT_TRUE(quit);
    EXPECT_NEAR(highest, 4.0f, 0.6f); // the middle floor, never the top
    EXPECT_EQ(Count("Reduze on board"), 1);
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    ASSERT_TRUE(root);
    const engine::Vector3 end = root->transform()->position();
    EXPECT_NEAR(end.y, 0.0f, 0.3f) << end.x << ", " << end.z;
    EXPECT_GT(end.x, -14.0f) << end.x << ", " << end.z; // outside the tower, in its hall
    EXPECT_LT(end.x, -3.0f) << end.x << ", " << end.z;
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
