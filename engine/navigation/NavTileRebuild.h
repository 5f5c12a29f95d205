#pragma once
// Building a batch of mesh tiles, on this thread or on a worker started ahead of the query that
// needs them. A carving obstacle that moves or switches rebuilds the tiles under it, several
// million instructions a tile; started at the end of the frame it changed in, the batch is built
// while the next frame runs and is taken by that frame's first query. The query takes it only
// when it asks for the same tiles with the same obstacle volumes from the same builder, so the
// tiles are those the query would have built itself.

#include "engine/navigation/NavMeshBuilder.h"

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class NavTileCache;

/// Runs `job(i)` for i in 0 .. count - 1 on up to 8 threads, each index once.
void ForEachTileInParallel(int count, const std::function<void(int)>& job);

/// Which tiles to build, with which obstacles.
struct NavTilePlan {
    std::vector<std::pair<int, int>> tiles; // (x, z), each once
    std::vector<NavObstacleVolume> obstacles;

    /// Bit for bit the same input (float fields compared as bits, so -0 is not 0).
    bool SameAs(const NavTilePlan& other) const;
};

/// The tiles of a plan in its order, with each one's cache key and whether it was built afresh.
struct NavTileBatch {
    std::vector<NavTileData> tiles;
    std::vector<std::string> keys;
    std::vector<char> fresh;

    /// Builds the plan's tiles (those in `cache` copied) on the build's threads. Reads the cache
    /// only, so it may run while nothing writes it.
    static NavTileBatch Build(const NavMeshBuilder& builder, const NavTileCache& cache, const NavTilePlan& plan);
    /// Keeps the fresh tiles in `cache`.
    void StoreFresh(NavTileCache& cache) const;
};

/// One batch built on a worker thread. While it runs, the builder's tiles and the cache are
/// the worker's to read (and the builder's kept fields its to write): the owner writes neither
/// until it took or dropped the batch.
class NavBackgroundRebuild {
public:
    NavBackgroundRebuild() = default;
    ~NavBackgroundRebuild() { Drop(); }
    NavBackgroundRebuild(const NavBackgroundRebuild&) = delete;
    NavBackgroundRebuild& operator=(const NavBackgroundRebuild&) = delete;

    /// Starts building `plan` with `builder`. A batch started before is waited for first, its
    /// fresh tiles kept in `cache` when it was `builder`'s.
    void Start(const NavMeshBuilder& builder, NavTileCache& cache, NavTilePlan plan);
    /// The same for several plans, built side by side: none is taken by a query, their tiles
    /// only enter the cache (for inputs a query may ask for).
    void Start(const NavMeshBuilder& builder, NavTileCache& cache, std::vector<NavTilePlan> plans);
    /// True when a batch for `plan` with `builder` was started and not yet taken or dropped.
    bool Holds(const NavMeshBuilder& builder, const NavTilePlan& plan) const;
    /// Waits for the batch; when it was started for `plan` with `builder`, moves it to `out` and
    /// returns true. A batch for another input is dropped; either way its fresh tiles enter `cache`
    /// (their keys are their whole input, so they are right for any later query).
    bool Take(const NavMeshBuilder& builder, const NavTilePlan& plan, NavTileCache& cache, NavTileBatch& out);
    /// Waits for the batch, if any, and forgets it (for when its builder goes).
    void Drop();

    /// Batches taken by a query, and batches started (for the figures of a run).
    int Taken() const { return taken_; }
    int Started() const { return started_; }

private:
    const NavMeshBuilder* builder_ = nullptr;
    std::vector<NavTilePlan> plans_;
    std::vector<NavTileBatch> batches_;
    std::thread worker_;
    int taken_ = 0;
    int started_ = 0;
};

} // namespace engine
