/*
 * Turns and shakes props by changing their transform in every Update. The plain spinners apply
 * speed times frame time directly and keep no state of their own. RotateMe adds a layer between
 * settings and motion: Update turns by the current speeds, which are either copied from the fixed
 * speeds or redrawn by DrawSpeeds at intervals. WiggleBehaviour does not accumulate motion; Start
 * records the rest pose, and each jump is measured from it, so Start has to come before Update.
 */
#include "abilities/props/RotateMe.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RotateMeBehaviour)
ENGINE_REGISTER_COMPONENT(RotateMe_Intro)
ENGINE_REGISTER_COMPONENT(RotateMe)
ENGINE_REGISTER_COMPONENT(INF_ContinuousRotation)
ENGINE_REGISTER_COMPONENT(WiggleBehaviour)

using engine::QuaternionMath;
using engine::Random;
using engine::Space;
using engine::Time;
using engine::Vector3;
using engine::VectorMath;

namespace {
/// Turns `transform` about each switched-on local axis by its speed for this frame.
void TurnAboutOwnAxes(engine::Transform& transform, bool x, float speedX, bool y, float speedY, bool z,
                      float speedZ, float dt) {
    // The turns are applied one after the other in the object's own space, so the y turn uses axes
    // already moved by the x turn, and z follows both. Changing the order changes the resulting
    // motion when several axes are on.
    if (x)
        transform.Rotate(VectorMath::Right(), speedX * dt, Space::Self);
    if (y)
        transform.Rotate(VectorMath::Up(), speedY * dt, Space::Self);
    if (z)
        transform.Rotate(VectorMath::Forward(), speedZ * dt, Space::Self);
}
} // namespace

// --- RotateMeBehaviour ---------------------------------------------------------------------------

void RotateMeBehaviour::Reflect(engine::TypeBuilder<RotateMeBehaviour>& t) {
    ENGINE_FIELD(RotationSpeed);
}

// Turning about the world's up axis keeps a tilted prop spinning round the vertical, with its tilt
// unchanged.
void RotateMeBehaviour::Update() {
    transform()->Rotate(VectorMath::Up(), RotationSpeed * Time::deltaTime(), Space::World);
}

// --- RotateMe_Intro ------------------------------------------------------------------------------

void RotateMe_Intro::Reflect(engine::TypeBuilder<RotateMe_Intro>& t) {
    ENGINE_FIELD(rotationSpeedX);
    ENGINE_FIELD(rotationSpeedY);
    ENGINE_FIELD(rotationSpeedZ);
    ENGINE_FIELD(AxisX);
    ENGINE_FIELD(AxisY);
    ENGINE_FIELD(AxisZ);
}

void RotateMe_Intro::Update() {
    TurnAboutOwnAxes(*transform(), AxisX, rotationSpeedX, AxisY, rotationSpeedY, AxisZ, rotationSpeedZ,
                     Time::deltaTime());
}

// --- RotateMe ------------------------------------------------------------------------------------

void RotateMe::Reflect(engine::TypeBuilder<RotateMe>& t) {
    ENGINE_FIELD(AxisX);
    ENGINE_FIELD(rotationSpeedX);
    ENGINE_FIELD(AxisY);
    ENGINE_FIELD(rotationSpeedY);
    ENGINE_FIELD(AxisZ);
    ENGINE_FIELD(rotationSpeedZ);
    ENGINE_FIELD(ChangeRandomRotation);
    ENGINE_FIELD(ChangeSpeedFreq);
    ENGINE_FIELD(currentRotationSpeedX);
    ENGINE_FIELD(currentRotationSpeedY);
    ENGINE_FIELD(currentRotationSpeedZ);
    ENGINE_FIELD(currentChangeSpeedFreq);
}

void RotateMe::Start() {
    // Without this first draw, random mode would turn at whatever the current speeds held until
    // the first interval had passed.
    if (ChangeRandomRotation)
        DrawSpeeds();
}

void RotateMe::Update() {
    const float dt = Time::deltaTime();
    // The turn comes before the speeds are refreshed, so a changed fixed speed or a new draw shows
    // from the next frame.
    TurnAboutOwnAxes(*transform(), AxisX, currentRotationSpeedX, AxisY, currentRotationSpeedY, AxisZ,
                     currentRotationSpeedZ, dt);
    if (ChangeRandomRotation) {
        currentChangeSpeedFreq += dt;
        // ChangeSpeedFreq is an interval in seconds, not a rate, and currentChangeSpeedFreq is the
        // time since the last draw. The test is strict: with an interval of 2 and frames of 0.5 s,
        // the sum 2.0 does not draw but 2.5 does. The excess is dropped by the reset.
        if (currentChangeSpeedFreq > ChangeSpeedFreq) {
            currentChangeSpeedFreq = 0.0f;
            DrawSpeeds();
        }
    } else {
        // Copied every frame, so edits to the fixed speeds, or leaving random mode, take effect
        // while running.
        currentRotationSpeedX = rotationSpeedX;
        currentRotationSpeedY = rotationSpeedY;
        currentRotationSpeedZ = rotationSpeedZ;
    }
}

void RotateMe::DrawSpeeds() {
    Random& random = Random::Global();
    // A coin flip picks the direction, then the speed lies between still and the axis' speed.
    auto draw = [&random](float bound) {
        // With a speed of 30, a 0 gives a value between -30 and 0 and a 1 gives one between 0 and
        // 30. The bound is the fastest turn, not the usual one.
        const float signedBound = random.RangeInclusive(0, 1) == 0 ? -bound : bound;
        return random.Range(0.0f, signedBound);
    };
    // An axis that is off keeps its old speed. If it is switched on later in random mode, it turns
    // at that speed until the next draw.
    if (AxisX)
        currentRotationSpeedX = draw(rotationSpeedX);
    if (AxisY)
        currentRotationSpeedY = draw(rotationSpeedY);
    if (AxisZ)
        currentRotationSpeedZ = draw(rotationSpeedZ);
}

// --- INF_ContinuousRotation ----------------------------------------------------------------------

void INF_ContinuousRotation::Reflect(engine::TypeBuilder<INF_ContinuousRotation>& t) {
    ENGINE_FIELD(X);
    ENGINE_FIELD(Y);
    ENGINE_FIELD(Z);
    ENGINE_FIELD(local);
}

void INF_ContinuousRotation::Update() {
    const float dt = Time::deltaTime();
    // All three angles go into one call, unlike the separate turns in TurnAboutOwnAxes. A value of
    // 90 with a frame of 0.02 s turns 1.8.
    transform()->Rotate(Vector3(X * dt, Y * dt, Z * dt), local ? Space::Self : Space::World);
}

// --- WiggleBehaviour -----------------------------------------------------------------------------

void WiggleBehaviour::Reflect(engine::TypeBuilder<WiggleBehaviour>& t) {
    ENGINE_FIELD(MovementOffset);
    ENGINE_FIELD(RotationOffset);
    ENGINE_FIELD(MovementTimer);
    ENGINE_FIELD(movementtimer);
    ENGINE_FIELD(RotationTimer);
    ENGINE_FIELD(rotationtimer);
    ENGINE_FIELD(startPos);
    ENGINE_FIELD(startRot);
}

void WiggleBehaviour::Start() {
    // The rest pose is local, so the wiggle goes along with a moving parent.
    startPos = transform()->localPosition();
    startRot = transform()->localRotation();
}

void WiggleBehaviour::Update() {
    const float dt = Time::deltaTime();
    Random& random = Random::Global();
    movementtimer += dt;
    // The capitalised field is the interval and the lower-case one the time passed. Between jumps
    // the pose is held; an interval of 0 gives a new position every frame.
    if (movementtimer >= MovementTimer) {
        movementtimer = 0.0f;
        const float m = MovementOffset;
        // Offsetting from startPos rather than the current position stops the jumps from adding
        // up: with MovementOffset 0.1, each axis stays within 0.1 of its rest value. Any local
        // position set elsewhere is replaced at the next jump.
        transform()->SetLocalPosition(
            startPos + Vector3(random.Range(-m, m), random.Range(-m, m), random.Range(-m, m)));
    }
    // Rotation has its own timer, so turns and shifts can run at different intervals.
    rotationtimer += dt;
    if (rotationtimer >= RotationTimer) {
        rotationtimer = 0.0f;
        const float r = RotationOffset;
        // The random turn is combined with the rest rotation, not the current one, so the object
        // never drifts away from its original facing.
        transform()->SetLocalRotation(
            startRot * QuaternionMath::Euler(random.Range(-r, r), random.Range(-r, r), random.Range(-r, r)));
    }
}

} // namespace brisal
