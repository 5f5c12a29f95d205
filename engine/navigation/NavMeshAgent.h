#pragma once
// A navigation agent: keeps its object on the mesh and walks it along paths. Each frame (in its
// Update, with the frame's delta time) it steers towards the next corner of its path, speeding
// up and slowing down at `acceleration` up to `speed`, braking to stop at the destination (or
// `stoppingDistance` before it), and turns the object towards where it goes at `angularSpeed`.
// The object's position is the agent's mesh position raised by `baseOffset`. On arrival the
// velocity is exactly zero. Moving the object by hand places the agent where it was put.
// An agent that is disabled, or not near enough to the mesh, is not on it: its queries fail
// and it does not move.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/navigation/NavCorridor.h"
#include "engine/navigation/NavMeshTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtQueryFilter;

namespace engine {

class NavigationWorld;
template <class T>
class TypeBuilder;

class NavMeshAgent : public Component {
    ENGINE_COMPONENT(NavMeshAgent, Component)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Top speed in units per second.
    float speed = 3.5f;
    /// Change of speed per second, speeding up and braking.
    float acceleration = 8.0f;
    /// Turning speed in degrees per second.
    float angularSpeed = 120.0f;
    /// Stop this far before the destination.
    float stoppingDistance = 0.0f;
    /// Slow down before the destination instead of arriving at full speed.
    bool autoBraking = true;
    /// Height of the object's pivot above the mesh.
    float baseOffset = 0.0f;
    /// Radius of the agent (the mesh keeps its build radius from walls).
    float radius = 0.5f;
    /// Height of the agent.
    float height = 2.0f;
    /// Areas the agent may walk on (bit n = area n).
    int areaMask = -1;
    /// Whether the agent writes its position to the object.
    bool updatePosition = true;
    /// Whether the agent turns the object towards its motion.
    bool updateRotation = true;
    /// Whether the agent keeps the object upright on the mesh (kept for scene data).
    bool updateUpAxis = true;

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    /// True while enabled and placed on the mesh.
    bool isOnNavMesh() const;
    /// Calculates a path to `target` and follows it; false when off the mesh or nothing is reachable.
    bool SetDestination(const Vector3& target);
    /// Follows a path calculated before; false (and no path) when the path is invalid.
    bool SetPath(const NavMeshPath& path);
    /// Calculates a path from the agent to `target` over its areas; true unless it is invalid.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    /// Drops the current path; the agent stops.
    void ResetPath();
    /// Puts the agent at the mesh point nearest `position`; false when there is none.
    bool Warp(const Vector3& position);
    /// Moves the agent by `offset` along the mesh (walls stop it), keeping its path.
    void Move(const Vector3& offset);

    /// True while the agent has a path to follow.
    bool hasPath() const { return hasPath_; }
    /// Always false: paths are calculated at once.
    bool pathPending() const { return false; }
    /// Status of the current path (invalid when there is none).
    NavMeshPathStatus pathStatus() const { return hasPath_ ? pathStatus_ : NavMeshPathStatus::PathInvalid; }
    /// The current path from the agent's position on.
    NavMeshPath path() const;
    /// Distance along the path to its end; 0 without a path.
    float remainingDistance() const { return hasPath_ ? remaining_ : 0.0f; }
    /// Current velocity in units per second; exactly zero when not moving.
    const Vector3& velocity() const { return velocity_; }
    /// Sets the velocity; the agent goes on from it towards its path.
    void SetVelocity(const Vector3& value) { velocity_ = value; }
    /// The velocity the agent steers towards.
    const Vector3& desiredVelocity() const { return desired_; }
    /// The corner the agent walks towards.
    Vector3 steeringTarget() const;
    /// The end of the current path (the destination's mesh point, or the nearest reachable one).
    Vector3 pathEndPosition() const { return destination_; }
    /// The destination's point on the mesh (set it with SetDestination).
    Vector3 destination() const { return destination_; }
    /// Position on the mesh (the object's position minus baseOffset).
    Vector3 nextPosition() const { return position_; }
    /// Whether the agent holds still on its path.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool value);

    // --- engine-internal ---------------------------------------------------------------------
    /// The mesh was rebuilt: find the agent's place again and re-plan a path it had.
    void MeshRebuilt();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class NavigationWorld;
    bool Place(const Vector3& position, bool warn);
    bool PlanTo(const Vector3& target);
    /// Places the agent again at `at` (a point on the mesh's level), keeping its destination; false
    /// and stopped when no mesh is near.
    bool Replace(const Vector3& at);
    void Steer(float dt);
    /// Distance to the end and the corner to steer to, from the corners along the corridor.
    void UpdateRemaining();
    /// Looks along the corridor for its corners and keeps them for the corridor as it is now.
    void FindCorners();
    /// True when the kept corners are those the corridor has now.
    bool CornersHold() const;
    /// After a step of Steer from `before` towards the first corner: keeps the corners for the
    /// new place when the step went straight along that line on the same polygons.
    void KeepCornersAfterStep(const Vector3& goal, uint32_t firstPoly, int pathCount);
    /// True when moving to `end` is known to leave the corridor as it is (see SettleAt).
    bool RestsAt(const Vector3& end) const;
    /// Moves the corridor to `end`, where the agent has arrived, and notes whether that left it
    /// unchanged.
    void SettleAt(const Vector3& end, const dtQueryFilter& filter);
    /// Moves the corridor's place towards `goal` along the mesh.
    void MoveCorridor(const Vector3& goal, const dtQueryFilter& filter);
    void WriteTransform();
    /// True when writing `to` now would leave the object as the last write left it.
    bool WriteHolds(const Vector3& to) const;
    /// After writing `to`: what WriteHolds compares, and the position read back.
    void NoteWrite(const Vector3& to);
    /// The query filter for `areaMask` with the world's area costs, made again when either changed.
    const dtQueryFilter& Filter() const;
    NavigationWorld* World() const;

    NavCorridor corridor_;
    std::unique_ptr<dtQueryFilter> filter_;
    // The path of the last plan, kept for its room: planning again fills it without allocating.
    NavMeshPath plan_;
    // What filter_ was made from: the world's area costs stamp (0 for none) and the area mask.
    mutable uint64_t filterCosts_ = 0;
    mutable int filterMask_ = 0;
    NavigationWorld* world_ = nullptr;
    Vector3 position_{0.0f};
    Vector3 written_{0.0f};
    // The last position written to the object and its world pose's number just after, so a
    // write of the same position to the unchanged object is skipped.
    Vector3 writtenTo_{0.0f};
    std::uint64_t writtenStamp_ = 0;
    bool writeKept_ = false;
    Vector3 destination_{0.0f};
    Vector3 velocity_{0.0f};
    Vector3 desired_{0.0f};
    Vector3 steer_{0.0f};
    float remaining_ = 0.0f;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    bool placed_ = false;
    bool hasPath_ = false;
    bool stopped_ = false;
    bool warned_ = false;
    // The corners of the last look along the corridor (without the agent's own place), and what
    // they were found for. An agent walking straight at its first corner over the same polygons
    // has the same corners from every point of that line, so Steer looks again only when the
    // corridor changed some other way (a new path, a hand-made move, a rebuilt mesh, a crossed
    // polygon, a slide along a wall) or the corner is reached.
    std::vector<Vector3> corners_;
    // The length of each leg into a corner from the one before (0 for the first).
    std::vector<float> legs_;
    bool cornersKept_ = false;
    Vector3 keptPos_{0.0f};
    Vector3 keptTarget_{0.0f};
    uint32_t keptFirstPoly_ = 0;
    int keptPathCount_ = 0;
    uint64_t keptGeneration_ = 0;
    // The last move to the arrived-at end and what it was made from; while restKept_ holds and
    // those are the same, an agent resting at its end skips the move that would change nothing.
    bool restKept_ = false;
    Vector3 restEnd_{0.0f};
    Vector3 restPos_{0.0f};
    uint32_t restPoly_ = 0;
    uint64_t restGeneration_ = 0;
    uint64_t restFilterCosts_ = 0;
    int restMask_ = 0;
};

} // namespace engine
