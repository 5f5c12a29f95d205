#pragma once
// One small bird of a swarm (FlogManager): it flies at a point in a box around the swarm's leader,
// with a speed, a goal point and a turning damping drawn anew every second or two. It starts still
// and takes off after a short random delay, so the swarm wakes one bird at a time.

#include "abilities/critters/WandererRules.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class Animator;
class GameObject;
class Renderer;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FlogMovement : public engine::Behaviour {
    ENGINE_COMPONENT(FlogMovement, engine::Behaviour)
public:
    /// The point the bird flies at.
    engine::Vector3 target{0.0f, 0.0f, 0.0f};
    /// How fast speed and heading follow their goals.
    float damping = 6.0f;
    /// The bird's own transform.
    engine::Ref<engine::Transform> _myTransform;
    /// The leader the swarm flies around.
    engine::Ref<engine::GameObject> MyManager;
    /// Uniform scale range.
    float MinSize = 0.1f;
    float MaxSize = 0.3f;
    /// Speed range.
    float MinSpeed = 1.0f;
    float MaxSpeed = 10.0f;
    /// The wing animator; its playback speed while flying.
    engine::Ref<engine::Animator> MyAnimation;
    float AnimationSync = 2.0f;
    /// Damping range.
    float MinDamp = 1.0f;
    float MaxDamp = 10.0f;
    /// Half-sizes of the box around the leader.
    float DistanceX = 3.0f;
    float DistanceY = 3.0f;
    float DistanceZ = 3.0f;
    /// Seconds between two choices, and the time since the last.
    float newUpdateMoment = 0.0f;
    float currentUpdateTime = 0.0f;
    float newSpeed = 0.0f;
    float actualSpeed = 0.0f;
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// True once the bird has taken off.
    bool updating = false;
    /// The first renderer on or below the bird.
    engine::Ref<engine::Renderer> thisRenderer;
    /// The animator is switched off while the bird is out of view.
    bool toggle = false;

    static void Reflect(engine::TypeBuilder<FlogMovement>& t);

    /// Joins the swarm around `_leader`: a first goal, a size and a place in the box around it.
    void AttachToManager(engine::GameObject* _leader);
    /// The bird takes off (a delayed call after the first frame).
    void AnimationDelay();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Vector3 PointNearLeader() const;
    void Choose();

    wander::VisibilityWatch view_;
};

} // namespace brisal
