#pragma once
// Navigation queries on the running engine's mesh (see NavigationWorld for how it is built):
//
//   NavMeshHit hit;
//   int walkable = 1 << NavMesh::GetAreaFromName("Walkable");
//   if (NavMesh::SamplePosition(click, hit, 100.0f, walkable)) ... hit.position ...
//   NavMeshPath path;
//   NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
//   if (path.status == NavMeshPathStatus::PathComplete) ... path.corners ...
//
// A query off the mesh (or with no mesh) finds nothing and returns false.

#include "engine/math/Types.h"
#include "engine/navigation/NavMeshTypes.h"

#include <string_view>

namespace engine {

class NavMesh {
public:
    /// Every area.
    static constexpr int AllAreas = -1;

    /// The mesh point nearest `sourcePosition` within `maxDistance` on the masked areas.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    /// A path between two points near the mesh; true when it is complete or partial.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    /// Walks straight over the mesh; true (with the stop point) when an edge blocks the way.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask);

    /// Number of the named area; -1 when there is none.
    static int GetAreaFromName(std::string_view name);
    /// Defines an area by name (or finds it); its number, or -1 when all are taken.
    static int DefineArea(std::string_view name);
    /// Path cost per unit of an area (at least 1).
    static float GetAreaCost(int area);
    static void SetAreaCost(int area, float cost);

    /// Builds the mesh again from the current sources and obstacles.
    static void Rebuild();
    /// True when a mesh exists.
    static bool HasMesh();
    /// The settings the mesh is built with; setting them rebuilds on the next query.
    static NavMeshBuildSettings GetBuildSettings();
    static void SetBuildSettings(const NavMeshBuildSettings& settings);
};

} // namespace engine
