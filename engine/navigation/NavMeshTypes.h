#pragma once
// Value types of the navigation queries: a sampled mesh point, a path with its corners and status,
// and the settings the mesh is built with.

#include "engine/core/Enum.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

/// How far a calculated path gets: to the target, to the reachable point nearest it, or nowhere.
ENGINE_ENUM(NavMeshPathStatus, PathComplete = 0, PathPartial = 1, PathInvalid = 2)

/// The result of a mesh sampling or a mesh ray.
struct NavMeshHit {
    /// The point found on the mesh (infinity when none).
    Vector3 position{std::numeric_limits<float>::infinity()};
    /// Up direction of the mesh at the point.
    Vector3 normal{0.0f, 0.0f, 0.0f};
    /// Distance from the query point to `position`.
    float distance = std::numeric_limits<float>::infinity();
    /// Area mask of the point's area (1 << area).
    int mask = 0;
    /// True when a point was found.
    bool hit = false;
};

/// A path over the mesh: its corners from start to end, and how far it gets.
class NavMeshPath {
public:
    /// The path's corners, start and end included; empty for an invalid path.
    std::vector<Vector3> corners;
    /// Complete, partial (ends at the reachable point nearest the target) or invalid.
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    /// Empties the path (status invalid).
    void ClearCorners() {
        corners.clear();
        polys_.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Length along the corners.
    float Length() const {
        float total = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i)
            total += glm::length(corners[i] - corners[i - 1]);
        return total;
    }

private:
    friend class NavigationWorld;
    friend class NavMeshAgent;
    // The mesh polygons the path crosses, valid while the mesh has `generation_`.
    std::vector<uint32_t> polys_;
    uint64_t generation_ = 0;
};

/// How the mesh is built: the agent size it is made for, and the voxel grid it is made on.
struct NavMeshBuildSettings {
    /// Agents keep this far from walls and obstacles.
    float agentRadius = 0.5f;
    /// Clearance needed under ceilings.
    float agentHeight = 2.0f;
    /// Tallest step walked up.
    float agentClimb = 0.4f;
    /// Steepest walkable slope in degrees.
    float agentSlope = 45.0f;
    /// Voxel size; 0 picks agentRadius / 3, coarser for very large scenes.
    float cellSize = 0.0f;
    /// Voxels per tile side; a switched obstacle rebuilds only the tiles it touches.
    int tileSize = 64;
    /// Islands smaller than this (square units) are dropped.
    float minRegionArea = 2.0f;
};

} // namespace engine
