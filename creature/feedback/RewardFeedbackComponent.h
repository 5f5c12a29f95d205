#pragma once
// One element of the reward panel: a curve-driven show ("start") and hide ("stop") of its opacity,
// height, scale and tilt. A show can hide by itself after a delay and a hide can show again, so an
// element can pulse; a new show cancels a pending hide and starts over.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {
class CanvasGroup;
class RectTransform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RewardFeedbackComponent : public engine::Behaviour {
    ENGINE_COMPONENT(RewardFeedbackComponent, engine::Behaviour)
public:
    /// Seconds of each phase; 0 or less jumps to the phase's end.
    float AnimationDuration = 1.0f;
    /// Hide by itself this many seconds after the show has ended.
    bool AutoStop = false;
    float AutoStopDelay = 2.0f;
    /// Show at the first frame.
    bool AutoStart = false;
    /// Show again after hiding.
    bool Loop = false;
    /// What the show and hide phases animate, each by a curve over the phase's progress (0 to 1).
    bool UseFade = false;
    engine::AnimationCurve FadeStartCurve;
    engine::AnimationCurve FadeStopCurve;
    bool UseMove = false;
    engine::AnimationCurve MoveStartCurve;
    engine::AnimationCurve MoveStopCurve;
    bool UseScale = false;
    engine::AnimationCurve ScaleStartCurve;
    engine::AnimationCurve ScaleStopCurve;
    bool UseRotate = false;
    engine::AnimationCurve RotateStartCurve;
    engine::AnimationCurve RotateStopCurve;
    /// The phase that runs.
    bool StartAnimation = false;
    bool StopAnimation = false;
    /// Progress of the running phase, 0 to 1.
    float currentFadeTween = 0.0f;
    /// The element's rectangle and group, taken at the first frame.
    engine::Ref<engine::RectTransform> thisTransform;
    engine::Ref<engine::CanvasGroup> canvas;
    /// The element's local position and its tilt about z (degrees) at the first frame.
    engine::Vector3 originalPosition{0.0f, 0.0f, 0.0f};
    float originalRotation = 0.0f;
    /// The show has begun and no hide since.
    bool animationStarted = false;

    /// Show: from the start of the show phase, cancelling a pending hide.
    void OnStartAnimation();
    /// Hide: only after a show.
    void OnStopAnimation();

    static void Reflect(engine::TypeBuilder<RewardFeedbackComponent>& t);

protected:
    void Start() override;
    void Update() override;

private:
    /// Moves the running phase on by this frame; true when it reached its end in this frame.
    bool Advance();
    /// The element's look at progress `t` of the start or the stop curves.
    void Apply(bool start, float t);
};

} // namespace brisal
