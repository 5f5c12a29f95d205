#pragma once
// A block pushed step by step across a grid. The block carries a MoveObject_PushController; each
// side below it is a push marker with a MoveObject_Push that moves the shared block PushDistance
// along its direction. A side refuses while its destination holds two or more push sides (the
// block's own far side is always one of them, so a second means another block stands there), and
// waits, its push still pending, until a later position update frees the way.

#include "abilities/push/E_Direction.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class AudioClip;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MoveObject_PushController;

class MoveObject_Push : public engine::Behaviour {
    ENGINE_COMPONENT(MoveObject_Push, engine::Behaviour)
public:
    /// Push sides within this distance of the destination count against the push.
    static constexpr float kDestinationRadius = 0.5f;

    /// Distance travelled over the push's 0..1; expected to end at PushDistance.
    engine::AnimationCurve PushCurve;
    /// The object moved (shared by every side of one block).
    engine::Ref<engine::GameObject> PushObject;
    /// Where the block would land; tested for other blocks' sides.
    engine::Ref<engine::GameObject> PushToLocation;
    std::shared_ptr<engine::Prefab> PushEffect;
    /// Played once per push; may be empty.
    std::shared_ptr<engine::AudioClip> Push_Audio;
    /// Seconds of one push.
    float PushTweenTime = 1.0f;
    /// Units of one push.
    float PushDistance = 2.0f;
    E_Direction PushDirection = E_Direction::XPositive;
    engine::Ref<MoveObject_PushController> MyPushController;

    float currentPushTween = 0.0f;
    /// A push is under way or waiting for the way to be free.
    bool pushing = false;
    /// The effect and sound of this push were shown.
    bool pushOnce = false;
    /// Where the block stood when the push began.
    engine::Vector3 lastPosition{0, 0, 0};
    /// The destination is free.
    bool canPush = true;

    static void Reflect(engine::TypeBuilder<MoveObject_Push>& t);

    /// Reduze walks to this side's own position and heading.
    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push.
    void OnTriggerAbility();
    /// The push took effect: the block starts moving, or waits while the way is blocked.
    void OnActivateAbility(engine::Component* _marker);
    /// Places the shared block at `_position` and tests this side's destination again.
    void OnUpdatePosition_B(engine::Vector3 _position);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 Along(float distance) const;
};

/// On the pushed block: tells every side below it where the block came to rest.
class MoveObject_PushController : public engine::Behaviour {
    ENGINE_COMPONENT(MoveObject_PushController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<MoveObject_PushController>& t);

    /// Broadcasts "OnUpdatePosition_B" with `_position` to its object and children (a receiver is
    /// required).
    void OnUpdatePosition(engine::Vector3 _position);
};

/// Marks an obstacle of a push grid in the scene; it does nothing by itself.
class MoveObjectObstacle : public engine::Behaviour {
    ENGINE_COMPONENT(MoveObjectObstacle, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<MoveObjectObstacle>& t);
};

} // namespace brisal
