#pragma once
// The glide the Jungle's arrival shots share: a viewpoint moves from the pose it had when the glide
// was set towards a target's pose over a given time and then stops. A new glide replaces a running
// one; the viewpoint left behind stays where it was.

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Object.h"

namespace engine {
class AnimationCurve;
class GameObject;
} // namespace engine

namespace brisal {

struct JungleGlide {
    /// The viewpoint being moved and the pose it moves to.
    engine::Ref<engine::GameObject> CurrentCameraStatic;
    engine::Ref<engine::GameObject> LerpLocation;
    float lerpDuration = 0.0f;
    /// The glide runs.
    bool isTriggered = false;
    CinematicGlide pose;

    /// Starts a glide of `fixedCamera` towards `lerpTo` over `time` seconds.
    void SetFixedLerp(engine::GameObject* fixedCamera, engine::GameObject* lerpTo, float time);
    /// One frame of the running glide; it stops once it has arrived.
    void Step(const engine::AnimationCurve& curve, float dt);
};

} // namespace brisal
