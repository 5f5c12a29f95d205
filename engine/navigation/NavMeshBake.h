#pragma once
// A scene's navigation mesh baked when the scene is made, kept in a file beside the scene
// ("3. Meadows.json" -> "3. Meadows.navmesh"), so that loading the scene adds its tiles instead of
// voxelising them. The file holds a key of everything the mesh is built from (the gathered
// triangles and areas, the build settings, the Detour format) and each tile's bytes under a hash
// of that tile's whole input: the tiles as they were built at load, and for a tile an obstacle
// carved then, the tile without the obstacle too, which the mesh goes back to when it leaves.

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NavMeshBake {
public:
    /// A 64-bit hash of bytes; equal inputs give equal hashes on every build of the game.
    static uint64_t Hash(std::string_view bytes);
    /// The key of a mesh's whole input: settings, vertices, triangles and areas.
    static uint64_t InputKey(const NavMeshBuildSettings& settings, const NavInputGeometry& geometry);
    /// The bake file of a scene file: its name with ".navmesh" for its extension.
    static std::string PathFor(std::string_view scenePath);

    NavMeshBake() = default;
    explicit NavMeshBake(uint64_t inputKey) : inputKey_(inputKey) {}

    uint64_t InputKey() const { return inputKey_; }
    size_t TileCount() const { return tiles_.size(); }

    /// Keeps the tile built from the input whose NavMeshBuilder::TileKey is `tileKey` (an empty
    /// tile says the input builds nothing). A second tile for the same input is ignored.
    void Add(std::string_view tileKey, const NavTileData& tile);
    /// True (with a copy of the tile in `out`) when the bake holds a tile built from `tileKey`.
    bool Find(std::string_view tileKey, NavTileData& out) const;

    /// The file's bytes; the same bake always gives the same bytes.
    std::string Serialize() const;
    /// Reads the bytes Serialize wrote; false (and the bake left empty) when they are not such bytes.
    bool Deserialize(std::string_view bytes);

private:
    struct Tile {
        uint64_t key = 0;
        std::vector<unsigned char> data;
    };
    const Tile* FindTile(uint64_t key) const;

    uint64_t inputKey_ = 0;
    std::vector<Tile> tiles_; // sorted by key
};

} // namespace engine
