#pragma once
// One frog: every 1 to 5 s it turns (homewards when too far out, away when too close in, else at
// random), croaks now and then and leaps by physics. Every few seconds it checks that ground is
// still below it; a frog that has left the ground is replaced by its controller.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class GameObject;
class Rigidbody;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FrogController;

class FrogComponent : public engine::Behaviour {
    ENGINE_COMPONENT(FrogComponent, engine::Behaviour)
public:
    /// The frog's physics body.
    engine::Ref<engine::Rigidbody> FrogRigidBody;
    /// Given by the controller.
    engine::Ref<engine::GameObject> homeObject;
    engine::Ref<FrogController> frogController;
    float distanceFromHomeMin = 0.0f;
    float distanceFromHomeMax = 0.0f;
    /// Leap strength range.
    float strengthMin = 150.0f;
    float strengthMax = 350.0f;
    /// Pause range between leaps.
    float timerMin = 1.0f;
    float timerMax = 5.0f;
    float timerSelect = 0.0f;
    float timer = 0.0f;
    /// Distance from home at the last turn.
    float homeDistance = 0.0f;
    /// Seconds between two ground checks, and the time since the last.
    float bugTimer = 5.0f;
    float bugTime = 0.0f;
    engine::RaycastHit hit;

    static void Reflect(engine::TypeBuilder<FrogComponent>& t);

    /// The frog's home and ring; its first pause is drawn here. A frog without a home sits still.
    void SetHome(FrogController* _frogController, engine::GameObject* _home, float _distanceFromHomeMin,
                 float _distanceFromHomeMax);
    /// Faces homewards, away from home or a random way, by its distance from home; then may croak.
    void Turn();
    /// Pushes the body up by `_strength` and forwards by `_strength` / r, r from 0.5 to 2.
    void Leap(float _strength);

protected:
    void Update() override;

private:
    void CheckGround(float dt);
};

} // namespace brisal
