/*
 * Moves a canvas group's opacity in Update by Speed times the frame time, in the direction Fade
 * selects. ActivateFadeOut changes no opacity itself: its coroutine clears Fade after the delay,
 * and Update then raises the group.
 */
#include "core/sequences/UIFaderCredits.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIFaderCredits)

void UIFaderCredits::Reflect(engine::TypeBuilder<UIFaderCredits>& t) {
    ENGINE_FIELD(ThisCanvasGroup);
    ENGINE_FIELD(Fade);
    ENGINE_FIELD(Speed);
    ENGINE_HANDLER(ActivateFadeOut);
}

void UIFaderCredits::ActivateFadeOut() {
    StartCoroutine(FadeBackLater());
}

engine::Routine UIFaderCredits::FadeBackLater() {
    co_await engine::WaitForSeconds(kReturnDelay);
    Fade = false;
}

void UIFaderCredits::Update() {
    if (!ThisCanvasGroup)
        return;
    const float step = Speed * engine::Time::deltaTime();
    // The limit is tested before the step, so the last step can ask for a value slightly beyond 0
    // or 1.
    if (Fade && ThisCanvasGroup->alpha() > 0.0f)
        ThisCanvasGroup->SetAlpha(ThisCanvasGroup->alpha() - step);
    else if (!Fade && ThisCanvasGroup->alpha() < 1.0f)
        ThisCanvasGroup->SetAlpha(ThisCanvasGroup->alpha() + step);
}

} // namespace brisal
