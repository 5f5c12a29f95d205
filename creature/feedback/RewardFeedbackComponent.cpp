/*
 * Runs the show and hide phases of an element from one progress value, currentFadeTween. The two
 * handlers only set flags and rewind that value; Update does the work, moving it on through
 * Advance and painting the result through Apply. Start has to run before a phase is painted,
 * because Apply adds its height and tilt curves to the position and angle captured there. With
 * both AutoStop and Loop set, the phases trigger each other without further calls.
 */
#include "creature/feedback/RewardFeedbackComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Name.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RewardFeedbackComponent)

namespace {
// Shared by the delayed call and its cancelling, so both mean the same handler.
const engine::Name kHide("OnStopAnimation");
} // namespace

void RewardFeedbackComponent::Reflect(engine::TypeBuilder<RewardFeedbackComponent>& t) {
    ENGINE_FIELD(AnimationDuration);
    ENGINE_FIELD(AutoStop);
    ENGINE_FIELD(AutoStopDelay);
    ENGINE_FIELD(AutoStart);
    ENGINE_FIELD(Loop);
    ENGINE_FIELD(UseFade);
    ENGINE_FIELD(FadeStartCurve);
    ENGINE_FIELD(FadeStopCurve);
    ENGINE_FIELD(UseMove);
    ENGINE_FIELD(MoveStartCurve);
    ENGINE_FIELD(MoveStopCurve);
    ENGINE_FIELD(UseScale);
    ENGINE_FIELD(ScaleStartCurve);
    ENGINE_FIELD(ScaleStopCurve);
    ENGINE_FIELD(UseRotate);
    ENGINE_FIELD(RotateStartCurve);
    ENGINE_FIELD(RotateStopCurve);
    ENGINE_HANDLER(OnStartAnimation);
    ENGINE_HANDLER(OnStopAnimation);
}

void RewardFeedbackComponent::Start() {
    thisTransform = GetComponent<engine::RectTransform>();
    canvas = GetComponent<engine::CanvasGroup>();
    if (UseFade && !canvas)
        LogError("UseFade is set but the object has no CanvasGroup: the element does not fade");
    originalPosition = transform()->localPosition();
    originalRotation = transform()->localEulerAngles().z;
    if (AutoStart)
        OnStartAnimation();
}

void RewardFeedbackComponent::OnStartAnimation() {
    // A hide still waiting from an earlier show would otherwise cut this one short.
    CancelInvoke(kHide);
    StartAnimation = true;
    StopAnimation = false;
    animationStarted = true;
    currentFadeTween = 0.0f;
}

void RewardFeedbackComponent::OnStopAnimation() {
    // Ignores a hide while one is running, so its progress is not rewound. A delayed hide that
    // fires after a manual one ends here too.
    if (!animationStarted)
        return;
    currentFadeTween = 0.0f;
    StartAnimation = false;
    StopAnimation = true;
    animationStarted = false;
}

bool RewardFeedbackComponent::Advance() {
    // A duration of 0 or less has no time to spread the phase over: it ends at once.
    if (AnimationDuration > 0.0f)
        currentFadeTween += engine::Time::deltaTime() / AnimationDuration;
    else
        currentFadeTween = 1.0f;
    if (currentFadeTween < 1.0f)
        return false;
    // Cuts off the overshoot, so the curves end exactly at 1: with a duration of 0.5 and frames of
    // 0.2 s the steps are 0.4, 0.8, then 1.2 held at 1.
    currentFadeTween = 1.0f;
    return true;
}

void RewardFeedbackComponent::Apply(bool start, float t) {
    engine::Transform* own = transform();
    if (UseFade && canvas)
        canvas->SetAlpha((start ? FadeStartCurve : FadeStopCurve).Evaluate(t));
    if (UseMove) {
        // An offset from the captured height, not a step from the last frame, so rounding does not
        // pile up.
        const float rise = (start ? MoveStartCurve : MoveStopCurve).Evaluate(t);
        own->SetLocalPosition(originalPosition + engine::Vector3(0.0f, rise, 0.0f));
    }
    if (UseScale) {
        const float s = (start ? ScaleStartCurve : ScaleStopCurve).Evaluate(t);
        own->SetLocalScale(engine::Vector3(s, s, 1.0f));
    }
    if (UseRotate) {
        const float angle = (start ? RotateStartCurve : RotateStopCurve).Evaluate(t) + originalRotation;
        own->SetLocalRotation(engine::QuaternionMath::Euler(0.0f, 0.0f, angle));
    }
}

void RewardFeedbackComponent::Update() {
    if (StartAnimation) {
        // Once at its end the show holds its last values until a hide begins.
        if (currentFadeTween >= 1.0f)
            return;
        const bool ended = Advance();
        Apply(true, currentFadeTween);
        // Reached once per show, since the check above returns in every later frame; the hide is
        // therefore scheduled only once.
        if (ended && AutoStop)
            Invoke(kHide, AutoStopDelay);
        return;
    }
    if (!StopAnimation)
        return;
    const bool ended = Advance();
    Apply(false, currentFadeTween);
    if (!ended)
        return;
    // Leaves the element fully transparent even if the stop curve does not end at 0.
    if (UseFade && canvas)
        canvas->SetAlpha(0.0f);
    StopAnimation = false;
    if (Loop)
        OnStartAnimation();
}

} // namespace brisal
