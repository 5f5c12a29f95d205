/*
 * Runs one frog on two clocks in Update: one turns it and makes it leap after a random pause, the
 * other probes for ground at a fixed interval. Both stand still until SetHome supplies a home, so
 * the frog's creator must call it. Turn runs before Leap because the push is relative to the
 * frog's own facing. A failed probe ends in the controller's RemoveFrog, which destroys this frog.
 */
#include "abilities/small/FrogComponent.h"

#include "abilities/critters/WandererRules.h"
#include "abilities/small/FrogController.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FrogComponent)

namespace {

constexpr int kGroundMask = 1 << 8;

} // namespace

void FrogComponent::Reflect(engine::TypeBuilder<FrogComponent>& t) {
    ENGINE_FIELD(FrogRigidBody);
    ENGINE_FIELD(strengthMin);
    ENGINE_FIELD(strengthMax);
    ENGINE_FIELD(timerMin);
    ENGINE_FIELD(timerMax);
    ENGINE_FIELD(bugTimer);
}

void FrogComponent::SetHome(FrogController* _frogController, engine::GameObject* _home, float _distanceFromHomeMin,
                            float _distanceFromHomeMax) {
    frogController = _frogController;
    homeObject = _home;
    distanceFromHomeMin = _distanceFromHomeMin;
    distanceFromHomeMax = _distanceFromHomeMax;
    timerSelect = engine::Random::Global().Range(timerMin, timerMax);
    // Switches off collisions between the two whole layers, not just for this frog; each further
    // frog sets the same rule again.
    engine::Physics::IgnoreLayerCollision(layers::kCritters, layers::kRovuza, true);
}

void FrogComponent::Update() {
    // Until a controller gives it a home the frog has no ring to keep to, and sits still.
    if (!homeObject)
        return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer >= timerSelect) {
        engine::Random& random = engine::Random::Global();
        timerSelect = random.Range(timerMin, timerMax);
        timer = 0.0f;
        Turn();
        Leap(random.Range(strengthMin, strengthMax));
    }
    CheckGround(dt);
}

// With a ring of 3 to 10, a frog 12 from home faces it. One at x = 2 with home at x = 0 looks at 2
// * 2 - 0 = 4, the home mirrored through the frog, and so faces away.
void FrogComponent::Turn() {
    engine::Transform* self = transform();
    const engine::Vector3 own = self->position();
    const engine::Vector3 home = homeObject ? homeObject->transform()->position() : own;
    homeDistance = engine::VectorMath::Distance(own, home);
    engine::Random& random = engine::Random::Global();
    if (homeDistance > distanceFromHomeMax)
        self->LookAt(engine::Vector3(home.x, own.y, home.z));
    else if (homeDistance < distanceFromHomeMin)
        self->LookAt(engine::Vector3(2.0f * own.x - home.x, own.y, 2.0f * own.z - home.z));
    else
        self->SetRotation(engine::QuaternionMath::Euler(0.0f, static_cast<float>(random.RangeInclusive(0, 359)), 0.0f));
    static const std::vector<std::shared_ptr<engine::AudioClip>> kNone;
    const FrogController* controller = frogController.Get();
    wander::RandomChatter(random, 10, controller ? controller->FrogAudio : kNone, 1.0f, own);
}

void FrogComponent::Leap(float _strength) {
    engine::Rigidbody* body = FrogRigidBody.Get();
    if (!body)
        return;
    // A small divisor gives a flat leap, a large one a steep leap: at strength 300 the forward
    // push is 600 for r = 0.5 and 150 for r = 2.
    const float r = engine::Random::Global().Range(0.5f, 2.0f);
    body->AddRelativeForce(engine::Vector3(0.0f, _strength, _strength / r));
}

void FrogComponent::CheckGround(float dt) {
    bugTime += dt;
    if (bugTime < bugTimer)
        return;
    bugTime = 0.0f;
    // The probe starts 1 above the frog and has no length limit, so a frog high in a leap still
    // passes as long as ground lies somewhere below.
    if (wander::GroundProbe(transform()->position() + engine::Vector3(0.0f, 1.0f, 0.0f), engine::Physics::Infinity,
                            kGroundMask, hit))
        return;
    if (FrogController* controller = frogController.Get())
        controller->RemoveFrog(gameObject());
}

} // namespace brisal
