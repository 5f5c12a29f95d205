#pragma once
// The navigation module of one engine: the named areas, the mesh built from the loaded scenes'
// NavMeshSource geometry (when a scene has loaded, and lazily after sources or obstacles change),
// and the queries on it. Area n of a polygon is flag bit n, so an area mask filters polygons;
// up to 16 areas exist: "Walkable" = 0, "Not Walkable" = 1 (never walkable), "Jump" = 2, and
// names defined later take the next free numbers.

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Types.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/navigation/NavTileCache.h"
#include "engine/navigation/NavTileRebuild.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshBuilder;
class NavMeshObstacle;
class NavMeshSource;
struct NavObstacleVolume;

class NavigationWorld : public EngineModule {
public:
    static constexpr int kMaxAreas = 16;

    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    /// The running engine's navigation world; null when no engine runs.
    static NavigationWorld* Find();

    /// Builds the mesh from every loaded scene's sources, taking the tiles from the scene's baked
    /// mesh when it was baked from the same sources and settings (a warning names a bake file that is
    /// missing or stale, and the mesh is built as without one).
    void OnSceneLoaded(Scene& scene) override;
    /// Starts building, on a worker thread, the tiles the obstacles' changes of this frame need,
    /// so the next frame's first query takes them instead of building them (while queries come).
    void EndFrame() override;
    /// Makes scene loads bake instead: each loaded scene's mesh is built afresh and written to
    /// `folder` + "/" + the scene's path, as NavMeshBake::PathFor names it. Empty (the default)
    /// reads the bakes beside the scenes.
    void SetBakeFolder(std::string folder) { bakeFolder_ = std::move(folder); }
    /// The tiles the last whole build took from a bake.
    int BakedTiles() const { return bakedTiles_; }

    // --- areas -----------------------------------------------------------------------------------
    /// Number of the named area; -1 when no area has that name.
    int AreaFromName(std::string_view name) const;
    /// Number of the named area, defining it when new; -1 (with an error) when all are taken.
    int DefineArea(std::string_view name);
    float AreaCost(int area) const;
    void SetAreaCost(int area, float cost);
    /// Changes whenever an area cost is set, so filters made from the costs know they are stale.
    uint64_t AreaCostsStamp() const { return costsStamp_; }

    // --- the mesh --------------------------------------------------------------------------------
    /// Settings the next build uses; changing them rebuilds on the next query.
    const NavMeshBuildSettings& Settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& settings);
    /// Rebuilds the whole mesh now.
    void Rebuild();
    /// Brings the mesh up to date with the sources and obstacles (queries call it first).
    /// Inline: every agent and query asks each frame, and after the frame's first look at the
    /// obstacles there is nothing to do until one is marked.
    void Refresh() {
        queriedSinceFrameEnd_ = true;
        if (!building_ && built_ && !fullRebuild_ && obstacleCheckFrame_ == Time::frameCount() && dirty_.empty())
            return;
        RefreshNow();
    }
    /// True while a whole rebuild waits for the next query (sources changed).
    bool RebuildPending() const { return fullRebuild_ || (!built_ && !sources_.empty()); }
    /// True when a mesh with at least one tile exists.
    bool HasMesh();
    /// The tiles built so far in this engine, by their input.
    const NavTileCache& TileCache() const { return tileCache_; }
    /// Tile rebuilds started at a frame's end, and those a query took (the others were built again).
    int RebuildsStartedAhead() const { return background_.Started(); }
    int RebuildsTakenAhead() const { return background_.Taken(); }
    /// Counts rebuilds; paths from an older mesh are stale.
    uint64_t Generation() const { return generation_; }

    // --- queries ---------------------------------------------------------------------------------
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    /// Walks straight from `from` towards `to` on the mesh; true when an edge stops it before.
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask);

    // --- engine-internal -------------------------------------------------------------------------
    /// The filter for an area mask, with the area costs.
    void MakeFilter(int areaMask, dtQueryFilter& filter) const;
    /// Half size of the box searched for the mesh around a query point.
    Vector3 SearchExtents() const;
    /// The polygon nearest `point` within `extents`; 0 when none. Writes the nearest point.
    uint32_t FindNearest(const Vector3& point, const Vector3& extents, const dtQueryFilter& filter,
                         Vector3& nearest);
    /// Opens a query at `from`: the mesh brought up to date, the filter for `areaMask` and the polygon
    /// nearest `from` with the point on it; 0 when there is no mesh or no polygon near enough.
    uint32_t OpenQuery(const Vector3& from, int areaMask, dtQueryFilter& filter, Vector3& start);
    /// A path over polygons from `from` (on polygon `startRef`) to `to`; fills `path`.
    bool FindPath(uint32_t startRef, const Vector3& from, const Vector3& to, const dtQueryFilter& filter,
                  const Vector3& extents, NavMeshPath& path, Vector3& end);
    dtNavMesh* Mesh() { return mesh_.get(); }
    dtNavMeshQuery* Query() { return query_.get(); }

    void Register(NavMeshSource* source);
    void Unregister(NavMeshSource* source);
    void Register(NavMeshObstacle* obstacle);
    void Unregister(NavMeshObstacle* obstacle);
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    /// An obstacle was switched on, off or moved: rebuild the tiles under `min`..`max`.
    void MarkRegion(const Vector3& min, const Vector3& max);
    void MarkSourcesChanged() { fullRebuild_ = true; }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    // On a scene load: the scene's bake file, and whether the load writes it rather than reads it.
    struct SceneBakeFile {
        std::string path;
        bool write = false;
    };
    void BuildAll(const SceneBakeFile* load = nullptr);
    NavInputGeometry GatherGeometry();
    /// Every tile of the grid in tile order: from `bake` where it holds the tile's input, else from
    /// the cache or built.
    std::vector<NavTileData> MakeTiles(const NavMeshBake* bake,
                                       const std::vector<NavObstacleVolume>& obstacles);
    void WriteBake(const std::string& path, uint64_t inputKey, const std::vector<NavTileData>& tiles,
                   const std::vector<NavObstacleVolume>& obstacles) const;
    void RebuildTiles();
    struct Region;
    /// The tiles under the regions, sorted, each once.
    std::vector<std::pair<int, int>> TilesUnder(const std::vector<Region>& regions) const;
    void PrepareCarvedTiles(const std::vector<NavObstacleVolume>& obstacles);
    void WarmUpSwitchableObstacles(const Scene& scene);
    void CheckObstacles();
    void NotifyAgents();
    /// The carving obstacles' volumes, each remembered as what its obstacle carved.
    std::vector<NavObstacleVolume> ObstacleVolumes() const;
    /// The same volumes, nothing remembered.
    std::vector<NavObstacleVolume> CarvingVolumes() const;
    /// Sizes the path and ray queries' working room on first use.
    void MakeScratch();

    std::array<std::string, kMaxAreas> areaNames_;
    std::array<float, kMaxAreas> areaCosts_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<NavMeshBuilder> builder_;
    NavTileCache tileCache_;
    Engine& engine_;
    // The bakes of the loaded scenes that have one, by the scene's path.
    struct SceneBake {
        std::string scenePath;
        NavMeshBake bake;
    };
    std::vector<SceneBake> bakes_;
    std::string bakeFolder_;
    int bakedTiles_ = 0;
    std::vector<NavMeshSource*> sources_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<NavMeshAgent*> agents_;
    struct Region {
        Vector3 min;
        Vector3 max;
    };
    /// Refresh past its quick look: builds, looks at the obstacles, rebuilds marked tiles.
    void RefreshNow();
    std::vector<Region> dirty_;
    // Working room of the path and ray queries, kept from query to query so they allocate nothing.
    std::vector<uint32_t> polyScratch_;
    std::vector<float> cornerScratch_;
    uint64_t generation_ = 0;
    uint64_t costsStamp_ = 1;
    int obstacleCheckFrame_ = -1;
    bool fullRebuild_ = false;
    bool built_ = false;
    bool building_ = false;
    bool queriedSinceFrameEnd_ = false;
    // Last, so it stops (and lets go of the builder and the cache) before they go.
    NavBackgroundRebuild background_;
};

} // namespace engine
