#pragma once
// Turns walkable triangles and obstacle volumes into Detour tiles with Recast. The scene's extent
// is cut into square tiles so that a switched obstacle rebuilds only the tiles it touches.

#include "engine/math/Types.h"
#include "engine/navigation/NavMeshTypes.h"

#include <string>
#include <vector>

#include <memory>

class rcContext;
struct dtNavMeshParams;
struct rcCompactHeightfield;
struct rcConfig;

namespace engine {

/// Triangles to build from, in world space, with one Recast area per triangle: 0 marks geometry
/// that only blocks (walls, "Not Walkable"), n + 1 marks walkable surface of area n.
struct NavInputGeometry {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per triangle
    std::vector<unsigned char> areas;
};

/// A volume carved out of the mesh: a box footprint (convex, in x/z) or an upright cylinder.
struct NavObstacleVolume {
    bool cylinder = false;
    std::vector<float> footprint; // x, y, z per corner (boxes)
    Vector3 base{0.0f};           // cylinders: centre of the bottom
    float radius = 0.0f;
    float height = 0.0f;
    float ymin = 0.0f; // boxes: vertical extent
    float ymax = 0.0f;
    Vector3 min{0.0f}; // world bounds, already grown by the agent radius
    Vector3 max{0.0f};
};

/// Detour tile data from dtCreateNavMeshData; frees it unless handed over with Release.
class NavTileData {
public:
    NavTileData() = default;
    NavTileData(unsigned char* data, int size) : data_(data), size_(size) {}
    ~NavTileData();
    NavTileData(NavTileData&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
    }
    NavTileData& operator=(NavTileData&& other) noexcept;
    NavTileData(const NavTileData&) = delete;
    NavTileData& operator=(const NavTileData&) = delete;
    /// A copy of `size` bytes in Detour's allocator (which frees a tile it owns); empty for none.
    static NavTileData Copy(const unsigned char* bytes, int size);

    unsigned char* Get() const { return data_; }
    int Size() const { return size_; }
    /// Hands the data to a navigation mesh that frees it.
    unsigned char* Release() {
        unsigned char* d = data_;
        data_ = nullptr;
        return d;
    }

private:
    unsigned char* data_ = nullptr;
    int size_ = 0;
};

class NavMeshBuilder {
public:
    struct CompactFieldDeleter {
        void operator()(rcCompactHeightfield* field) const;
    };
    using Field = std::unique_ptr<rcCompactHeightfield, CompactFieldDeleter>;

    NavMeshBuilder(const NavMeshBuildSettings& settings, NavInputGeometry geometry);

    /// False when there is nothing walkable to build from.
    bool HasGeometry() const { return !geometry_.triangles.empty(); }
    /// The mesh parameters for this geometry's tile grid; false when the grid is too large.
    bool MeshParams(dtNavMeshParams& params) const;
    int TilesX() const { return tilesX_; }
    int TilesZ() const { return tilesZ_; }
    /// The tiles overlapping the x/z box, clamped to the grid; false when none.
    bool TileRange(const Vector3& min, const Vector3& max, int& x0, int& z0, int& x1, int& z1) const;
    /// Builds tile (x, z) with the obstacles; empty data when the tile has no walkable surface.
    NavTileData BuildTile(int x, int z, const std::vector<NavObstacleVolume>& obstacles) const;
    /// Voxelises tile (x, z) up to the carving, so that its builds with obstacles only copy the
    /// field. Builds on different threads may prepare or build different tiles at once.
    void PrepareField(int x, int z) const;
    /// True when tile (x, z) is prepared (or has nothing to voxelise).
    bool HasField(int x, int z) const;
    /// True when the obstacle enters the build (and the key) of tile (x, z), its border included.
    bool Touches(const NavObstacleVolume& o, int x, int z) const;
    /// Everything BuildTile reads for tile (x, z), as bytes: equal keys build equal tiles.
    std::string TileKey(int x, int z, const std::vector<NavObstacleVolume>& obstacles) const;
    /// The agent radius the mesh keeps from walls, in world units.
    float AgentRadius() const { return settings_.agentRadius; }
    float CellHeight() const { return ch_; }

private:
    void TileConfig(int x, int z, rcConfig& cfg) const;
    static bool Overlaps(const NavObstacleVolume& o, const rcConfig& cfg);
    /// The tile's walkable field, eroded by the agent radius: all of a build before the carving.
    Field ErodedField(int x, int z, const rcConfig& cfg, rcContext& ctx) const;

    NavMeshBuildSettings settings_;
    NavInputGeometry geometry_;
    float bmin_[3] = {0, 0, 0};
    float bmax_[3] = {0, 0, 0};
    float cs_ = 0.2f;
    float ch_ = 0.1f;
    int tilesX_ = 0;
    int tilesZ_ = 0;
    int borderCells_ = 0;
    // Triangles overlapping each tile (with its border), row by row.
    std::vector<std::vector<int>> tileTriangles_;
    // The eroded fields of the tiles obstacles carved or may carve, by tile; each slot is only
    // written by the one build of its tile, so parallel builds of other tiles do not race.
    mutable std::vector<Field> eroded_;
};

} // namespace engine
