/*
 * Builds the walkable mesh from the sources' colliders, keeps it current as obstacles change, and
 * answers point, path and ray queries over it through Detour. Changes only leave marks: sources
 * and settings ask for a full build, obstacles add dirty regions, and RefreshNow does the work
 * later. A build takes its tiles from a bake, the cache, the worker or fresh voxelising, adds them
 * in a fixed order, raises generation_ and tells the agents. The worker reads builder_ and
 * tileCache_, so it is joined before the builder is replaced or the cache written.
 */
#include "engine/navigation/NavigationWorld.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavTileRebuild.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleSoup.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"

#include <algorithm>
#include <cfloat>
#include <filesystem>

namespace engine {

namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kQueryNodes = 8192;

// Area 1 ("Not Walkable") only blocks; area n otherwise is Recast area n + 1 (0 is Recast's "none").
unsigned char RecastArea(int area) {
    return area == 1 ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

// True when `source` is the nearest enabled source at or above the collider's object: a child
// marked with its own source (a "Not Walkable" block on a walkable floor) keeps its own area.
bool OwnedBy(const Collider& collider, const NavMeshSource& source) {
    // Climbs from the collider towards the root. Meeting `source` first gives true; another
    // enabled source met before it takes the collider, and a disabled one is passed over.
    for (const Transform* t = collider.transform(); t; t = t->parent()) {
        if (t == source.transform())
            return true;
        for (NavMeshSource* other : t->gameObject()->GetComponents<NavMeshSource>())
            if (other != &source && other->enabled())
                return false;
    }
    return true;
}

} // namespace

void NavigationWorld::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine) {
    areaCosts_.fill(1.0f);
    areaNames_[0] = "Walkable";
    areaNames_[1] = "Not Walkable";
    areaNames_[2] = "Jump";
    areaCosts_[2] = 2.0f;
}

NavigationWorld::~NavigationWorld() {
    // The worker reads builder_ and tileCache_, so it must end before the members go. Agents may
    // outlive the world, hence the cleared pointers.
    background_.Drop();
    for (NavMeshAgent* a : agents_)
        a->world_ = nullptr;
}

NavigationWorld* NavigationWorld::Find() {
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        return nullptr;
    return engine->GetModule<NavigationWorld>();
}

void NavigationWorld::OnSceneLoaded(Scene& scene) {
    // The bakes of scenes unloaded since are let go; this scene's is read when it has one.
    const std::vector<Scene*> loaded = engine_.Scenes().LoadedScenes();
    std::erase_if(bakes_, [&loaded](const SceneBake& b) {
        return std::none_of(loaded.begin(), loaded.end(),
                            [&b](const Scene* s) { return s->path() == b.scenePath; });
    });
    if (scene.path().empty()) {
        BuildAll();
        WarmUpSwitchableObstacles(scene);
        return;
    }
    SceneBakeFile file;
    file.write = !bakeFolder_.empty();
    const std::string& folder = file.write ? bakeFolder_ : engine_.Config().dataPath;
    file.path = NavMeshBake::PathFor(folder + "/" + scene.path());
    const bool held = std::any_of(bakes_.begin(), bakes_.end(),
                                  [&scene](const SceneBake& b) { return b.scenePath == scene.path(); });
    if (!file.write && !held && Files::Exists(file.path)) {
        SceneBake bake{scene.path(), {}};
        Result<std::string> bytes = Files::ReadRegularFile(file.path, SceneLoader::kMaxSceneBytes);
        // One that cannot be read (a pipe, a device or a huge file among them) is kept empty: it
        // matches no input, so the load warns of it.
        if (bytes.ok())
            bake.bake.Deserialize(bytes.value());
        // Kept even when reading failed, so `held` stops another attempt while a scene with this
        // path stays loaded.
        bakes_.push_back(std::move(bake));
    }
    BuildAll(&file);
    WarmUpSwitchableObstacles(scene);
}

void NavigationWorld::WarmUpSwitchableObstacles(const Scene& scene) {
    // A region's scripts often switch on some of its obstacles as they start (a cart's stops
    // closed until it is called), and the first query after rebuilds the tiles under them. Those
    // tiles are built on a worker from now, with the obstacles on now and each one off that
    // touches the tile switched on alone, and all of those together, so that query finds them
    // in the cache; any other switching builds as before.
    if (!mesh_ || !builder_ || fullRebuild_)
        return;
    std::vector<NavObstacleVolume> off;
    for (GameObject* root : scene.GetRootGameObjects())
        for (const NavMeshObstacle* o : root->GetComponentsInChildren<NavMeshObstacle>(true))
            if (o->carving && !o->IsDestroyRequested() &&
                std::find(obstacles_.begin(), obstacles_.end(), o) == obstacles_.end())
                off.push_back(o->Volume(settings_.agentRadius, settings_.agentClimb));
    if (off.empty())
        return;
    std::vector<Region> regions;
    for (const NavObstacleVolume& v : off)
        regions.push_back({v.min, v.max});
    const std::vector<NavObstacleVolume> on = CarvingVolumes();
    std::vector<NavTilePlan> plans;
    for (const std::pair<int, int>& tile : TilesUnder(regions)) {
        std::vector<size_t> touching;
        for (size_t i = 0; i < off.size(); ++i)
            if (builder_->Touches(off[i], tile.first, tile.second))
                touching.push_back(i);
        // Each one alone, and all of them together.
        std::vector<std::vector<size_t>> choices;
        for (size_t i : touching)
            choices.push_back({i});
        // With obstacles 0 and 2 touching, the choices are {0}, {2} and {0, 2}; with one alone
        // this would only repeat it.
        if (touching.size() > 1)
            choices.push_back(touching);
        for (const std::vector<size_t>& chosen : choices) {
            NavTilePlan plan;
            plan.tiles = {tile};
            plan.obstacles = on;
            for (size_t i : chosen)
                plan.obstacles.push_back(off[i]);
            plans.push_back(std::move(plan));
        }
    }
    // The tiles reach the cache when the job is taken, which RebuildTiles does before it builds
    // anything itself.
    if (!plans.empty())
        background_.Start(*builder_, tileCache_, std::move(plans));
}

// An empty entry in areaNames_ is a free slot, so an empty name is never matched and gives -1.
int NavigationWorld::AreaFromName(std::string_view name) const {
    for (int i = 0; i < kMaxAreas; ++i)
        if (!areaNames_[size_t(i)].empty() && areaNames_[size_t(i)] == name)
            return i;
    return -1;
}

// Returns the area's index, giving a new name the first free slot from 3 on, as the constructor
// names 0 to 2. The -1 for an empty name or a full table makes GatherGeometry leave the source
// out.
int NavigationWorld::DefineArea(std::string_view name) {
    if (int existing = AreaFromName(name); existing >= 0)
        return existing;
    if (name.empty()) {
        Log::Error("Navigation area without a name; use \"Walkable\" or another name");
        return -1;
    }
    for (int i = 3; i < kMaxAreas; ++i)
        if (areaNames_[size_t(i)].empty()) {
            areaNames_[size_t(i)] = std::string(name);
            return i;
        }
    Log::Error("Navigation area \"{}\" cannot be defined: all {} areas are taken", name, kMaxAreas);
    return -1;
}

float NavigationWorld::AreaCost(int area) const {
    return area >= 0 && area < kMaxAreas ? areaCosts_[size_t(area)] : 1.0f;
}

void NavigationWorld::SetAreaCost(int area, float cost) {
    if (area >= 0 && area < kMaxAreas) {
        // Detour estimates the rest of a path from the straight distance; a cost under 1 would
        // make that estimate too high, and a search could miss the cheapest way. Costs go into
        // each query's filter, so no rebuild is needed.
        areaCosts_[size_t(area)] = std::max(cost, 1.0f);
        ++costsStamp_;
    }
}

void NavigationWorld::SetSettings(const NavMeshBuildSettings& settings) {
    settings_ = settings;
    fullRebuild_ = true;
}

void NavigationWorld::MakeFilter(int areaMask, dtQueryFilter& filter) const {
    // Detour's flags are 16 bits wide, so only the low half of the mask counts: -1 becomes 0xffff.
    // A polygon passes when its flags share a bit with the mask.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    for (int i = 0; i < kMaxAreas; ++i)
        filter.setAreaCost(i, areaCosts_[size_t(i)]);
}

Vector3 NavigationWorld::SearchExtents() const {
    // Half sizes of the search box: the default radius 0.5 and height 2 give (1, 2, 1), so the
    // search reaches 1 unit to each side and 2 up and down.
    return Vector3(settings_.agentRadius * 2.0f, settings_.agentHeight, settings_.agentRadius * 2.0f);
}

void NavigationWorld::Register(NavMeshSource* source) {
    sources_.push_back(source);
    fullRebuild_ = true;
}

void NavigationWorld::Unregister(NavMeshSource* source) {
    std::erase(sources_, source);
    fullRebuild_ = true;
}

void NavigationWorld::Register(NavMeshObstacle* obstacle) {
    obstacles_.push_back(obstacle);
    obstacle->Moved(); // remember the pose carved now
    NavObstacleVolume v = obstacle->Volume(settings_.agentRadius, settings_.agentClimb);
    MarkRegion(v.min, v.max);
}

void NavigationWorld::Unregister(NavMeshObstacle* obstacle) {
    std::erase(obstacles_, obstacle);
    // What must be healed is the place last carved, which may differ from where the obstacle
    // stands now. One that never carved left no hole.
    if (obstacle->hasCarved)
        MarkRegion(obstacle->carvedMin, obstacle->carvedMax);
    obstacle->hasCarved = false;
}

void NavigationWorld::Register(NavMeshAgent* agent) {
    agents_.push_back(agent);
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
    std::erase(agents_, agent);
}

void NavigationWorld::MarkRegion(const Vector3& min, const Vector3& max) {
    dirty_.push_back({min, max});
}

// Also records on each carving obstacle the bounds it is about to cut, which later tell which
// tiles to heal. Call it only when tiles are then built; CarvingVolumes gives the same list
// without the record.
std::vector<NavObstacleVolume> NavigationWorld::ObstacleVolumes() const {
    std::vector<NavObstacleVolume> out = CarvingVolumes();
    size_t i = 0;
    for (NavMeshObstacle* o : obstacles_) {
        // The test and the order must match CarvingVolumes, since out[i] is paired with the i-th
        // obstacle that passes.
        if (!o->carving || o->IsDestroyRequested())
            continue;
        o->carvedMin = out[i].min;
        o->carvedMax = out[i].max;
        o->hasCarved = true;
        ++i;
    }
    return out;
}

std::vector<NavObstacleVolume> NavigationWorld::CarvingVolumes() const {
    std::vector<NavObstacleVolume> out;
    for (const NavMeshObstacle* o : obstacles_)
        if (o->carving && !o->IsDestroyRequested())
            out.push_back(o->Volume(settings_.agentRadius, settings_.agentClimb));
    return out;
}

void NavigationWorld::Rebuild() {
    BuildAll();
}

NavInputGeometry NavigationWorld::GatherGeometry() {
    NavInputGeometry geometry;
    for (NavMeshSource* source : sources_) {
        GameObject* go = source->gameObject();
        if (!go->activeInHierarchy() || source->IsDestroyRequested())
            continue;
        const int area = DefineArea(source->area);
        if (area < 0)
            continue;
        const unsigned char rcArea = RecastArea(area);
        std::vector<Collider*> colliders =
            source->includeChildren ? go->GetComponentsInChildren<Collider>() : go->GetComponents<Collider>();
        for (Collider* c : colliders) {
            if (!c->enabled() || c->isTrigger() || c->IsDestroyRequested() || !OwnedBy(*c, *source))
                continue;
            TriangleSoup soup;
            c->AppendTriangles(soup);
            // Each soup counts its vertices from 0, so its indices are shifted by those already
            // gathered: after 8 vertices (24 floats) base is 8 and index 2 becomes 10.
            const int base = static_cast<int>(geometry.vertices.size() / 3);
            for (const Vector3& v : soup.vertices)
                geometry.vertices.insert(geometry.vertices.end(), {v.x, v.y, v.z});
            for (int index : soup.indices)
                geometry.triangles.push_back(base + index);
            // One area a triangle, so `areas` stays in step with `triangles`.
            geometry.areas.insert(geometry.areas.end(), size_t(soup.TriangleCount()), rcArea);
        }
    }
    return geometry;
}

// Returns one slot a tile, row by row along x; a slot with nothing walkable stays empty. Tiles
// found in the bake fill theirs at once; the others are listed in `places`, with their slot at the
// same index of `slots`, and built in one batch.
std::vector<NavTileData> NavigationWorld::MakeTiles(const NavMeshBake* bake,
                                                    const std::vector<NavObstacleVolume>& obstacles) {
    const size_t count = size_t(builder_->TilesX()) * size_t(builder_->TilesZ());
    std::vector<NavTileData> tiles(count);
    std::vector<std::pair<int, int>> places;
    std::vector<size_t> slots;
    places.reserve(count);
    slots.reserve(count);
    for (int z = 0; z < builder_->TilesZ(); ++z)
        for (int x = 0; x < builder_->TilesX(); ++x) {
            // With 5 tiles along x, tile (3, 2) has slot 2 * 5 + 3 = 13.
            const size_t slot = size_t(z) * size_t(builder_->TilesX()) + size_t(x);
            if (bake) {
                const std::string key = builder_->TileKey(x, z, obstacles);
                if (key.empty())
                    continue; // no triangles there: no tile
                if (bake->Find(key, tiles[slot])) {
                    // Kept as a built tile would be; an obstacle's tile without it too, for when it goes.
                    tileCache_.Store(key, tiles[slot]);
                    bakedTiles_ += tiles[slot].Get() != nullptr;
                    if (!obstacles.empty()) {
                        const std::string bare = builder_->TileKey(x, z, {});
                        NavTileData tile;
                        if (bare != key && bake->Find(bare, tile))
                            tileCache_.Store(bare, tile);
                    }
                    continue;
                }
            }
            places.emplace_back(x, z);
            slots.push_back(slot);
        }
    if (!places.empty()) {
        NavTileBatch built = NavTileBatch::Build(*builder_, tileCache_, NavTilePlan{std::move(places), obstacles});
        built.StoreFresh(tileCache_);
        for (size_t i = 0; i < built.tiles.size(); ++i)
            tiles[slots[i]] = std::move(built.tiles[i]);
    }
    return tiles;
}

// Keys are made just as MakeTiles makes them for a lookup, so a later load with the same input
// finds its tiles. A failed write is logged and the load goes on with the tiles it has.
void NavigationWorld::WriteBake(const std::string& path, uint64_t inputKey,
                                const std::vector<NavTileData>& tiles,
                                const std::vector<NavObstacleVolume>& obstacles) const {
    NavMeshBake bake(inputKey);
    for (int z = 0; z < builder_->TilesZ(); ++z)
        for (int x = 0; x < builder_->TilesX(); ++x) {
            const std::string key = builder_->TileKey(x, z, obstacles);
            if (key.empty())
                continue;
            bake.Add(key, tiles[size_t(z) * size_t(builder_->TilesX()) + size_t(x)]);
            // A tile an obstacle carves at load is kept without it as well, for when it goes.
            if (const std::string bare = builder_->TileKey(x, z, {}); bare != key)
                bake.Add(bare, builder_->BuildTile(x, z, {}));
        }
    const std::filesystem::path file(path);
    Status status = Files::CreateDirectory(file.parent_path());
    if (status.ok())
        status = Files::WriteAllText(file, bake.Serialize());
    if (!status.ok()) {
        Log::Error("Navigation mesh: the bake could not be written: {}", status.error().message);
        return;
    }
    Log::Info("[Navigation] Baked '{}': {} tiles", path, bake.TileCount());
}

// Replaces builder and mesh together. `load` is null for a build that has no scene file to match;
// then no bake is written and no warning given, though a bake already read can still be used.
void NavigationWorld::BuildAll(const SceneBakeFile* load) {
    background_.Drop(); // its builder goes
    fullRebuild_ = false;
    dirty_.clear();
    // RefreshNow returns at once while this is set, so a query made during the build cannot start
    // another.
    building_ = true;
    bakedTiles_ = 0;
    NavInputGeometry geometry = GatherGeometry();
    const bool writing = load && load->write;
    const NavMeshBake* bake = nullptr;
    uint64_t inputKey = 0;
    if (writing || !bakes_.empty()) {
        // Made here because the geometry moves into the builder below. All held bakes are tried,
        // as the input covers the registered sources and not just those of the loaded scene.
        inputKey = NavMeshBake::InputKey(settings_, geometry);
        for (const SceneBake& b : bakes_)
            if (!writing && b.bake.InputKey() == inputKey && b.bake.TileCount() > 0)
                bake = &b.bake;
    }
    builder_ = std::make_unique<NavMeshBuilder>(settings_, std::move(geometry));
    mesh_.reset();
    dtNavMeshParams params{};
    if (builder_->HasGeometry() && builder_->MeshParams(params)) {
        mesh_.reset(dtAllocNavMesh());
        if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
            Log::Error("Navigation mesh could not be set up");
            mesh_.reset();
        }
    }
    // A bake run without a mesh writes no file, so an old one would be left standing for this
    // scene.
    if (writing && !mesh_ && Files::Exists(load->path) && !Files::Delete(load->path))
        Log::Error("Navigation mesh: the old bake '{}' could not be removed", load->path);
    if (mesh_) {
        if (load && !writing && !bake) {
            if (Files::Exists(load->path))
                Log::Warning("Navigation mesh: '{}' was baked from other sources or settings, so the mesh is "
                             "built at load; scripts/bake_navmesh.sh bakes it again",
                             load->path);
            else
                Log::Warning("Navigation mesh: '{}' is missing, so the mesh is built at load; "
                             "scripts/bake_navmesh.sh bakes it",
                             load->path);
        }
        const std::vector<NavObstacleVolume> obstacles = ObstacleVolumes();
        std::vector<NavTileData> tiles = MakeTiles(bake, obstacles);
        PrepareCarvedTiles(obstacles);
        // Written before the mesh takes the tiles, which writes its links between them into them.
        if (writing)
            WriteBake(load->path, inputKey, tiles, obstacles);
        // Added in tile order, so the mesh is the same whatever the number of threads.
        for (NavTileData& tile : tiles)
            if (tile.Get() &&
                dtStatusSucceed(mesh_->addTile(tile.Get(), tile.Size(), DT_TILE_FREE_DATA, 0, nullptr)))
                tile.Release();
        if (!query_)
            query_.reset(dtAllocNavMeshQuery());
        if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
            Log::Error("Navigation mesh queries could not be set up");
            mesh_.reset();
        }
    }
    // Set even without a mesh, so that queries on an empty world do not build again each time,
    // until sources or settings change.
    built_ = true;
    building_ = false;
    ++generation_;
    // CheckObstacles now skips the rest of this frame; a move made later in it is seen in the
    // next.
    obstacleCheckFrame_ = Time::frameCount();
    // Comes after building_ is cleared, so agents may query the new mesh from their handlers.
    NotifyAgents();
}

void NavigationWorld::PrepareCarvedTiles(const std::vector<NavObstacleVolume>& obstacles) {
    // The tiles under the obstacles of the load are the ones built again when one moves or
    // switches; voxelised now, a rebuild there only carves and traces the outlines.
    std::vector<std::pair<int, int>> places;
    for (const NavObstacleVolume& o : obstacles) {
        int x0, z0, x1, z1;
        if (!builder_->TileRange(o.min, o.max, x0, z0, x1, z1))
            continue;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (!builder_->HasField(x, z))
                    places.emplace_back(x, z);
    }
    std::sort(places.begin(), places.end());
    // Two obstacles over one tile list it twice; left in, two threads would write the same field.
    places.erase(std::unique(places.begin(), places.end()), places.end());
    ForEachTileInParallel(static_cast<int>(places.size()), [&](int i) {
        builder_->PrepareField(places[size_t(i)].first, places[size_t(i)].second);
    });
}

// Sorted and without doubles: regions over (1, 1) to (2, 1) and over (2, 1) give (1, 1), (2, 1).
// The fixed order matters, as NavTilePlan::SameAs compares the lists in order.
std::vector<std::pair<int, int>> NavigationWorld::TilesUnder(const std::vector<Region>& regions) const {
    std::vector<std::pair<int, int>> tiles;
    for (const Region& r : regions) {
        int x0, z0, x1, z1;
        if (!builder_->TileRange(r.min, r.max, x0, z0, x1, z1))
            continue;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tiles.emplace_back(x, z);
    }
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    return tiles;
}

void NavigationWorld::RebuildTiles() {
    std::vector<Region> regions = std::move(dirty_);
    dirty_.clear();
    if (!mesh_ || !builder_)
        return;
    NavTilePlan plan;
    plan.tiles = TilesUnder(regions);
    if (plan.tiles.empty())
        return;
    building_ = true;
    plan.obstacles = ObstacleVolumes();
    // Started at the end of the last frame when the obstacles stood as they stand now; else built
    // here, on the build's threads like a whole mesh. Swapped in afterwards, in tile order.
    NavTileBatch built;
    // Also joins the worker and stores its fresh tiles when the plan differs, so the cache may be
    // read and written below.
    if (!background_.Take(*builder_, plan, tileCache_, built)) {
        built = NavTileBatch::Build(*builder_, tileCache_, plan);
        built.StoreFresh(tileCache_);
    }
    for (size_t i = 0; i < plan.tiles.size(); ++i) {
        const auto [x, z] = plan.tiles[i];
        // The old tile goes first, since Detour refuses a tile where one already stands. A tile
        // built empty then leaves its place bare.
        if (dtTileRef ref = mesh_->getTileRefAt(x, z, 0))
            mesh_->removeTile(ref, nullptr, nullptr);
        NavTileData& tile = built.tiles[i];
        // DT_TILE_FREE_DATA makes the mesh free the bytes, so the tile lets go of them only once
        // the mesh took them; otherwise it still owns them.
        if (tile.Get() &&
            dtStatusSucceed(mesh_->addTile(tile.Get(), tile.Size(), DT_TILE_FREE_DATA, 0, nullptr)))
            tile.Release();
    }
    building_ = false;
    ++generation_;
    NotifyAgents();
}

void NavigationWorld::EndFrame() {
    // The rebuild the next frame's first query would make, as things stand now (the obstacles
    // that moved are looked at without being marked, so that query still finds them moved).
    // Only while something queries: a world nobody asks builds nothing, as before.
    const bool queried = queriedSinceFrameEnd_;
    // Cleared before the early return, so the flag speaks for one frame only.
    queriedSinceFrameEnd_ = false;
    if (!queried || building_ || fullRebuild_ || !built_ || !mesh_ || !builder_)
        return;
    std::vector<Region> regions = dirty_;
    for (const NavMeshObstacle* o : obstacles_) {
        if (!o->WouldMove())
            continue;
        if (o->hasCarved)
            regions.push_back({o->carvedMin, o->carvedMax});
        const NavObstacleVolume v = o->Volume(settings_.agentRadius, settings_.agentClimb);
        regions.push_back({v.min, v.max});
    }
    if (regions.empty())
        return;
    NavTilePlan plan;
    plan.tiles = TilesUnder(regions);
    if (plan.tiles.empty())
        return;
    // CarvingVolumes, not ObstacleVolumes: recording the new bounds now would lose the ones the
    // mesh still has cut. It lists the same obstacles in the same order, so the plans can match.
    plan.obstacles = CarvingVolumes();
    // Without this test, Start would wait for a batch already under way and build the same plan
    // again.
    if (!background_.Holds(*builder_, plan))
        background_.Start(*builder_, tileCache_, std::move(plan));
}

void NavigationWorld::CheckObstacles() {
    // Obstacles are few; looking once a frame whether one moved is cheap.
    const int frame = Time::frameCount();
    if (frame == obstacleCheckFrame_)
        return;
    obstacleCheckFrame_ = frame;
    for (NavMeshObstacle* o : obstacles_) {
        if (!o->Moved())
            continue;
        // Both places are marked: the old one to close its hole, the new one to cut it. An
        // obstacle that jumps from inside tile (0, 0) to inside (4, 0) leaves the tiles between
        // alone.
        if (o->hasCarved)
            MarkRegion(o->carvedMin, o->carvedMax);
        NavObstacleVolume v = o->Volume(settings_.agentRadius, settings_.agentClimb);
        MarkRegion(v.min, v.max);
    }
}

void NavigationWorld::RefreshNow() {
    if (building_)
        return;
    // A full build takes in the dirty regions too, so it comes first and ends the refresh.
    if (fullRebuild_ || !built_) {
        // With no source and nothing built there is nothing to do; once built, losing the last
        // source must still clear the old mesh.
        if (!sources_.empty() || built_)
            BuildAll();
        return;
    }
    CheckObstacles();
    if (!dirty_.empty())
        RebuildTiles();
}

bool NavigationWorld::HasMesh() {
    Refresh();
    return mesh_ != nullptr;
}

void NavigationWorld::NotifyAgents() {
    // Index loop over a copy: an agent's handler may enable or disable other agents.
    std::vector<NavMeshAgent*> agents = agents_;
    // An agent taken off by an earlier handler may be gone, so its pointer is looked up in agents_
    // before it is called.
    for (NavMeshAgent* a : agents)
        if (std::find(agents_.begin(), agents_.end(), a) != agents_.end())
            a->MeshRebuilt();
}

// Sized once, at the first query that needs it: 512 corners of 3 floats are 1536. Queries share
// these buffers, so two must not run at once.
void NavigationWorld::MakeScratch() {
    if (polyScratch_.empty()) {
        polyScratch_.resize(kMaxPathPolys);
        cornerScratch_.resize(size_t(kMaxCorners) * 3);
    }
}

// Snaps a point onto the mesh. 0 means no mesh or no polygon passing the filter within the box;
// `nearest` is then left as it was.
uint32_t NavigationWorld::FindNearest(const Vector3& point, const Vector3& extents,
                                      const dtQueryFilter& filter, Vector3& nearest) {
    if (!mesh_ || !query_)
        return 0;
    dtPolyRef ref = 0;
    float out[3] = {point.x, point.y, point.z};
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &extents.x, &filter, &ref, out)) || !ref)
        return 0;
    nearest = Vector3(out[0], out[1], out[2]);
    return ref;
}

// Takes a start already on the mesh, finds the polygons to the target, then pulls a string through
// them to get the corners. The path is emptied first and filled only after the last check, so a
// failure leaves it empty and invalid, and `end` unset.
bool NavigationWorld::FindPath(uint32_t startRef, const Vector3& from, const Vector3& to,
                               const dtQueryFilter& filter, const Vector3& extents, NavMeshPath& path,
                               Vector3& end) {
    path.ClearCorners();
    if (!mesh_ || !query_ || !startRef)
        return false;
    Vector3 target;
    const dtPolyRef endRef = FindNearest(to, extents, filter, target);
    if (!endRef)
        return false;
    MakeScratch();
    std::vector<dtPolyRef>& polys = polyScratch_;
    int count = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, &from.x, &target.x, &filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return false;
    // The path is partial when Detour says so or when its last polygon is not the target's, as
    // when the list is cut at kMaxPathPolys.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[size_t(count - 1)] != endRef;
    if (partial) {
        // Ends at the point of the last reachable polygon nearest the target.
        float closest[3];
        if (dtStatusSucceed(
                query_->closestPointOnPoly(polys[size_t(count - 1)], &target.x, closest, nullptr)))
            target = Vector3(closest[0], closest[1], closest[2]);
    }
    std::vector<float>& corners = cornerScratch_;
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&from.x, &target.x, polys.data(), count, corners.data(),
                                                nullptr, nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[size_t(i) * 3], corners[size_t(i) * 3 + 1],
                                  corners[size_t(i) * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    path.polys_.assign(polys.begin(), polys.begin() + count);
    path.generation_ = generation_;
    end = target;
    return true;
}

bool NavigationWorld::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    Refresh();
    // Written this way round, the test also rejects NaN.
    if (!mesh_ || !(maxDistance >= 0.0f))
        return false;
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    // Keeps the box finite when maxDistance is infinite.
    const float reach = std::min(maxDistance, 1e6f);
    Vector3 nearest;
    const dtPolyRef ref = FindNearest(point, Vector3(reach), filter, nearest);
    if (!ref)
        return false;
    const float distance = glm::length(nearest - point);
    // The box reaches further than the radius at its corners: with maxDistance 2, a point 1.9 off
    // in both x and z lies 2.69 away and is refused.
    if (distance > maxDistance)
        return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.normal = Vector3(0.0f, 1.0f, 0.0f);
    hit.distance = distance;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Shared opening of path and ray queries: the mesh is refreshed before a ref is taken, since a
// rebuild afterwards could make the ref stale. 0 means no mesh or nothing within reach of `from`.
uint32_t NavigationWorld::OpenQuery(const Vector3& from, int areaMask, dtQueryFilter& filter,
                                    Vector3& start) {
    Refresh();
    if (!mesh_)
        return 0;
    MakeFilter(areaMask, filter);
    return FindNearest(from, SearchExtents(), filter, start);
}

bool NavigationWorld::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    dtQueryFilter filter;
    Vector3 start;
    const dtPolyRef startRef = OpenQuery(from, areaMask, filter, start);
    if (!startRef)
        return false;
    Vector3 end;
    // The path starts from the snapped point, not `from`, so the first corner lies on the mesh.
    return FindPath(startRef, start, to, filter, SearchExtents(), path, end);
}

// True only when an edge stops the ray; a clear ray returns false but still fills position and
// distance.
bool NavigationWorld::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    dtQueryFilter filter;
    Vector3 start;
    const dtPolyRef startRef = OpenQuery(from, areaMask, filter, start);
    if (!startRef)
        return false;
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    MakeScratch();
    std::vector<dtPolyRef>& polys = polyScratch_;
    int count = 0;
    if (dtStatusFailed(query_->raycast(startRef, &start.x, &to.x, &filter, &t, normal, polys.data(), &count,
                                       kMaxPathPolys)))
        return false;
    // Detour leaves t at FLT_MAX when the ray reaches its end, so t up to 1 means a wall. From (0,
    // 0, 0) to (10, 0, 0), t = 0.4 gives (4, 0, 0).
    const bool blocked = t <= 1.0f;
    Vector3 p = blocked ? start + (to - start) * t : to;
    if (count > 0) {
        float h = p.y;
        // The ray runs in the xz plane, so the interpolated height can be off the surface; the
        // last polygon crossed gives the height there.
        if (dtStatusSucceed(query_->getPolyHeight(polys[size_t(count - 1)], &p.x, &h)))
            p.y = h;
        unsigned char area = 0;
        mesh_->getPolyArea(polys[size_t(count - 1)], &area);
        hit.mask = 1 << area;
    }
    hit.position = p;
    // Measured flat and from the snapped start, so a slope adds nothing.
    hit.distance = glm::length(Vector3(p.x - start.x, 0.0f, p.z - start.z));
    hit.normal = blocked ? Vector3(normal[0], normal[1], normal[2]) : Vector3(0.0f);
    hit.hit = blocked;
    return blocked;
}

} // namespace engine
