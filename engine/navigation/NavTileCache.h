#pragma once
// Built navigation tiles kept by their whole input: the tile's place and voxel grid, the agent
// settings, its triangles' corners and areas, and the obstacle volumes over it. The same input
// always builds the same bytes, so a tile whose input comes again (a region loaded a second time,
// an obstacle switched back) is copied instead of voxelised again. Whole inputs are compared, not
// only their hashes, so a lookup never hands over another tile's data.

#include "engine/navigation/NavMeshBuilder.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class NavTileCache {
public:
    /// Beyond this many bytes of keys and tiles the oldest entries go first.
    static constexpr size_t kDefaultBudget = size_t(64) << 20;

    explicit NavTileCache(size_t budget = kDefaultBudget) : budget_(budget) {}

    /// True (with a copy of the tile in `out`) when a tile was built from `key` before. An input
    /// that built no tile (nothing walkable) is kept too, as an empty `out`.
    bool Find(const std::string& key, NavTileData& out) const;
    /// Keeps the tile built from `key`.
    void Store(const std::string& key, const NavTileData& tile);

    size_t Hits() const { return hits_; }
    size_t Size() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        std::vector<unsigned char> data;
        size_t order = 0;
    };
    void Evict();

    size_t budget_;
    size_t bytes_ = 0;
    size_t stored_ = 0;
    mutable std::atomic<size_t> hits_{0}; // lookups run on the build's threads at once
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace engine
