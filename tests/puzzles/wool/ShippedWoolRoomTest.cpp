// The Machine World's wool room as shipped: every mark an aphid walks to (each fed dispenser's
// landing, its tube's insert place) stands on the baked navigation mesh and can be reached from the
// aphid's place, so no aphid stops short of a mark and waits there for ever; and the tubes' wrong
// colours go to another aphid (or to none), never back to the aphid that fed them, so no ball
// circulates between an aphid and its own tube.

#include "abilities/wool/BallOfWoolDrop.h"
#include "puzzles/wool/AphidWoolTransport.h"
#include "puzzles/wool/WoolTube.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace brisal::test {
namespace {

class ShippedWoolRoomTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("machineworld-wool"); }
};

TEST_F(ShippedWoolRoomTest, EveryAphidMarkIsOnTheMeshAndReachableAndNoTubeFeedsItsOwnAphid) {
    ASSERT_TRUE(StartScript("machineworld-wool-encounter.txt"));
    PlayUntil(18.0);
    ASSERT_NE(Find("[GameManager] Level '8. MachineWorld' ready"), std::string::npos);

    const auto aphids = engine::FindObjectsOfType<AphidWoolTransport>();
    const auto dispensers = engine::FindObjectsOfType<BallOfWoolDrop>();
    ASSERT_EQ(aphids.size(), 3u); // the feeding and the sorting aphid, and the one in the way

    const auto expectReachable = [](const AphidWoolTransport& aphid, const engine::GameObject& mark) {
        SCOPED_TRACE(aphid.gameObject()->name() + " -> " + mark.name());
        const engine::Vector3 at = mark.transform()->position();
        engine::NavMeshHit hit;
        ASSERT_TRUE(engine::NavMesh::SamplePosition(at, hit, 0.5f, engine::NavMesh::AllAreas));
        const engine::Vector3 flat{hit.position.x - at.x, 0.0f, hit.position.z - at.z};
        EXPECT_LT(glm::length(flat), 0.1f);
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(aphid.transform()->position(), at,
                                                   engine::NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    };

    int fed = 0;
    for (const BallOfWoolDrop* dispenser : dispensers) {
        const auto* aphid = dynamic_cast<const AphidWoolTransport*>(dispenser->AphidWoolTransportScript.Get());
        if (!aphid)
            continue;
        ++fed;
        ASSERT_TRUE(dispenser->WoolDropLocation);
        expectReachable(*aphid, *dispenser->WoolDropLocation);
        ASSERT_TRUE(aphid->WoolTube && aphid->WoolTube->PlaceLocation);
        expectReachable(*aphid, *aphid->WoolTube->PlaceLocation);
    }
    EXPECT_EQ(fed, 5); // two dispensers and the tube's three ways out

    for (const AphidWoolTransport* aphid : aphids) {
        const WoolTube* tube = aphid->WoolTube.Get();
        ASSERT_TRUE(tube);
        for (const auto& out : tube->BallOfWoolCurves) {
            ASSERT_TRUE(out);
            EXPECT_NE(out->AphidWoolTransportScript.Get(), aphid)
                << tube->gameObject()->name() << " shoots a wrong colour back to "
                << aphid->gameObject()->name();
        }
        EXPECT_EQ(tube->BallOfWoolCurves.size(), tube->RotationObjects.size());
    }
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
