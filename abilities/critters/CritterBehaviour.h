#pragma once
// One critter of a group, made of three objects: the navigation agent (the pacer) that runs ahead
// on a path to a random ground spot, the character body (this component's object) that follows the
// pacer with its own turning and stepping, and the visual with the animator below the body.
// Reduze staying near (a later proximity pulse) switches its navigation obstacle on, leaving
// switches it off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {
class Animator;
class CharacterController;
class Collider;
class GameObject;
class NavMeshAgent;
class NavMeshObstacle;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CritterController;

class CritterBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(CritterBehaviour, engine::Behaviour)
public:
    /// Set by the group controller at creation.
    engine::Ref<brisal::CritterController> CritterController;
    /// The home around which spots are drawn (set by the controller).
    engine::Ref<engine::GameObject> NavmeshTarget;
    /// Half the side of the square in which spots are drawn (set by the controller).
    float MaxDistance = 20.0f;
    /// Agent speed (set by the controller).
    float CritterSpeed = 8.0f;

    engine::Ref<engine::NavMeshAgent> thisAgent;
    engine::Ref<engine::CharacterController> thisCharacterController;
    engine::Ref<engine::Animator> thisAnimator;
    engine::Ref<engine::NavMeshObstacle> thisObstacle;

    /// Idle variants of the animator ("IdleState" 0 .. this - 1).
    int AmountOfIdleAnimations = 3;
    float NewIdleAnimationTimer = 0.5f;
    float currentIdleAnimationTimer = 0.0f;
    /// The body's position at the last frame.
    engine::Vector3 prevPos{0.0f};
    /// Replaced at the first frame from the agent's speed.
    float rotationSpeed = 80.0f;
    float positionSpeed = 5.0f;
    /// Seconds until the next spot, and the time since the last one.
    float newPosTimer = 0.0f;
    float currentNewPos = 0.0f;

    // The follow state.
    engine::Vector3 targetDir{0.0f};
    engine::Vector3 perp{0.0f};
    engine::Vector3 forward{0.0f};
    float dir = 0.0f;
    float rotating = 0.0f;
    float walkingMultiplier = 0.0f;
    float _walkSpeed = 0.0f;
    float _rotating = 0.0f;

    /// The obstacle check in front of the visual, refreshed at most every 0.1 s.
    float sphereTimer = 10.0f;
    std::vector<engine::Ref<engine::Collider>> _overlapSphere;

    /// The ground alignment, once a second.
    engine::RaycastHit hit;
    engine::Quaternion _rot{1.0f, 0.0f, 0.0f, 0.0f};

    static void Reflect(engine::TypeBuilder<CritterBehaviour>& t);

    /// Tilts the body to the ground under it and snaps it onto it (once a second).
    void SlowUpdate();
    /// Draws a spot around home and gives the agent a complete path to it; the draws of one
    /// choice are bounded, after which the present path stays. True when a path was taken.
    bool SetNewPosition();
    /// Reduze is still near: the obstacle comes on, so he walks round the critter.
    void Trigger();
    void TriggerExit();

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateVisual();
    void UpdateNewPos();
    void UpdateRotationPosition();
    int TerrainMask() const;
    int CritterMask() const;

    bool ready_ = false;
};

} // namespace brisal
