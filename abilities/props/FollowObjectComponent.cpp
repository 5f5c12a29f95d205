/*
 * Moves props in relation to something else: a drift about the parent, or the main camera's place.
 * Each drift runs from oldPosition to newPosition in the parent's space while t goes from 0 to 1;
 * ChooseNewPosition starts the next one, and a machine or a nearby collider alters the running one
 * inside Update. Start has to run first, since it gives duration its non-zero value.
 */
#include "abilities/props/FollowObjectComponent.h"

#include "abilities/props/HoverComponent.h"
#include "characters/hub/Hub.h"
#include "core/flow/GameManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FollowObjectComponent)
ENGINE_REGISTER_COMPONENT(DustBehaviour)
ENGINE_REGISTER_COMPONENT(FollowWiggleBehaviour)

using engine::Random;
using engine::Time;
using engine::Vector3;
using engine::VectorMath;

namespace {
/// Seconds between two nearness checks, and the checked sphere's radius.
constexpr float kCheckPeriod = 0.25f;
constexpr float kCheckRadius = 1.0f;

/// A random spot of the box the follower drifts in: beside, above, below and a little behind.
Vector3 RandomSpot(Random& random) {
    // Separate statements fix the order of the three draws; C++ leaves the order open for
    // arguments within parentheses.
    const float x = random.Range(-2.0f, 2.0f);
    const float y = random.Range(-2.0f, 2.0f);
    const float z = random.Range(-0.5f, 0.0f);
    return Vector3(x, y, z);
}

/// In the Jungle, until Reduze is saved, the follower keeps to its parent.
bool HeldAtParent() {
    return GameManager::Instance && GameManager::Instance->CurrentProgressionState == ProgressionState::Jungle &&
           !hub::SavedReduze();
}
} // namespace

// --- FollowObjectComponent -----------------------------------------------------------------------

void FollowObjectComponent::Reflect(engine::TypeBuilder<FollowObjectComponent>& t) {
    ENGINE_FIELD(IgnoreReduzeMask);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(t);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(newPosition);
    ENGINE_FIELD(oldPosition);
    ENGINE_FIELD(skipTime);
    ENGINE_FIELD(fixedIt);
}

void FollowObjectComponent::Start() {
    transform()->SetLocalPosition(RandomSpot(Random::Global()));
    oldPosition = transform()->localPosition();
    ChooseNewPosition();
}

void FollowObjectComponent::ChooseNewPosition() {
    Random& random = Random::Global();
    fixedIt = false;
    t = 0.0f;
    duration = random.Range(2.0f, 5.0f);
    newPosition = RandomSpot(random);
    oldPosition = transform()->localPosition();
    // Only the target changes, so in the Jungle the object still eases in from its random start.
    // Saving Reduze takes effect at the next choice, not in the middle of a drift.
    if (HeldAtParent())
        newPosition = VectorMath::Zero();
}

void FollowObjectComponent::Update() {
    engine::Transform& self = *transform();
    const float dt = Time::deltaTime();
    if (IsRovuzaInMachine()) {
        // The drift starts over from wherever the object is once Rovuza leaves the machine.
        t = 0.0f;
        // duration and newPosition are kept, so afterwards the same target is approached over the
        // full duration again.
        oldPosition = self.localPosition();
        return;
    }
    t += dt / duration;
    self.SetLocalPosition(VectorMath::Lerp(oldPosition, newPosition, thisCurve.Evaluate(t)));

    skipTime += dt;
    if (skipTime >= kCheckPeriod) {
        skipTime = 0.0f;
        if (!fixedIt && engine::Physics::CheckSphere(self.position(), kCheckRadius, IgnoreReduzeMask)) {
            // Without this flag a collider that stays near would restart the retreat at each
            // check: in a 4 s drift t would get no further than about 0.06. ChooseNewPosition
            // clears it when the retreat ends.
            fixedIt = true;
            t = 0.0f;
            oldPosition = self.localPosition();
            newPosition = VectorMath::Zero();
        }
    }
    if (t >= 1.0f)
        ChooseNewPosition();
}

// --- DustBehaviour -------------------------------------------------------------------------------

void DustBehaviour::Update() {
    if (engine::Camera* camera = engine::Camera::main())
        transform()->SetPosition(camera->transform()->position());
}

} // namespace brisal
