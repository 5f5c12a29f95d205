/*
 * Moves one object in sudden random steps around the local pose read in Start, while a second
 * object closes a small part of the gap to it each frame, which turns the steps into a slow drift.
 * Position and rotation run on separate timers in Update but draw from the same random sequence,
 * seeded in Start.
 */
#include "encounters/shots/CinematicCamWiggleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicCamWiggleBehaviour)

void CinematicCamWiggleBehaviour::Reflect(engine::TypeBuilder<CinematicCamWiggleBehaviour>& t) {
    ENGINE_FIELD(WiggleObject);
    ENGINE_FIELD(CameraObject);
    ENGINE_FIELD(MovementOffset);
    ENGINE_FIELD(RotationOffset);
    ENGINE_FIELD(MovementTimer);
    ENGINE_FIELD(RotationTimer);
    ENGINE_FIELD(MovementLerpSpeed);
    ENGINE_FIELD(RotationLerpSpeed);
}

void CinematicCamWiggleBehaviour::Start() {
    random_.SetSeed(engine::Random::SeedFrom(gameObject()->name()));
    if (!WiggleObject)
        return;
    startPos = WiggleObject->transform()->localPosition();
    startRot = WiggleObject->transform()->localRotation();
}

void CinematicCamWiggleBehaviour::Update() {
    if (!WiggleObject)
        return;
    const float dt = engine::Time::smoothDeltaTime();
    engine::Random& random = random_;
    engine::Transform* wiggle = WiggleObject->transform();
    movementtimer += dt;
    if (movementtimer >= MovementTimer) {
        // Any overshoot is dropped, so an interval is never shorter than MovementTimer: a timer
        // that reaches 3.02 restarts at 0, not 0.02.
        movementtimer = 0.0f;
        const engine::Vector3 offset{random.Range(-MovementOffset, MovementOffset),
                                     random.Range(-MovementOffset, MovementOffset),
                                     random.Range(-MovementOffset, MovementOffset)};
        // The offset is added to startPos and not to the current position, so steps do not add up:
        // with MovementOffset 1 each axis stays within 1 unit of its start. The turns below start
        // from startRot for the same reason.
        wiggle->SetLocalPosition(startPos + offset);
    }
    rotationtimer += dt;
    if (rotationtimer >= RotationTimer) {
        rotationtimer = 0.0f;
        wiggle->SetLocalRotation(
            startRot * engine::QuaternionMath::Euler(random.Range(-RotationOffset, RotationOffset),
                                                     random.Range(-RotationOffset, RotationOffset),
                                                     random.Range(-RotationOffset, RotationOffset)));
    }
    if (!CameraObject)
        return;
    engine::Transform* camera = CameraObject->transform();
    // World poses are used, so the two objects may have different parents. The blend is a share of
    // the remaining gap: at speed 0.02 a 0.05 s frame covers 0.001 of it.
    camera->SetPositionAndRotation(
        engine::VectorMath::Lerp(camera->position(), wiggle->position(), dt * MovementLerpSpeed),
        engine::QuaternionMath::Lerp(camera->rotation(), wiggle->rotation(), dt * RotationLerpSpeed));
}

} // namespace brisal
