#include "core/menus/UIFader.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIFader)
ENGINE_REGISTER_COMPONENT(CanvasGroupFadeIn)

void UIFader::Reflect(engine::TypeBuilder<UIFader>& t) {
    t.Field("FadeIn", &UIFader::FadeIn);
    t.Field("ThisCanvasGroup", &UIFader::ThisCanvasGroup);
    t.Field("Fade", &UIFader::Fade);
    t.Field("Speed", &UIFader::Speed);
}

void UIFader::Update() {
    if (!Fade || !ThisCanvasGroup)
        return;
    if (ThisCanvasGroup->alpha() > 0.0f)
        ThisCanvasGroup->SetAlpha(ThisCanvasGroup->alpha() - engine::Time::deltaTime() * Speed);
    else
        FadeIn = true;
}

void CanvasGroupFadeIn::Reflect(engine::TypeBuilder<CanvasGroupFadeIn>& t) {
    t.Field("thisGroup", &CanvasGroupFadeIn::thisGroup);
}

void CanvasGroupFadeIn::OnEnable() {
    if (thisGroup)
        thisGroup->SetAlpha(0.0f);
}

void CanvasGroupFadeIn::Update() {
    // By frame time, like its siblings: the game time since start would show it within a frame.
    if (thisGroup && thisGroup->alpha() < 1.0f)
        thisGroup->SetAlpha(thisGroup->alpha() + engine::Time::deltaTime() * kRate);
}

} // namespace brisal
