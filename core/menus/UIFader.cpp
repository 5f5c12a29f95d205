/*
 * Two per-frame alpha ramps over canvas groups: one lowers alpha by Speed per second until nothing
 * is left and then raises its FadeIn flag, the other zeroes alpha on enable and climbs to one.
 */
#include "core/menus/UIFader.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIFader)
ENGINE_REGISTER_COMPONENT(CanvasGroupFadeIn)

void UIFader::Reflect(engine::TypeBuilder<UIFader>& t) {
    ENGINE_FIELD(FadeIn);
    ENGINE_FIELD(ThisCanvasGroup);
    ENGINE_FIELD(Fade);
    ENGINE_FIELD(Speed);
}

void UIFader::Update() {
    if (!Fade || !ThisCanvasGroup)
        return;
    if (ThisCanvasGroup->alpha() > 0.0f) {
        ThisCanvasGroup->SetAlpha(ThisCanvasGroup->alpha() - engine::Time::deltaTime() * Speed);
    } else if (!FadeIn) {
        // The flag also acts as a latch: alpha stays at zero on later frames, but the message is
        // logged once.
        FadeIn = true;
        LogInfo("faded out");
    }
}

void CanvasGroupFadeIn::Reflect(engine::TypeBuilder<CanvasGroupFadeIn>& t) {
    ENGINE_FIELD(thisGroup);
}

void CanvasGroupFadeIn::OnEnable() {
    if (thisGroup)
        thisGroup->SetAlpha(0.0f);
}

void CanvasGroupFadeIn::Update() {
    // By frame time, like its siblings: the game time since start would show it within a frame.
    if (!thisGroup || thisGroup->alpha() >= 1.0f)
        return;
    // At 0.5 per second a full fade takes about two seconds.
    thisGroup->SetAlpha(thisGroup->alpha() + engine::Time::deltaTime() * kRate);
    if (thisGroup->alpha() >= 1.0f)
        LogInfo("faded in");
}

} // namespace brisal
