/*
 * Builds batches of tiles on several threads, copying from the cache what was built before, and
 * can run a batch on a worker ahead of the query that wants it. A build never writes the cache: it
 * notes the fresh tiles, and StoreFresh enters them later on the owner's thread.
 * NavBackgroundRebuild holds one job at a time; Start first finishes the one before, Take joins
 * the worker and hands over a matching batch, and Drop joins it and throws the result away.
 */
#include "engine/navigation/NavTileRebuild.h"

#include "engine/navigation/NavTileCache.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {

/// Tile (x, z) from the cache when its input was built before, else built (and `built` set).
NavTileData CachedTile(const NavMeshBuilder& builder, const NavTileCache& cache, int x, int z,
                       const std::vector<NavObstacleVolume>& obstacles, std::string& key, bool& built) {
    key = builder.TileKey(x, z, obstacles);
    NavTileData tile;
    built = false;
    // An empty key is not looked up and its tile not marked as built, so nothing is stored under
    // it.
    if (key.empty() || !cache.Find(key, tile)) {
        tile = builder.BuildTile(x, z, obstacles);
        built = !key.empty();
    }
    return tile;
}

// A NaN matches itself this way, where == would make two equal plans differ.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameVolume(const NavObstacleVolume& a, const NavObstacleVolume& b) {
    // Sizes are compared before the values, since std::equal reads as many floats from b as a has.
    return a.cylinder == b.cylinder && a.footprint.size() == b.footprint.size() &&
           std::equal(a.footprint.begin(), a.footprint.end(), b.footprint.begin(),
                      [](float u, float v) { return SameBits(u, v); }) &&
           SameBits(a.base, b.base) && SameBits(a.radius, b.radius) && SameBits(a.height, b.height) &&
           SameBits(a.ymin, b.ymin) && SameBits(a.ymax, b.ymax) && SameBits(a.min, b.min) &&
           SameBits(a.max, b.max);
}

} // namespace

// The threads share one counter and each takes the next index when free, so a slow tile does not
// hold up the others.
void ForEachTileInParallel(int count, const std::function<void(int)>& job) {
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    // The caller works too: 3 tiles on 16 hardware threads give 3 here, so 2 helpers. An unknown
    // thread count is reported as 0 and becomes 1.
    const int threads = std::min(count, std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
    // Declared after `next` and `work`, so the helpers are joined before what they refer to goes.
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
}

bool NavTilePlan::SameAs(const NavTilePlan& other) const {
    return tiles == other.tiles && obstacles.size() == other.obstacles.size() &&
           std::equal(obstacles.begin(), obstacles.end(), other.obstacles.begin(), SameVolume);
}

// Tiles only read the shared input and the cache (which nothing writes meanwhile), so they are
// voxelised on several threads at once; the new ones enter the cache afterwards, on the owner's
// thread.
NavTileBatch NavTileBatch::Build(const NavMeshBuilder& builder, const NavTileCache& cache,
                                 const NavTilePlan& plan) {
    NavTileBatch batch;
    const size_t count = plan.tiles.size();
    batch.tiles.resize(count);
    batch.keys.resize(count);
    // One char a tile, as the packed bits of a bool vector could not be written by several threads
    // at once.
    batch.fresh.assign(count, 0);
    ForEachTileInParallel(static_cast<int>(count), [&](int i) {
        bool fresh = false;
        const auto [x, z] = plan.tiles[size_t(i)];
        batch.tiles[size_t(i)] = CachedTile(builder, cache, x, z, plan.obstacles, batch.keys[size_t(i)], fresh);
        batch.fresh[size_t(i)] = fresh;
    });
    return batch;
}

void NavTileBatch::StoreFresh(NavTileCache& cache) const {
    for (size_t i = 0; i < tiles.size(); ++i)
        if (fresh[i])
            cache.Store(keys[i], tiles[i]);
}

void NavBackgroundRebuild::Start(const NavMeshBuilder& builder, NavTileCache& cache, NavTilePlan plan) {
    std::vector<NavTilePlan> plans;
    plans.push_back(std::move(plan));
    Start(builder, cache, std::move(plans));
}

void NavBackgroundRebuild::Start(const NavMeshBuilder& builder, NavTileCache& cache, std::vector<NavTilePlan> plans) {
    NavTileBatch unused;
    // An empty plan matches no batch that has tiles, so this waits for the last job, keeps its
    // fresh tiles and drops it. worker_ must be joined before a new thread is assigned to it.
    Take(builder, {}, cache, unused);
    builder_ = &builder;
    plans_ = std::move(plans);
    batches_.clear();
    batches_.resize(plans_.size());
    ++started_;
    worker_ = std::thread([this, &builder, &cache] {
        if (plans_.size() == 1) {
            batches_[0] = NavTileBatch::Build(builder, cache, plans_[0]);
            return;
        }
        // Several plans may build one tile: its kept field is made first, once, so that their
        // builds on the build's threads only read it.
        std::vector<std::pair<int, int>> tiles;
        for (const NavTilePlan& plan : plans_)
            tiles.insert(tiles.end(), plan.tiles.begin(), plan.tiles.end());
        std::sort(tiles.begin(), tiles.end());
        tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
        ForEachTileInParallel(static_cast<int>(tiles.size()),
                              [&](int i) { builder.PrepareField(tiles[size_t(i)].first, tiles[size_t(i)].second); });
        ForEachTileInParallel(static_cast<int>(plans_.size()), [&](int i) {
            batches_[size_t(i)] = NavTileBatch::Build(builder, cache, plans_[size_t(i)]);
        });
    });
}

// Needs no join, as the worker writes batches_ and only reads plans_. A job of several plans never
// matches.
bool NavBackgroundRebuild::Holds(const NavMeshBuilder& builder, const NavTilePlan& plan) const {
    return builder_ == &builder && plans_.size() == 1 && plans_[0].SameAs(plan);
}

bool NavBackgroundRebuild::Take(const NavMeshBuilder& builder, const NavTilePlan& plan, NavTileCache& cache,
                                NavTileBatch& out) {
    if (!builder_)
        return false;
    const bool same = Holds(builder, plan);
    if (worker_.joinable())
        worker_.join();
    // Kept only while the builder lives: a batch of another builder is dropped by its owner first.
    if (builder_ == &builder)
        for (const NavTileBatch& batch : batches_)
            batch.StoreFresh(cache);
    if (same) {
        out = std::move(batches_[0]);
        ++taken_;
    }
    builder_ = nullptr;
    plans_.clear();
    batches_.clear();
    return same;
}

void NavBackgroundRebuild::Drop() {
    if (worker_.joinable())
        worker_.join();
    builder_ = nullptr;
    plans_.clear();
    batches_.clear();
}

} // namespace engine
