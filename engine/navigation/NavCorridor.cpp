#include "engine/navigation/NavCorridor.h"

#include "DetourCommon.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "DetourPathCorridor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// As Detour's corridor: corners nearer than this to the place are dropped, and a move visits at
// most this many polygons.
constexpr float kMinTargetDist = 0.01f;
constexpr int kMaxVisited = 16;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

NavCorridor::NavCorridor(int maxPath) : path_(static_cast<size_t>(maxPath), 0) {}

void NavCorridor::Reset(uint32_t ref, const Vector3& pos) {
    pos_ = pos;
    target_ = pos;
    path_[0] = ref;
    count_ = 1;
}

void NavCorridor::SetCorridor(const Vector3& target, const uint32_t* polys, int count) {
    target_ = target;
    // A path longer than the corridor holds keeps its first polygons (Detour's corridor stopped the
    // program on one): the agent walks as far as they reach.
    count = std::clamp(count, 0, static_cast<int>(path_.size()));
    std::memcpy(path_.data(), polys, sizeof(uint32_t) * static_cast<size_t>(count));
    count_ = count;
}

bool NavCorridor::LandsInFirst(const Vector3& goal, const dtNavMesh& mesh, uint64_t generation) {
    const uint32_t ref = path_[0];
    if (ref != shapeRef_ || generation != shapeGeneration_ || !shapeRef_) {
        shapeRef_ = ref;
        shapeGeneration_ = generation;
        level_ = false;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (!mesh.isValidPolyRef(ref))
            return false;
        mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        if (poly->getType() != DT_POLYTYPE_GROUND)
            return false;
        shapeCount_ = poly->vertCount;
        for (int i = 0; i < shapeCount_; ++i)
            dtVcopy(&shape_[i * 3], &tile->verts[poly->verts[i] * 3]);
        // Level means the same height bits at every point the height is read from, so the height
        // the mesh gives anywhere inside is that height exactly (a -0 could come back as +0).
        const float y = shape_[1];
        bool level = !(y == 0.0f && std::signbit(y));
        for (int i = 1; i < shapeCount_ && level; ++i)
            level = std::memcmp(&shape_[i * 3 + 1], &y, sizeof y) == 0;
        const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
        for (int i = 0; i < detail.vertCount && level; ++i)
            level = std::memcmp(&tile->detailVerts[(detail.vertBase + unsigned(i)) * 3 + 1], &y, sizeof y) == 0;
        level_ = level;
        levelY_ = y;
    }
    // Detour's own test of the goal against the polygon, the first its move along the surface makes.
    return level_ && pos_.y == levelY_ && Finite(goal) && Finite(pos_) && dtPointInPolygon(&goal.x, shape_, shapeCount_);
}

bool NavCorridor::MovePosition(const Vector3& goal, const dtNavMesh& mesh, const dtNavMeshQuery& query,
                               const dtQueryFilter& filter, uint64_t generation) {
    if (count_ > 0 && LandsInFirst(goal, mesh, generation)) {
        // The move would stop its search at once on the first polygon, visit it alone (leaving
        // the polygons as they are) and give the goal at the polygon's height.
        pos_ = Vector3(goal.x, levelY_, goal.z);
        return true;
    }
    float result[3];
    uint32_t visited[kMaxVisited];
    int visitedCount = 0;
    const dtStatus status = query.moveAlongSurface(path_[0], &pos_.x, &goal.x, &filter, result, visited,
                                                   &visitedCount, kMaxVisited);
    if (!dtStatusSucceed(status))
        return false;
    count_ = dtMergeCorridorStartMoved(path_.data(), count_, static_cast<int>(path_.size()), visited, visitedCount);
    // Kept on top of the mesh.
    float h = pos_.y;
    query.getPolyHeight(path_[0], result, &h);
    pos_ = Vector3(result[0], h, result[2]);
    return true;
}

int NavCorridor::FindCorners(float* corners, unsigned char* flags, uint32_t* refs, int max,
                             const dtNavMeshQuery& query) const {
    int n = 0;
    query.findStraightPath(&pos_.x, &target_.x, path_.data(), count_, corners, flags, refs, &n, max);
    // Corners almost at the place are passed already.
    while (n) {
        if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
            dtVdist2DSqr(&corners[0], &pos_.x) > dtSqr(kMinTargetDist))
            break;
        --n;
        if (n) {
            std::memmove(flags, flags + 1, sizeof(unsigned char) * size_t(n));
            std::memmove(refs, refs + 1, sizeof(uint32_t) * size_t(n));
            std::memmove(corners, corners + 3, sizeof(float) * 3 * size_t(n));
        }
    }
    // Nothing past a link off the mesh.
    for (int i = 0; i < n; ++i) {
        if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
            n = i + 1;
            break;
        }
    }
    return n;
}

} // namespace engine
