/*
 * Four small components that remove or hide things on their own object, either at creation, at the
 * first frame or after a delay. Only AutoRemoveRigidbody works over several frames: Start fetches
 * the body and collider, and Update waits for rest or for the time limit.
 */
#include "core/common/AutoRemove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AutoDestroyEffect)
ENGINE_REGISTER_COMPONENT(AutoHideMeshRenderer)
ENGINE_REGISTER_COMPONENT(AutoRemove)
ENGINE_REGISTER_COMPONENT(AutoRemoveRigidbody)

void AutoDestroyEffect::Reflect(engine::TypeBuilder<AutoDestroyEffect>& t) {
    ENGINE_FIELD(destroyTime);
}

void AutoDestroyEffect::Start() {
    engine::Destroy(gameObject(), destroyTime);
}

void AutoHideMeshRenderer::Awake() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(false);
}

void AutoRemove::Awake() {
    engine::Destroy(gameObject());
}

void AutoRemoveRigidbody::Start() {
    thisRigidBody = GetComponent<engine::Rigidbody>();
    if (!thisRigidBody) {
        engine::Destroy(gameObject());
        // Makes Update return at once if it is still called after the removal was requested.
        done_ = true;
        return;
    }
    // The direction is a fixed constant, so the object's own rotation does not turn the nudge.
    thisRigidBody->AddForce(engine::VectorMath::Forward() * 1.0f, engine::ForceMode::Force);
    thisCollider = GetComponent<engine::Collider>();
}

void AutoRemoveRigidbody::Update() {
    if (done_ || !thisRigidBody)
        return;
    // Rest is tested before the time limit, so a body that sleeps in the final frame still loses
    // its physics as well.
    if (thisRigidBody->IsSleeping()) {
        done_ = true;
        engine::Destroy(thisRigidBody.Get());
        if (thisCollider)
            engine::Destroy(thisCollider.Get());
        engine::Destroy(this);
        return;
    }
    timer += engine::Time::deltaTime();
    // The limit must be exceeded: with frames of 0.5 s, the tenth reaches 5.0 and waits, and the
    // eleventh removes the collider at 5.5.
    if (timer > kColliderLifetime) {
        // The body keeps falling as plain scenery once it can no longer be hit.
        done_ = true;
        if (thisCollider)
            engine::Destroy(thisCollider.Get());
        engine::Destroy(this);
    }
}

} // namespace brisal
