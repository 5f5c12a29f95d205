#pragma once
// Lifetime components for effects, markers and debris: each removes its object, its renderer or
// its physics once it has served.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Rigidbody;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Removes an effect's object some seconds after it starts.
class AutoDestroyEffect : public engine::Behaviour {
    ENGINE_COMPONENT(AutoDestroyEffect, engine::Behaviour)
public:
    /// Seconds the effect lives.
    float destroyTime = 3.0f;

    /// Field "destroyTime".
    static void Reflect(engine::TypeBuilder<AutoDestroyEffect>& t);

protected:
    void Start() override;
};

/// Hides a marker's mesh at creation (it is only seen while authoring).
class AutoHideMeshRenderer : public engine::Behaviour {
    ENGINE_COMPONENT(AutoHideMeshRenderer, engine::Behaviour)
protected:
    void Awake() override;
};

/// Removes its own object at creation.
class AutoRemove : public engine::Behaviour {
    ENGINE_COMPONENT(AutoRemove, engine::Behaviour)
protected:
    void Awake() override;
};

/// Debris that settles: nudged forward once, its physics is removed when it comes to rest, and its
/// collider after 5 s at the latest.
class AutoRemoveRigidbody : public engine::Behaviour {
    ENGINE_COMPONENT(AutoRemoveRigidbody, engine::Behaviour)
public:
    /// Seconds after which the collider goes whatever the body does.
    static constexpr float kColliderLifetime = 5.0f;

    /// The body, taken at the first frame.
    engine::Ref<engine::Rigidbody> thisRigidBody;
    /// The collider, taken at the first frame.
    engine::Ref<engine::Collider> thisCollider;
    /// Seconds since the first frame.
    float timer = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    bool done_ = false;
};

} // namespace brisal
