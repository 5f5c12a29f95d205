// A tile an obstacle carves is voxelised once and its field copied for every later build; the tiles
// must be byte for byte the ones a fresh voxelisation builds, wherever the obstacle stands. A
// batch built ahead on a worker must be those tiles too, and be handed over only for its input.

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavTileCache.h"
#include "engine/navigation/NavTileRebuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

using namespace engine;

namespace {

// Walkable boxes' top faces plus a blocking wall's, as the sources hand them over.
void AddQuad(NavInputGeometry& g, float x0, float z0, float x1, float z1, float y, unsigned char area) {
    const int base = static_cast<int>(g.vertices.size() / 3);
    g.vertices.insert(g.vertices.end(), {x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0});
    g.triangles.insert(g.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    g.areas.insert(g.areas.end(), {area, area});
}

NavInputGeometry Yard() {
    NavInputGeometry g;
    AddQuad(g, -12, -12, 12, 12, 0.0f, 1);   // the floor, "Walkable"
    AddQuad(g, -3, -8, -1, 8, 0.6f, 1);      // a low step on it
    AddQuad(g, 4, -6, 5, 6, 3.0f, 0);        // the top of a wall, blocking
    return g;
}

NavObstacleVolume Box(float x, float z) {
    NavObstacleVolume o;
    const float h = 1.5f; // half size, grown by the agent radius already
    o.footprint = {x - h, 0.0f, z - h, x - h, 0.0f, z + h, x + h, 0.0f, z + h, x + h, 0.0f, z - h};
    o.ymin = -0.5f;
    o.ymax = 2.0f;
    o.min = Vector3(x - h, -0.5f, z - h);
    o.max = Vector3(x + h, 2.0f, z + h);
    return o;
}

NavObstacleVolume Cylinder(float x, float z) {
    NavObstacleVolume o;
    o.cylinder = true;
    o.base = Vector3(x, -0.5f, z);
    o.radius = 1.2f;
    o.height = 2.5f;
    o.min = Vector3(x - 1.2f, -0.5f, z - 1.2f);
    o.max = Vector3(x + 1.2f, 2.0f, z + 1.2f);
    return o;
}

std::string Bytes(const NavTileData& tile) {
    return tile.Get() ? std::string(reinterpret_cast<const char*>(tile.Get()), size_t(tile.Size())) : std::string();
}

NavMeshBuildSettings SmallTiles() {
    NavMeshBuildSettings settings;
    settings.tileSize = 32; // several tiles, so an obstacle crosses tile edges
    return settings;
}

} // namespace

TEST(NavMeshBuilderTest, ACarvedTileBuiltFromTheKeptFieldIsTheFreshlyVoxelisedTile) {
    const NavMeshBuilder kept(SmallTiles(), Yard());
    ASSERT_GT(kept.TilesX() * kept.TilesZ(), 1);
    // The obstacle moves across the yard (over the step and against the wall), as a cart would; then
    // it goes, and the tile is built bare from the field the carving left behind.
    const std::initializer_list<std::vector<NavObstacleVolume>> poses = {
        {Box(-2.0f, 0.0f)}, {Box(-1.0f, 0.5f)}, {Box(3.5f, 1.0f), Cylinder(-6.0f, -6.0f)},
        {Cylinder(0.0f, 2.0f)}, {}};
    int carvedBuilds = 0;
    for (const std::vector<NavObstacleVolume>& obstacles : poses)
        for (int z = 0; z < kept.TilesZ(); ++z)
            for (int x = 0; x < kept.TilesX(); ++x) {
                const NavMeshBuilder fresh(SmallTiles(), Yard());
                carvedBuilds += kept.HasField(x, z) && !obstacles.empty();
                EXPECT_EQ(Bytes(kept.BuildTile(x, z, obstacles)), Bytes(fresh.BuildTile(x, z, obstacles)))
                    << "tile " << x << ", " << z << " with " << obstacles.size() << " obstacles";
            }
    EXPECT_GT(carvedBuilds, 0) << "no build came from a kept field";
}

TEST(NavMeshBuilderTest, APreparedTileBuildsAsAnUnpreparedOne) {
    const NavMeshBuilder prepared(SmallTiles(), Yard());
    const NavMeshBuilder fresh(SmallTiles(), Yard());
    const std::vector<NavObstacleVolume> obstacles = {Box(-2.0f, 0.0f)};
    for (int z = 0; z < prepared.TilesZ(); ++z)
        for (int x = 0; x < prepared.TilesX(); ++x) {
            prepared.PrepareField(x, z);
            EXPECT_TRUE(prepared.HasField(x, z));
            EXPECT_EQ(Bytes(prepared.BuildTile(x, z, {})), Bytes(fresh.BuildTile(x, z, {})));
            EXPECT_EQ(Bytes(prepared.BuildTile(x, z, obstacles)), Bytes(fresh.BuildTile(x, z, obstacles)));
        }
}

NavTilePlan EveryTile(const NavMeshBuilder& builder, std::vector<NavObstacleVolume> obstacles) {
    NavTilePlan plan;
    for (int x = 0; x < builder.TilesX(); ++x)
        for (int z = 0; z < builder.TilesZ(); ++z)
            plan.tiles.emplace_back(x, z);
    plan.obstacles = std::move(obstacles);
    return plan;
}

TEST(NavMeshBuilderTest, ABatchBuiltAheadIsTheQuerysOwnAndIsTakenOnlyForItsInput) {
    const NavMeshBuilder builder(SmallTiles(), Yard());
    const NavMeshBuilder fresh(SmallTiles(), Yard());
    NavTileCache cache;
    const NavTilePlan there = EveryTile(builder, {Box(-2.0f, 0.0f)});
    const NavTileBatch expected = NavTileBatch::Build(fresh, NavTileCache(), there);

    NavBackgroundRebuild ahead;
    ahead.Start(builder, cache, there);
    EXPECT_TRUE(ahead.Holds(builder, there));
    EXPECT_FALSE(ahead.Holds(fresh, there)) << "another builder's batch";
    NavTileBatch taken;
    ASSERT_TRUE(ahead.Take(builder, there, cache, taken));
    ASSERT_EQ(taken.tiles.size(), expected.tiles.size());
    for (size_t i = 0; i < taken.tiles.size(); ++i)
        EXPECT_EQ(Bytes(taken.tiles[i]), Bytes(expected.tiles[i])) << "tile " << i;
    EXPECT_EQ(ahead.Taken(), 1);

    // Started for one pose and asked for another (the obstacle moved a quarter metre since): the
    // query gets nothing and builds itself, but the batch's tiles are kept for their own input.
    const NavTilePlan started = EveryTile(builder, {Box(-1.0f, 0.5f)});
    const NavTilePlan asked = EveryTile(builder, {Box(-1.0f, 0.75f)});
    const size_t kept = cache.Size();
    ahead.Start(builder, cache, started);
    NavTileBatch none;
    EXPECT_FALSE(ahead.Take(builder, asked, cache, none));
    EXPECT_TRUE(none.tiles.empty());
    EXPECT_EQ(ahead.Taken(), 1);
    EXPECT_GT(cache.Size(), kept);
    const NavTileBatch again = NavTileBatch::Build(builder, cache, started);
    EXPECT_TRUE(std::none_of(again.fresh.begin(), again.fresh.end(), [](char f) { return f != 0; }))
        << "the dropped batch's tiles were not kept";
    EXPECT_FALSE(ahead.Holds(builder, started));
}
