// The agents' corridor against Detour's own path corridor: the same moves and looks for corners
// from the same places give the same places, polygons and corners to the bit, on level ground
// (where a move inside the first polygon skips the search) as on a slope, a step and across
// polygons.

#include "engine/navigation/NavCorridor.h"

#include "engine/core/GameObject.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/navigation/NavMeshSource.h"
#include "tests/support/EngineFixture.h"

#include "DetourNavMeshQuery.h"
#include "DetourPathCorridor.h"

#include <cstring>
#include <random>

using namespace engine;

namespace {

constexpr int kMaxPath = 256;
constexpr int kCorners = 32;

bool SameBits(const float* a, const float* b, size_t n) {
    return std::memcmp(a, b, sizeof(float) * n) == 0;
}

// A level floor, a ramp up its east side and a raised block on its west: level polygons, sloped
// ones and polygons with a detail mesh that is not flat.
class CorridorOnMixedGround : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, Vector3(0.0f));
        Box("Ramp", {7, 0.3f, 0}, {6, 1, 8}, {0, 0, 14});
        Box("Block", {-6, 0.1f, 3}, {4, 0.2f, 4}, Vector3(0.0f));
        NavMesh::Rebuild();
        world_ = NavigationWorld::Find();
        ASSERT_TRUE(world_ && world_->Mesh() && world_->Query());
        world_->MakeFilter(NavMesh::AllAreas, filter_);
    }
    void Box(const char* name, const Vector3& at, const Vector3& size, const Vector3& euler) {
        GameObject* box = GameObject::Create(name);
        box->transform()->SetPosition(at);
        box->transform()->SetRotation(QuaternionMath::Euler(euler.x, euler.y, euler.z));
        box->AddComponent<BoxCollider>()->SetSize(size);
        box->AddComponent<NavMeshSource>();
    }
    uint32_t Nearest(const Vector3& p, Vector3& on) {
        return world_->FindNearest(p, Vector3(2, 4, 2), filter_, on);
    }
    NavigationWorld* world_ = nullptr;
    dtQueryFilter filter_;
};

TEST_F(CorridorOnMixedGround, MovesAndCornersAreDetoursToTheBit) {
    std::mt19937 rng(57);
    std::uniform_real_distribution<float> across(-9.5f, 9.5f);
    std::uniform_real_distribution<float> turn(-3.14159f, 3.14159f);
    std::uniform_real_distribution<float> stride(0.0f, 0.6f);
    const dtNavMesh& mesh = *world_->Mesh();
    dtNavMeshQuery& query = *world_->Query();
    int steps = 0, crossings = 0;
    for (int trial = 0; trial < 40; ++trial) {
        Vector3 start, end;
        const uint32_t from = Nearest({across(rng), 1, across(rng)}, start);
        const uint32_t to = Nearest({across(rng), 1, across(rng)}, end);
        ASSERT_TRUE(from && to);
        uint32_t polys[kMaxPath];
        int count = 0;
        query.findPath(from, to, &start.x, &end.x, &filter_, polys, &count, kMaxPath);
        ASSERT_GT(count, 0);

        dtPathCorridor theirs;
        theirs.init(kMaxPath);
        theirs.reset(from, &start.x);
        theirs.setCorridor(&end.x, polys, count);
        NavCorridor ours(kMaxPath);
        ours.Reset(from, start);
        ours.SetCorridor(end, polys, count);

        for (int step = 0; step < 60; ++step, ++steps) {
            // Walks towards the next corner now and then, else wanders off in any direction (into
            // walls too); some steps stay put.
            float corners[3 * kCorners], oursCorners[3 * kCorners];
            unsigned char flags[kCorners], oursFlags[kCorners];
            dtPolyRef refs[kCorners], oursRefs[kCorners];
            const int n = theirs.findCorners(corners, flags, refs, kCorners, &query, &filter_);
            const int m = ours.FindCorners(oursCorners, oursFlags, oursRefs, kCorners, query);
            ASSERT_EQ(n, m) << "trial " << trial << " step " << step;
            EXPECT_TRUE(SameBits(corners, oursCorners, size_t(n) * 3));
            EXPECT_EQ(std::memcmp(flags, oursFlags, size_t(n)), 0);
            EXPECT_EQ(std::memcmp(refs, oursRefs, sizeof(dtPolyRef) * size_t(n)), 0);

            const Vector3 at = ours.Pos();
            Vector3 goal = at;
            if (step % 3 != 2 && n > 0) {
                const Vector3 corner(corners[0], corners[1], corners[2]);
                const Vector3 d = corner - at;
                const float len = glm::length(Vector3(d.x, 0, d.z));
                goal = len > 1e-6f ? at + d * std::min(stride(rng) / len, 1.0f) : corner;
            } else if (step % 5 != 4) {
                const float a = turn(rng), s = stride(rng) * 3.0f;
                goal = at + Vector3(std::cos(a) * s, 0.0f, std::sin(a) * s);
            }
            const uint32_t first = ours.FirstPoly();
            const bool moved = theirs.movePosition(&goal.x, &query, &filter_);
            EXPECT_EQ(moved, ours.MovePosition(goal, mesh, query, filter_, world_->Generation()));
            crossings += ours.FirstPoly() != first;
            ASSERT_TRUE(SameBits(theirs.getPos(), &ours.Pos().x, 3)) << "trial " << trial << " step " << step;
            ASSERT_EQ(theirs.getPathCount(), ours.PathCount());
            EXPECT_EQ(std::memcmp(theirs.getPath(), ours.Path(), sizeof(dtPolyRef) * size_t(ours.PathCount())), 0);
            EXPECT_TRUE(SameBits(theirs.getTarget(), &ours.Target().x, 3));
        }
    }
    // The walks went over many polygons, not one.
    EXPECT_GT(crossings, steps / 20);
}

} // namespace

namespace {

TEST(NavCorridor, APathLongerThanItHoldsKeepsItsFirstPolygons) {
    NavCorridor corridor(4);
    corridor.Reset(7, {1, 0, 1});
    const uint32_t polys[6] = {7, 8, 9, 10, 11, 12};
    corridor.SetCorridor({5, 0, 5}, polys, 6);
    ASSERT_EQ(corridor.PathCount(), 4);
    EXPECT_EQ(std::vector<uint32_t>(corridor.Path(), corridor.Path() + 4), std::vector<uint32_t>({7, 8, 9, 10}));
    EXPECT_EQ(corridor.Target(), Vector3(5, 0, 5));
    EXPECT_EQ(corridor.Pos(), Vector3(1, 0, 1));
}

} // namespace
