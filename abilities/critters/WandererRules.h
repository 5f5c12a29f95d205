#pragma once
// The rules every ambient creature walks by, each with its own parameters: the ground probe straight
// down, the path test before a path is taken, switching the animator off while no camera sees the
// creature, and random chatter.

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class NavMeshAgent;
class Random;
class Renderer;
} // namespace engine

namespace brisal::wander {

/// The ground below `start`: a ray cast straight down for `length` against `layerMask`; true with
/// `hit` filled on a hit.
bool GroundProbe(const engine::Vector3& start, float length, int layerMask, engine::RaycastHit& hit,
                 engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::UseGlobal);

/// How much of a path a creature accepts.
enum class PathAcceptance { CompleteOnly, CompleteOrPartial };

/// The agent computes a path to `point`; an accepted path is given to the agent. True when taken.
bool TakePath(engine::NavMeshAgent& agent, const engine::Vector3& point, PathAcceptance acceptance);

/// Whether any camera sees the creature's first renderer, remembered so the creature acts only when
/// that changes.
class VisibilityWatch {
public:
    /// Takes the first renderer on `creature` or below it.
    void Find(engine::GameObject& creature);
    /// True once per change of visibility, with `visible` the new state; false while it holds or
    /// without a renderer (the creature then stays as it is).
    bool Changed(bool& visible);
    engine::Renderer* renderer() const;

private:
    engine::Ref<engine::Renderer> renderer_;
    bool visible_ = true;
};

/// Draws r from 0 to `n` - 1; when r indexes `clips`, plays that clip at `position` with `volume` as a
/// positional sound (no echo, not forced, no pitch shift, no parent). An empty list or n <= 0 stays
/// silent. True when a clip played.
bool RandomChatter(engine::Random& random, int n, const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                   float volume, const engine::Vector3& position);

/// A positional sound at `position`: the form every ambient creature uses.
void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume, const engine::Vector3& position);

/// Puts `object` and all its descendants on `layer`, depth first.
void PutOnLayer(engine::GameObject& object, int layer);

/// Draws of one spot choice that may fail (probe missed, spot taken, path refused) before the
/// creature gives up and keeps its present path until its next choice.
constexpr int kSpotDraws = 16;

/// Reduze's position, when the characters hub and his body exist.
bool ReduzePosition(engine::Vector3& position);

/// A group's once-a-minute look at its agents, a debug line "[<class>] <object> on mesh <n>/<total>",
/// so a long run shows whether any animal has left the navigation mesh.
class MeshCensus {
public:
    static constexpr float kPeriod = 60.0f;
    /// Adds the frame time; true once per period.
    bool Due(float deltaTime);
    /// One agent counted: on the mesh, or switched off while out of view and standing on it.
    void Count(const engine::NavMeshAgent* agent);
    /// Writes the line for `group` of class `controllerClass` and starts a new count.
    void Report(const std::string& controllerClass, const engine::GameObject& group);
    int onMesh() const { return onMesh_; }
    int total() const { return total_; }

private:
    float elapsed_ = 0.0f;
    int onMesh_ = 0;
    int total_ = 0;
};

} // namespace brisal::wander
