/*
 * Puts the current language's notice into a text element once at start, then moves a canvas
 * group's opacity up or down, one step per frame. Both fades share the handle fade_, so starting
 * either one stops the other and carries on from the opacity already reached.
 */
#include "core/sequences/SaveSystemTextComponent.h"

#include "core/options/GameOptions.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SaveSystemTextComponent)

void SaveSystemTextComponent::Reflect(engine::TypeBuilder<SaveSystemTextComponent>& t) {
    ENGINE_FIELD(PS4Text);
    ENGINE_FIELD(OtherText);
    ENGINE_FIELD(thisGroup);
    ENGINE_FIELD(thisText).Required();
    ENGINE_HANDLER(StartFadeIn);
    ENGINE_HANDLER(StartFadeOut);
}

std::string SaveSystemTextComponent::WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Four typed characters a, backslash, n, b become three. The length test leaves a lone
        // backslash at the end of the text as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void SaveSystemTextComponent::Start() {
    const int language = GameOptions::Instance ? GameOptions::Instance->CurrentLanguage : 0;
    // The language is an index into OtherText; one outside the list leaves the element's text
    // untouched.
    if (language < 0 || language >= static_cast<int>(OtherText.size())) {
        LogError("OtherText has no entry {} ({} entries)", language, OtherText.size());
        return;
    }
    if (!thisText)
        return;
    thisText->SetText(WithLineBreaks(OtherText[static_cast<size_t>(language)]));
}

engine::Routine SaveSystemTextComponent::OnFadeIn() {
    while (thisGroup && thisGroup->alpha() < 1.0f) {
        thisGroup->SetAlpha(thisGroup->alpha() + kFadeSpeed * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
}

engine::Routine SaveSystemTextComponent::OnFadeOut() {
    while (thisGroup && thisGroup->alpha() > 0.0f) {
        thisGroup->SetAlpha(thisGroup->alpha() - kFadeSpeed * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
}

void SaveSystemTextComponent::StartFadeIn() {
    // Without this stop, opposite fades would undo each other's steps every frame and neither loop
    // might reach its limit.
    StopCoroutine(fade_);
    fade_ = StartCoroutine(OnFadeIn());
}

void SaveSystemTextComponent::StartFadeOut() {
    StopCoroutine(fade_);
    fade_ = StartCoroutine(OnFadeOut());
}

} // namespace brisal
