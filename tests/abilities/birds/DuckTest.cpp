// The duck line: the leader's target gliding between its points, the ducks following at their
// pace, and the bob on the water.

#include "abilities/birds/Duck_01_Follow.h"
#include "abilities/birds/Duck_02_Follow.h"
#include "abilities/birds/Duck_Offsets.h"
#include "tests/abilities/birds/AmbientCreatureFixture.h"

#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;
using engine::VectorMath;

// Builds ducks out of bare game objects, advances the simulation by frames or seconds and compares
// positions with values worked out by hand. Leader wires up the leading duck, its moving target
// and its points, while the follower and bobbing tests attach their component directly. Fields are
// set before the first frame runs, so the components start with them in place. The timed waits are
// derived from the duck's own timers, because the length of a turn varies.
class DuckTest : public AmbientCreatureTest {
protected:
    static engine::GameObject* Point(const std::string& name, const Vector3& at) {
        engine::GameObject* point = engine::GameObject::Create(name);
        point->transform()->SetPosition(at);
        return point;
    }
    // Points are added in order, so an index in Targets, and thus CurrentLandingSpot, is also an
    // index into `points`. An empty list leaves Targets empty, which the test without points
    // relies on.
    Duck_01_Follow* Leader(const std::vector<Vector3>& points) {
        auto* duck = engine::GameObject::Create("Duck")->AddComponent<Duck_01_Follow>();
        duck->DuckTarget = Point("DuckTarget", {0, 0, 0});
        for (size_t i = 0; i < points.size(); ++i)
            duck->Targets.push_back(Point("Point" + std::to_string(i), points[i]));
        return duck;
    }
    static Vector3 At(const engine::Component* c) { return c->transform()->position(); }
    static Vector3 At(const engine::GameObject* o) { return o->transform()->position(); }
};

TEST_F(DuckTest, TheLeadersTargetGlidesToTheNextPointStartingWithTheSecond) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        std::vector<int> glides; // the points glided to at the start and at the next two turns
    };
    // With three points the index runs 1, 2 and then wraps to 0. With one point the next index
    // wraps straight back to 0.
    for (const Case& c : {Case{"three points", {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}}, {1, 2, 0}},
                          Case{"one point", {{4, 0, 4}}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        Duck_01_Follow* duck = Leader(c.points);
        duck->positionDuration = 10.0f; // over before the next turn (15 to 30 s)
        for (size_t turn = 0; turn < c.glides.size(); ++turn) {
            if (turn == 0)
                Frames(1);
            else
                Seconds(duck->timerEnd - duck->timer + 0.05f);
            EXPECT_EQ(duck->CurrentLandingSpot, c.glides[turn]) << "turn " << turn;
            // Outlasts the 10 s glide yet ends before the shortest turn of 15 s, so the target is
            // still at rest on this turn's point.
            Seconds(10.1f);
            EXPECT_LT(VectorMath::Distance(At(duck->DuckTarget->transform()), c.points[static_cast<size_t>(c.glides[turn])]),
                      1e-3f)
                << "the glide takes positionDuration";
            EXPECT_GE(duck->timerEnd, 15.0f);
            EXPECT_LE(duck->timerEnd, 30.0f);
        }
        engine::DestroyImmediate(duck->gameObject());
    }
}

TEST_F(DuckTest, ALeaderWithoutPointsKeepsItsTargetAndNoErrorIsLogged) {
    Duck_01_Follow* duck = Leader({});
    duck->DuckTarget->transform()->SetPosition({0, 0, 5});
    // Longer than the 30 s upper limit of a turn, so a turn with an empty list falls within the
    // wait.
    Seconds(40.0f);
    EXPECT_EQ(At(duck->DuckTarget->transform()), Vector3(0, 0, 5));
    EXPECT_LT(VectorMath::Distance(At(duck), Vector3(0, 0, 5)), 0.3f) << "the duck still swims to it";
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(DuckTest, AFollowerSwimsAHundredthOfTheWayEachFrameAndStopsWithinAQuarter) {
    auto* target = Point("Ahead", {0, 0, 10});
    auto* duck = engine::GameObject::Create("Follower")->AddComponent<Duck_02_Follow>();
    duck->Target = target;
    Frames(1);
    EXPECT_NEAR(At(duck).z, 0.1f, 1e-5f) << "a hundredth of 10 along its forward axis";
    Frames(1);
    // The step shrinks with the distance left: 9.9 remain after the first frame, so the second
    // adds 0.099.
    EXPECT_NEAR(At(duck).z, 0.1f + 0.099f, 1e-5f);

    // Ample time: 10 * 0.99^n drops to 0.25 after about 367 frames, some 6 s. The last step is
    // only about 0.0025, hence the narrow band from 0.24 to 0.25.
    Seconds(20.0f);
    const float left = VectorMath::Distance(At(duck), At(target));
    EXPECT_LE(left, 0.25f);
    EXPECT_GT(left, 0.24f) << "it stops as soon as it is within 0.25";
    const Vector3 stopped = At(duck);
    Frames(10);
    EXPECT_EQ(At(duck), stopped);
}

TEST_F(DuckTest, TheBobStaysBetweenZeroAndAFewTenThousandthsAndLeavesXAndZAlone) {
    auto* duck = engine::GameObject::Create("Bobbing")->AddComponent<Duck_Offsets>();
    duck->transform()->SetLocalPosition({3, 1, 4});
    Frames(1);
    EXPECT_GE(duck->speed, 250.0f);
    EXPECT_LE(duck->speed, 499.0f);
    float highest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const Vector3 p = duck->transform()->localPosition();
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.z, 4.0f);
        // The duck was put at a local y of 1, so this also shows that the bob replaces the height
        // instead of adding to it.
        EXPECT_GE(p.y, 0.0f);
        highest = std::max(highest, p.y);
    }
    EXPECT_LE(highest, 0.00031f);
    EXPECT_GT(highest, 0.0f);
}

} // namespace
} // namespace brisal::test
