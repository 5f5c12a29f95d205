/*
 * Cuts the scene's bounds into a grid of square tiles and runs Recast on one tile at a time to
 * produce Detour tile data. The constructor fixes bounds, cell sizes and grid, and buckets the
 * triangles by tile; the later methods read that state and leave it unchanged. A tile build
 * rasterises its bucket, filters and erodes the walkable field, carves obstacles out, then goes
 * through regions, contours and polygons to Detour. The eroded field is kept in a mutable cache,
 * one slot per tile, because it does not depend on obstacles. TileKey serialises the same inputs
 * and must follow every change to what BuildTile reads.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/base/Log.h"

#include "DetourAlloc.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"
#include "RecastAlloc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

namespace engine {

namespace {

// The free function is a template argument, so the deleter holds no state and each alias below is
// tied to the Recast call that matches its allocator.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = NavMeshBuilder::Field;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Detour refs are 32 bits: tile bits + polygon bits must leave room for the salt.
constexpr int kMaxRefBits = 22;

// Smallest number of bits that can number `value` items: 5 gives 3, 4 gives 2, and 1 or less gives
// 0.
int BitsFor(int value) {
    int bits = 0;
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

} // namespace

NavTileData::~NavTileData() {
    if (data_)
        dtFree(data_);
}

// The bytes must land in dtAlloc memory, because the destructor, or a navigation mesh that takes
// the tile over, releases them with dtFree. Bad input and a failed allocation both give an empty
// object.
NavTileData NavTileData::Copy(const unsigned char* bytes, int size) {
    if (!bytes || size <= 0)
        return {};
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!copy)
        return {};
    std::memcpy(copy, bytes, size_t(size));
    return NavTileData(copy, size);
}

// Frees the tile held so far before taking the other one; the self-check keeps that from freeing
// the data about to be kept. The source keeps its size_, so test Get(), not Size(), for emptiness.
NavTileData& NavTileData::operator=(NavTileData&& other) noexcept {
    if (this != &other) {
        if (data_)
            dtFree(data_);
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
    }
    return *this;
}

NavMeshBuilder::NavMeshBuilder(const NavMeshBuildSettings& settings, NavInputGeometry geometry)
    : settings_(settings), geometry_(std::move(geometry)) {
    if (geometry_.triangles.empty())
        return;
    const int nv = static_cast<int>(geometry_.vertices.size() / 3);
    rcCalcBounds(geometry_.vertices.data(), nv, bmin_, bmax_);
    const float extent = std::max(bmax_[0] - bmin_[0], bmax_[2] - bmin_[2]);
    // Without an explicit cell size, three cells span the agent radius, unless the scene is so
    // wide that this would pass 4096 cells on its longer side. Radius 0.5 and extent 100 give
    // max(0.167, 0.024) = 0.167.
    cs_ = settings_.cellSize > 0.0f ? settings_.cellSize
                                    : std::max(settings_.agentRadius / 3.0f, extent / 4096.0f);
    ch_ = cs_ * 0.5f;
    // The border must cover the erosion distance plus a margin, so that a tile's edge erodes as if
    // its neighbour were present. Radius 0.5 with cells of 0.2 gives 3 + 3 = 6 cells.
    borderCells_ = static_cast<int>(std::ceil(settings_.agentRadius / cs_)) + 3;
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin_, bmax_, cs_, &gw, &gh);
    const int ts = std::max(settings_.tileSize, 16);
    // Rounds up so a partly filled last tile counts: 100 cells with tiles of 64 give (100 + 63) /
    // 64 = 2.
    tilesX_ = (gw + ts - 1) / ts;
    tilesZ_ = (gh + ts - 1) / ts;
    if (tilesX_ * tilesZ_ > (1 << 16)) {
        Log::Error(
            "Navigation mesh: the scene needs {} tiles; raise the cell or tile size. The mesh is not built",
            tilesX_ * tilesZ_);
        // Dropping the triangles makes HasGeometry false, which is how callers learn of the
        // refusal. The buckets stay empty too, so the methods that index a tile must not be called
        // without geometry.
        geometry_.triangles.clear();
        return;
    }
    // Bucket triangles by tile once, so each tile (and each later rebuild) reads only its own.
    tileTriangles_.assign(size_t(tilesX_) * size_t(tilesZ_), {});
    // Sized once and never resized, so builds of different tiles can fill their own slots without
    // moving the others.
    eroded_.resize(tileTriangles_.size());
    const float tileWorld = float(ts) * cs_;
    const float border = float(borderCells_) * cs_;
    const int nt = static_cast<int>(geometry_.triangles.size() / 3);
    for (int t = 0; t < nt; ++t) {
        // Index 0 is x and index 1 is z; height plays no part in choosing tiles.
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &geometry_.vertices[size_t(geometry_.triangles[size_t(t * 3 + k)]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // The range is widened by the border, so a triangle near a seam lands in the bucket of
        // each tile whose border it reaches. With tiles of 12.8 and a border of 1.2, a triangle
        // from 12.0 to 12.5 goes to tiles 0 (10.8 / 12.8) and 1 (13.7 / 12.8).
        const int x0 = std::max(0, int(std::floor((lo[0] - border - bmin_[0]) / tileWorld)));
        const int x1 = std::min(tilesX_ - 1, int(std::floor((hi[0] + border - bmin_[0]) / tileWorld)));
        const int z0 = std::max(0, int(std::floor((lo[1] - border - bmin_[2]) / tileWorld)));
        const int z1 = std::min(tilesZ_ - 1, int(std::floor((hi[1] + border - bmin_[2]) / tileWorld)));
        // Triangles are visited in ascending order, so each bucket is sorted, which keeps the
        // bytes of TileKey the same from run to run.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tileTriangles_[size_t(z) * size_t(tilesX_) + size_t(x)].push_back(t);
    }
}

bool NavMeshBuilder::MeshParams(dtNavMeshParams& params) const {
    if (!HasGeometry())
        return false;
    const int tileBits = std::max(BitsFor(tilesX_ * tilesZ_), 1);
    // Tiles and polygons share 22 bits, which leaves 10 of the 32 for the salt, the fewest Detour
    // accepts. 300 tiles need 9 bits, so 13 remain and a tile may hold 8192 polygons.
    const int polyBits = std::min(kMaxRefBits - tileBits, 14);
    // The constructor admits at most 1 << 16 tiles, which takes 16 bits and leaves exactly the 6
    // required here; change the two limits together.
    if (polyBits < 6) {
        Log::Error("Navigation mesh: too many tiles for the polygon references; the mesh is not built");
        return false;
    }
    // The origin and tile size must match those in the constructor and TileConfig, or Detour would
    // look for positions in the wrong tile.
    const float tileWorld = float(std::max(settings_.tileSize, 16)) * cs_;
    params = dtNavMeshParams{};
    params.orig[0] = bmin_[0];
    params.orig[1] = bmin_[1];
    params.orig[2] = bmin_[2];
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    return true;
}

bool NavMeshBuilder::TileRange(const Vector3& min, const Vector3& max, int& x0, int& z0, int& x1,
                               int& z1) const {
    if (!HasGeometry())
        return false;
    const float tileWorld = float(std::max(settings_.tileSize, 16)) * cs_;
    // Each end is clamped on one side only, so a box outside the grid yields a reversed range: one
    // left of it gives x0 = 0 and x1 below 0, and the result is false. The tile border is not
    // counted here, unlike in Touches.
    x0 = std::max(0, int(std::floor((min.x - bmin_[0]) / tileWorld)));
    z0 = std::max(0, int(std::floor((min.z - bmin_[2]) / tileWorld)));
    x1 = std::min(tilesX_ - 1, int(std::floor((max.x - bmin_[0]) / tileWorld)));
    z1 = std::min(tilesZ_ - 1, int(std::floor((max.z - bmin_[2]) / tileWorld)));
    return x0 <= x1 && z0 <= z1;
}

// Translates world-unit settings into Recast's cell units and places the tile's box. It depends
// only on the tile position and constructor state, so BuildTile, PrepareField and TileKey see
// identical values.
void NavMeshBuilder::TileConfig(int tx, int tz, rcConfig& cfg) const {
    const int ts = std::max(settings_.tileSize, 16);
    cfg = rcConfig{};
    cfg.cs = cs_;
    cfg.ch = ch_;
    cfg.walkableSlopeAngle = settings_.agentSlope;
    // Rounding is to the agent's disadvantage: height and radius go up, climb goes down. With
    // cells 0.1 high, a height of 1.85 becomes 19 cells and a climb of 0.25 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / ch_));
    cfg.walkableClimb = static_cast<int>(std::floor(settings_.agentClimb / ch_));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cs_));
    // 12 world units expressed in cells, 48 for cells of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs_);
    cfg.maxSimplificationError = 1.3f;
    // The setting is an area in world units, hence the division by the cell's area: 2.0 with cells
    // of 0.25 gives 32 cells. The merge area below is a plain cell count and does not scale.
    cfg.minRegionArea = static_cast<int>(settings_.minRegionArea / (cs_ * cs_));
    cfg.mergeRegionArea = static_cast<int>(20.0f * 20.0f);
    // Detour polygons hold at most 6 vertices, so a larger value would make dtCreateNavMeshData
    // fail.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = ts;
    cfg.borderSize = borderCells_;
    cfg.width = ts + cfg.borderSize * 2;
    cfg.height = ts + cfg.borderSize * 2;
    cfg.detailSampleDist = cs_ * 6.0f;
    cfg.detailSampleMaxError = ch_;
    const float tileWorld = float(ts) * cs_;
    // The box grows by the border in x and z to match the enlarged width and height. In y each
    // tile spans the whole scene, so heights are quantised from one base and neighbouring tiles
    // meet at the same levels.
    cfg.bmin[0] = bmin_[0] + float(tx) * tileWorld - float(cfg.borderSize) * cs_;
    cfg.bmin[1] = bmin_[1];
    cfg.bmin[2] = bmin_[2] + float(tz) * tileWorld - float(cfg.borderSize) * cs_;
    cfg.bmax[0] = bmin_[0] + float(tx + 1) * tileWorld + float(cfg.borderSize) * cs_;
    cfg.bmax[1] = bmax_[1];
    cfg.bmax[2] = bmin_[2] + float(tz + 1) * tileWorld + float(cfg.borderSize) * cs_;
}

// Compares x and z only, with touching edges counted as overlap. The config's bounds include the
// border, so an obstacle just outside a tile still takes part in its build.
bool NavMeshBuilder::Overlaps(const NavObstacleVolume& o, const rcConfig& cfg) {
    return !(o.max.x < cfg.bmin[0] || o.min.x > cfg.bmax[0] || o.max.z < cfg.bmin[2] || o.min.z > cfg.bmax[2]);
}

bool NavMeshBuilder::Touches(const NavObstacleVolume& o, int tx, int tz) const {
    rcConfig cfg;
    TileConfig(tx, tz, cfg);
    return Overlaps(o, cfg);
}

namespace {

// Copies the raw bytes of the value, so use it only for types without padding or pointers. The
// resulting keys depend on the platform's byte order and type sizes.
template <class T>
void Append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

} // namespace

// A tile without triangles gets an empty key, matching the empty data BuildTile returns for it.
std::string NavMeshBuilder::TileKey(int tx, int tz, const std::vector<NavObstacleVolume>& obstacles) const {
    const std::vector<int>& tris = tileTriangles_[size_t(tz) * size_t(tilesX_) + size_t(tx)];
    std::string key;
    if (tris.empty())
        return key;
    rcConfig cfg;
    TileConfig(tx, tz, cfg);
    key.reserve(sizeof(rcConfig) + 32 + tris.size() * (9 * sizeof(float) + 1));
    Append(key, tx);
    Append(key, tz);
    // Field by field: no padding bytes of unknown value in the key.
    for (int v : {cfg.width, cfg.height, cfg.tileSize, cfg.borderSize, cfg.walkableHeight, cfg.walkableClimb,
                  cfg.walkableRadius, cfg.maxEdgeLen, cfg.minRegionArea, cfg.mergeRegionArea, cfg.maxVertsPerPoly})
        Append(key, v);
    // The agent's height, radius and climb are added unrounded, because BuildTile also stores them
    // in the tile as they are: heights of 1.81 and 1.85 may round to the same cell count yet give
    // different tiles.
    for (float v : {cfg.cs, cfg.ch, cfg.bmin[0], cfg.bmin[1], cfg.bmin[2], cfg.bmax[0], cfg.bmax[1], cfg.bmax[2],
                    cfg.walkableSlopeAngle, cfg.maxSimplificationError, cfg.detailSampleDist,
                    cfg.detailSampleMaxError, settings_.agentHeight, settings_.agentRadius, settings_.agentClimb})
        Append(key, v);
    // The count marks where triangle bytes end and obstacle bytes begin, so different inputs
    // cannot run together into one key.
    Append(key, tris.size());
    for (int t : tris) {
        // Vertex positions go in rather than indices, so renumbering the vertices alone leaves the
        // key unchanged.
        for (int k = 0; k < 3; ++k)
            key.append(reinterpret_cast<const char*>(
                           &geometry_.vertices[size_t(geometry_.triangles[size_t(t * 3 + k)]) * 3]),
                       3 * sizeof(float));
        Append(key, geometry_.areas[size_t(t)]);
    }
    // Obstacles are written in list order, so the same set in another order gives another key.
    // Their bounds are left out because they only decide the overlap test.
    for (const NavObstacleVolume& o : obstacles) {
        if (!Overlaps(o, cfg))
            continue;
        Append(key, o.cylinder);
        Append(key, o.footprint.size());
        key.append(reinterpret_cast<const char*>(o.footprint.data()), o.footprint.size() * sizeof(float));
        for (float v : {o.base.x, o.base.y, o.base.z, o.radius, o.height, o.ymin, o.ymax})
            Append(key, v);
    }
    return key;
}

namespace {

// A deep copy in Recast's allocator, so rcFreeCompactHeightfield frees it like one Recast built.
CompactHeightfield CopyField(const rcCompactHeightfield& from) {
    CompactHeightfield to(rcAllocCompactHeightfield());
    if (!to)
        return {};
    to->width = from.width;
    to->height = from.height;
    to->spanCount = from.spanCount;
    to->walkableHeight = from.walkableHeight;
    to->walkableClimb = from.walkableClimb;
    to->borderSize = from.borderSize;
    to->maxDistance = from.maxDistance;
    to->maxRegions = from.maxRegions;
    std::copy(from.bmin, from.bmin + 3, to->bmin);
    std::copy(from.bmax, from.bmax + 3, to->bmax);
    to->cs = from.cs;
    to->ch = from.ch;
    // A null source is left null and counts as success: an eroded field has no distance array yet,
    // since rcBuildDistanceField creates it later.
    auto copy = [](auto* source, size_t count, auto*& target) {
        if (!source)
            return true;
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(target)>>;
        // At least one element is requested, so a null result can only mean that the allocation
        // failed, not that the count was zero.
        target = static_cast<T*>(rcAlloc(sizeof(T) * std::max<size_t>(count, 1), RC_ALLOC_PERM));
        if (!target)
            return false;
        std::memcpy(target, source, sizeof(T) * count);
        return true;
    };
    const size_t cells = size_t(from.width) * size_t(from.height);
    const size_t spans = size_t(from.spanCount);
    // On failure `to` goes out of scope and its deleter also frees the arrays copied so far.
    if (!copy(from.cells, cells, to->cells) || !copy(from.spans, spans, to->spans) ||
        !copy(from.dist, spans, to->dist) || !copy(from.areas, spans, to->areas))
        return {};
    return to;
}

} // namespace

// Defined here because the header only forward-declares the Recast type and does not see its free
// function.
void NavMeshBuilder::CompactFieldDeleter::operator()(rcCompactHeightfield* field) const {
    rcFreeCompactHeightfield(field);
}

NavMeshBuilder::Field NavMeshBuilder::ErodedField(int tx, int tz, const rcConfig& cfg, rcContext& ctx) const {
    const std::vector<int>& tris = tileTriangles_[size_t(tz) * size_t(tilesX_) + size_t(tx)];
    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};
    // This tile's triangles, with steep ones turned into blockers.
    std::vector<int> indices;
    // A private copy of the areas, because rcClearUnwalkableTriangles overwrites those of steep
    // triangles while geometry_ must stay as given.
    std::vector<unsigned char> areas;
    indices.reserve(tris.size() * 3);
    areas.reserve(tris.size());
    for (int t : tris) {
        // The indices still refer to the full vertex array, so the total vertex count is passed on
        // rather than one for this tile.
        for (int k = 0; k < 3; ++k)
            indices.push_back(geometry_.triangles[size_t(t * 3 + k)]);
        areas.push_back(geometry_.areas[size_t(t)]);
    }
    const int nv = static_cast<int>(geometry_.vertices.size() / 3);
    const int nt = static_cast<int>(areas.size());
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry_.vertices.data(), nv, indices.data(),
                               nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry_.vertices.data(), nv, indices.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb))
        return {};
    // This filter can make spans walkable again when they lie within climb of a walkable one, so
    // it must run before the ledge filter, whose result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Field chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return {};
    // The solid field is no longer needed; releasing it now lowers peak memory during the rest of
    // the build.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return {};
    return chf;
}

// Does nothing for a tile already cached or without triangles. If voxelising fails the slot stays
// null, so HasField stays false and a later build tries again. Two threads must not prepare or
// build the same tile at once, as both would write its slot.
void NavMeshBuilder::PrepareField(int tx, int tz) const {
    const size_t slot = size_t(tz) * size_t(tilesX_) + size_t(tx);
    if (eroded_[slot] || tileTriangles_[slot].empty())
        return;
    rcConfig cfg;
    TileConfig(tx, tz, cfg);
    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    eroded_[slot] = ErodedField(tx, tz, cfg, ctx);
}

bool NavMeshBuilder::HasField(int tx, int tz) const {
    const size_t slot = size_t(tz) * size_t(tilesX_) + size_t(tx);
    return eroded_[slot] != nullptr || tileTriangles_[slot].empty();
}

// Any Recast failure gives the same empty data as a tile with no surface, so the caller cannot
// tell the two apart.
NavTileData NavMeshBuilder::BuildTile(int tx, int tz, const std::vector<NavObstacleVolume>& obstacles) const {
    const size_t slot = size_t(tz) * size_t(tilesX_) + size_t(tx);
    if (tileTriangles_[slot].empty())
        return {};
    rcConfig cfg;
    TileConfig(tx, tz, cfg);

    rcContext ctx(false);
    // A tile an obstacle carves is built again each time the obstacle moves: its field before the
    // carving depends on the triangles alone, so it is voxelised once and copied after.
    const bool carved = std::any_of(obstacles.begin(), obstacles.end(),
                                    [&cfg](const NavObstacleVolume& o) { return Overlaps(o, cfg); });
    // Only carved tiles fill the cache here; for the others the field is used up directly, which
    // saves memory and a copy.
    if (carved && !eroded_[slot])
        eroded_[slot] = ErodedField(tx, tz, cfg, ctx);
    // The steps below write areas, distances and regions into the field, so the cached one is
    // copied and stays uncarved for the next build.
    CompactHeightfield chf = eroded_[slot] ? CopyField(*eroded_[slot]) : ErodedField(tx, tz, cfg, ctx);
    if (!chf)
        return {};
    // Obstacles come after the erosion, so their volumes are grown by the agent radius already.
    for (const NavObstacleVolume& o : obstacles) {
        if (!Overlaps(o, cfg))
            continue;
        if (o.cylinder) {
            const float base[3] = {o.base.x, o.base.y, o.base.z};
            rcMarkCylinderArea(&ctx, base, o.radius, o.height, RC_NULL_AREA, *chf);
        } else {
            rcMarkConvexPolyArea(&ctx, o.footprint.data(), static_cast<int>(o.footprint.size() / 3), o.ymin,
                                 o.ymax, RC_NULL_AREA, *chf);
        }
    }
    // The watershed partitioning in rcBuildRegions reads the distance field, so the order is
    // fixed. It also runs after the carving, so that regions go around the obstacles.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return {};
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return {};
    // A normal outcome, for example when obstacles cover all the walkable surface.
    if (contours->nconts == 0)
        return {};
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return {};
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    // Detour indexes a tile's vertices with 16 bits and would refuse this mesh anyway; checking
    // first gives the log a reason.
    if (pmesh->nverts >= 0xffff) {
        Log::Error("Navigation mesh: a tile has too many vertices; lower the tile size");
        return {};
    }
    // Recast area n + 1 is our area n; a polygon's flag is its area's bit, so area masks filter it.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast area 3 becomes area 2 with flag 1 << 2 = 4. Flags have 16 bits, so areas from 15
        // upwards share the last one and a mask cannot separate them.
        const int area = std::max(int(pmesh->areas[i]) - 1, 0);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << std::min(area, 15));
    }

    // The params only borrow the Recast arrays; dtCreateNavMeshData copies them into one block, so
    // both meshes may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentClimb;
    params.tileX = tx;
    // Detour's tile y axis is the grid's z axis.
    params.tileY = tz;
    params.tileLayer = 0;
    // The bounds come from the polygon mesh, not from cfg, because Recast has already taken the
    // border off them.
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Detour allocates the block with dtAlloc, which is why NavTileData frees it with dtFree.
    if (!dtCreateNavMeshData(&params, &data, &size))
        return {};
    return NavTileData(data, size);
}

} // namespace engine
