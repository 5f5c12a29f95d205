/*
 * Forwards navigation calls to the NavigationWorld that is current at the time of the call. The
 * world is looked up afresh each time and no pointer is kept here, so callers need not care when
 * one comes or goes. Without a world, queries fail with their output reset, lookups give a
 * fallback value, and changes are dropped.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationWorld.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    NavigationWorld* world = NavigationWorld::Find();
    if (!world) {
        // A caller may reuse one hit for many queries; the reset keeps an earlier result from
        // showing through.
        hit = NavMeshHit{};
        return false;
    }
    return world->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    NavigationWorld* world = NavigationWorld::Find();
    if (!world) {
        path.ClearCorners();
        return false;
    }
    return world->CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask) {
    NavigationWorld* world = NavigationWorld::Find();
    if (!world) {
        hit = NavMeshHit{};
        // False is also the answer for an unblocked way; HasMesh tells the two apart.
        return false;
    }
    return world->Raycast(sourcePosition, targetPosition, hit, areaMask);
}

int NavMesh::GetAreaFromName(std::string_view name) {
    NavigationWorld* world = NavigationWorld::Find();
    // Check for -1 before shifting by the result to build an area mask, since a negative shift is
    // undefined.
    return world ? world->AreaFromName(name) : -1;
}

int NavMesh::DefineArea(std::string_view name) {
    NavigationWorld* world = NavigationWorld::Find();
    return world ? world->DefineArea(name) : -1;
}

float NavMesh::GetAreaCost(int area) {
    NavigationWorld* world = NavigationWorld::Find();
    return world ? world->AreaCost(area) : 1.0f;
}

void NavMesh::SetAreaCost(int area, float cost) {
    // A cost set before a world exists is not stored for later.
    if (NavigationWorld* world = NavigationWorld::Find())
        world->SetAreaCost(area, cost);
}

void NavMesh::Rebuild() {
    if (NavigationWorld* world = NavigationWorld::Find())
        world->Rebuild();
}

bool NavMesh::HasMesh() {
    NavigationWorld* world = NavigationWorld::Find();
    return world && world->HasMesh();
}

NavMeshBuildSettings NavMesh::GetBuildSettings() {
    NavigationWorld* world = NavigationWorld::Find();
    // With no world these are the defaults, whatever was passed to SetBuildSettings before.
    return world ? world->Settings() : NavMeshBuildSettings{};
}

void NavMesh::SetBuildSettings(const NavMeshBuildSettings& settings) {
    if (NavigationWorld* world = NavigationWorld::Find())
        world->SetSettings(settings);
}

} // namespace engine
