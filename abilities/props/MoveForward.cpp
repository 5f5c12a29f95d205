/*
 * Moves props by changing their transform a little in every Update. The steady movers add a step
 * of speed times frame time and need no setup. MoveToObject and TransformPos instead close part of
 * the gap between the current position and a target they read afresh each frame.
 * SimpleLerpFakeRovuza and Bobbing record their starting place in Start and compute each position
 * from it, so Start has to run before their first Update. A missing target is logged in Start, and
 * the object then stays where it is.
 */
#include "abilities/props/MoveForward.h"

#include "core/sound/AudioFileObjectClass.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MoveForward)
ENGINE_REGISTER_COMPONENT(MoveDown)
ENGINE_REGISTER_COMPONENT(TranslateForward)
ENGINE_REGISTER_COMPONENT(MoveToObject)
ENGINE_REGISTER_COMPONENT(TransformPos)
ENGINE_REGISTER_COMPONENT(SimpleLerpFakeRovuza)
ENGINE_REGISTER_COMPONENT(Bobbing)

using engine::Mathf;
using engine::Space;
using engine::Time;
using engine::Vector3;
using engine::VectorMath;

// --- MoveForward ---------------------------------------------------------------------------------

void MoveForward::Reflect(engine::TypeBuilder<MoveForward>& t) {
    ENGINE_FIELD(speed);
}

// The step is taken in the object's own space, so turning the object also turns its path.
void MoveForward::Update() {
    transform()->Translate(VectorMath::Forward() * (speed * Time::deltaTime()), Space::Self);
}

// --- MoveDown ------------------------------------------------------------------------------------

void MoveDown::Reflect(engine::TypeBuilder<MoveDown>& t) {
    ENGINE_FIELD(speed);
}

// World space makes a tilted prop sink straight down as well. At speed 5 a frame of 0.02 s lowers
// it by 0.1.
void MoveDown::Update() {
    transform()->Translate(VectorMath::Down() * (speed * Time::deltaTime()), Space::World);
}

// --- TranslateForward ----------------------------------------------------------------------------

void TranslateForward::Reflect(engine::TypeBuilder<TranslateForward>& t) {
    ENGINE_FIELD(speed);
}

void TranslateForward::Update() {
    const float dt = Time::deltaTime();
    // The field itself holds the growing speed, so there is no upper limit, and switching the
    // component off and on resumes at the speed reached. From 1 it is 7 after one second.
    speed += 6.0f * dt;
    transform()->Translate(VectorMath::Forward() * (dt * speed), Space::Self);
    // The climb is a twentieth of the forward speed: at speed 7 the object rises 0.35 units per
    // second along its own up axis.
    transform()->Translate(VectorMath::Up() * (dt * speed / 20.0f), Space::Self);
}

// --- MoveToObject --------------------------------------------------------------------------------

void MoveToObject::Reflect(engine::TypeBuilder<MoveToObject>& t) {
    ENGINE_FIELD(ObjectToMove).Required();
    ENGINE_FIELD(ObjectToMoveTo).Required();
    ENGINE_FIELD(smoothPos);
}

void MoveToObject::Start() {
    if (!ObjectToMove || !ObjectToMoveTo)
        LogError("'ObjectToMove' or 'ObjectToMoveTo' is not set; nothing moves");
}

void MoveToObject::Update() {
    if (!ObjectToMove || !ObjectToMoveTo)
        return;
    engine::Transform* moved = ObjectToMove->transform();
    // Each frame covers a share of the gap that is left, so the object slows as it nears the
    // target. With smoothPos 0.1 and a frame of 0.02 s the share is 0.002: a gap of 10 units
    // shrinks by 0.02.
    moved->SetPosition(VectorMath::Lerp(moved->position(), ObjectToMoveTo->transform()->position(),
                                        Time::deltaTime() * smoothPos));
}

// --- TransformPos --------------------------------------------------------------------------------

void TransformPos::Reflect(engine::TypeBuilder<TransformPos>& t) {
    ENGINE_FIELD(curve);
    ENGINE_FIELD(EndPosition).Required();
    ENGINE_FIELD(duration);
    ENGINE_FIELD(t);
}

void TransformPos::Start() {
    // The glide counts from the first frame, whatever value the field held before.
    t = 0.0f;
    if (!EndPosition)
        LogError("'EndPosition' is not set; the prop stays where it is");
}

void TransformPos::Update() {
    if (!EndPosition)
        return;
    t += Time::deltaTime();
    // A duration of 0 or less means "be there": t / duration would be infinite or undefined.
    const float factor = duration > 0.0f ? curve.Evaluate(t / duration) : 1.0f;
    // The factor applies to the way still left from the current position, not to the whole way
    // from the start: a factor of 0.5 halves the remaining gap in that frame. At factor 1 the prop
    // sits on the target, and follows it if it moves.
    transform()->SetPosition(VectorMath::Lerp(transform()->position(), EndPosition->transform()->position(), factor));
}

// --- SimpleLerpFakeRovuza ------------------------------------------------------------------------

void SimpleLerpFakeRovuza::Reflect(engine::TypeBuilder<SimpleLerpFakeRovuza>& t) {
    ENGINE_FIELD(EndLocation).Required();
    ENGINE_FIELD(ThisAudio);
    ENGINE_FIELD(startLocation);
    ENGINE_FIELD(endLocation);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(t);
}

void SimpleLerpFakeRovuza::Start() {
    startLocation = transform()->position();
    // The target's position is read once, so moving EndLocation later does not change the path.
    if (EndLocation)
        endLocation = EndLocation->transform()->position();
    else {
        // With equal ends the blend in Update gives the same point for every factor, so no
        // separate check is needed there.
        endLocation = startLocation;
        LogError("'EndLocation' is not set; the stand-in stays where it is");
    }
}

float SimpleLerpFakeRovuza::ClipLength() const {
    return ThisAudio && ThisAudio->AudioClip ? ThisAudio->AudioClip->length() : 0.0f;
}

void SimpleLerpFakeRovuza::Update() {
    const float length = ClipLength();
    float factor;
    if (length > 0.0f) {
        // Progress is added up as a share of the clip: with a clip of 10 s, a frame of 0.02 s adds
        // 0.002. The length is read again each frame, so another clip changes the pace without a
        // jump.
        t += Time::deltaTime() / length;
        factor = Mathf::Clamp01(thisCurve.Evaluate(t));
    } else {
        // Without a clip to time the travel by, the stand-in is simply where it should end up.
        if (!warned_) {
            warned_ = true;
            LogWarning("'ThisAudio' has no clip or a clip of length 0; arriving at once");
        }
        t = 1.0f;
        factor = 1.0f;
    }
    transform()->SetPosition(VectorMath::Lerp(startLocation, endLocation, factor));
}

// --- Bobbing -------------------------------------------------------------------------------------

void Bobbing::Reflect(engine::TypeBuilder<Bobbing>& t) {
    ENGINE_FIELD(posY);
    ENGINE_FIELD(yPos);
}

void Bobbing::Start() {
    // This is the world height, and it replaces any value the field held.
    yPos = transform()->position().y;
}

void Bobbing::Update() {
    // A bob of height 0 stays put (the ping-pong of length 0 is undefined).
    const float bob = posY != 0.0f ? Mathf::PingPong(Time::time(), posY) : 0.0f;
    // Only y is replaced, so another mover can still shift the prop sideways. The bob reads the
    // global clock: with posY 2, at time 3 it is 1 on the way down, and props with equal posY bob
    // in step.
    Vector3 position = transform()->position();
    position.y = yPos + bob;
    transform()->SetPosition(position);
}

} // namespace brisal
