/*
 * Each frame moves the target object along an eased line between two stored points, then steps the
 * duck towards wherever the target now is. ChooseNextTarget sets both ends of that line and resets
 * its progress; Start calls it once, and Update calls it again when the timer runs out.
 */
#include "abilities/birds/Duck_01_Follow.h"

#include "abilities/critters/WandererRules.h"

#include "core/common/Layers.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Duck_01_Follow)

void Duck_01_Follow::Reflect(engine::TypeBuilder<Duck_01_Follow>& t) {
    ENGINE_FIELD(DuckTarget);
    ENGINE_FIELD(Targets);
    ENGINE_FIELD(DucksAudio);
    ENGINE_FIELD(timerEnd);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(positionDuration);
}

void Duck_01_Follow::Start() {
    gameObject()->SetLayer(layers::kCritters);
    if (!DuckTarget)
        LogError("field DuckTarget: no target set; the duck stays where it is");
    CurrentLandingSpot = 0;
    ChooseNextTarget();
}

void Duck_01_Follow::ChooseNextTarget() {
    if (Targets.empty() || !DuckTarget)
        return;
    // Advances before use, so after Start's 0 the first glide goes to Targets[1]. With three
    // points the order is 1, 2, 0, as (2 + 1) % 3 wraps round.
    CurrentLandingSpot = (CurrentLandingSpot + 1) % static_cast<int>(Targets.size());
    positionLerpTimer = 0.0f;
    // The glide starts from where the target really is, so one cut short by the timer goes on
    // without a jump.
    startPositionLerp = DuckTarget->transform()->position();
    const engine::GameObject* point = Targets[static_cast<size_t>(CurrentLandingSpot)].Get();
    // An empty entry makes both ends equal, and the target holds its place for that turn.
    endPositionLerp = point ? point->transform()->position() : startPositionLerp;
}

void Duck_01_Follow::Update() {
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer >= timerEnd) {
        engine::Random& random = engine::Random::Global();
        timer = 0.0f;
        timerEnd = random.Range(15.0f, 30.0f);
        wander::RandomChatter(random, 2, DucksAudio, 10.0f, transform()->position());
        ChooseNextTarget();
    }
    engine::GameObject* target = DuckTarget.Get();
    if (!target)
        return;

    // A duration of zero or less counts as a finished glide and avoids the division. With 15 s and
    // a frame of 0.03 s, progress grows by 0.002.
    positionLerpTimer = positionDuration > 0.0f ? std::min(positionLerpTimer + dt / positionDuration, 1.0f) : 1.0f;
    if (!Targets.empty())
        target->transform()->SetPosition(
            engine::VectorMath::LerpUnclamped(startPositionLerp, endPositionLerp, thisCurve.Evaluate(positionLerpTimer)));

    engine::Transform* self = transform();
    distance = engine::VectorMath::Distance(self->position(), target->transform()->position());
    if (distance > kNear) {
        // The cap limits the step to 25 / 500 = 0.05 a frame; at a distance of 5 it is 0.01.
        distance = engine::Mathf::Clamp(distance, 0.0f, 25.0f);
        self->Translate(engine::Vector3(0.0f, 0.0f, distance / 500.0f));
        self->LookAt(target->transform());
    }
}

} // namespace brisal
