// The ground beyond the Meadows gap is reached by a one-way jump, and the level's last volume lies
// on the near side: a player who goes over to the creatures must have a jump back, or the level
// cannot be finished after them. The mesh alone joins no two sides, so the way back is a jump
// whose take-off the far landing walks to and whose landing walks to the start.

#include "tests/data/ContentRun.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

bool Walks(const engine::Vector3& from, const engine::Vector3& to) {
    engine::NavMeshPath path;
    return engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path) &&
           path.status == engine::NavMeshPathStatus::PathComplete;
}

class MeadowsWayBackTest : public ContentTest {};

TEST_F(MeadowsWayBackTest, AJumpLeadsBackOverTheGap) {
    ContentRegion region;
    ASSERT_TRUE(LoadRegion(ContentDataFolder(), SceneIndex(ContentDataFolder(), "Meadows"), region));
    ASSERT_NE(region.Start(), nullptr);
    const engine::Vector3 start = region.Start()->transform()->position();

    const ContentRide* over = nullptr;
    for (const ContentRide& ride : region.Rides())
        if (ride.owner->name() == "GapJump")
            over = &ride;
    ASSERT_NE(over, nullptr) << "no jump named GapJump";
    ASSERT_FALSE(over->to.empty());
    const engine::Vector3 far = over->to.front()->transform()->position();
    ASSERT_FALSE(Walks(far, start)) << "the far side now joins the start on foot: this check is moot";

    std::string back;
    for (const ContentRide& ride : region.Rides()) {
        if (ride.kind != "jump" || &ride == over || ride.to.empty())
            continue;
        if (Walks(far, ride.from->transform()->position()) &&
            Walks(ride.to.front()->transform()->position(), start))
            back = ride.what;
    }
    EXPECT_FALSE(back.empty()) << "no jump takes Reduze from beyond the gap back to the start's side";
}

} // namespace
} // namespace brisal::test
