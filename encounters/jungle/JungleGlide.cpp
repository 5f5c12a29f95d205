/*
 * Keeps the state of one camera glide, which SetFixedLerp starts or replaces and Step advances by
 * one frame per call.
 */
#include "encounters/jungle/JungleGlide.h"

#include "engine/core/GameObject.h"

namespace brisal {

void JungleGlide::SetFixedLerp(engine::GameObject* fixedCamera, engine::GameObject* lerpTo, float time) {
    // A missing end also stops a glide that is still running.
    if (!fixedCamera || !lerpTo) {
        isTriggered = false;
        return;
    }
    isTriggered = true;
    pose.Begin(*fixedCamera);
    CurrentCameraStatic = fixedCamera;
    LerpLocation = lerpTo;
    lerpDuration = time;
}

void JungleGlide::Step(const engine::AnimationCurve& curve, float dt) {
    if (!isTriggered || !LerpLocation || !CurrentCameraStatic)
        return;
    pose.Step(*CurrentCameraStatic, *LerpLocation, curve, dt, lerpDuration);
    // `pose.time` is compared as a share of the glide, not as seconds.
    if (pose.time >= 1.0f)
        isTriggered = false;
}

} // namespace brisal
