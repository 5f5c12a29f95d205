/*
 * Two flags set by the handlers choose what Update does with the overlay's alpha each frame.
 * Fading out takes priority and cancels fading in; when it ends, the overlay camera is switched
 * off. Without a canvas group neither the alpha nor the camera is touched.
 */
#include "core/sequences/FadeOutImageBehaviour.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FadeOutImageBehaviour)

void FadeOutImageBehaviour::Reflect(engine::TypeBuilder<FadeOutImageBehaviour>& t) {
    ENGINE_FIELD(FadeCamera);
    ENGINE_FIELD(thisCanvasGroup);
    ENGINE_FIELD(fadeSpeed);
    ENGINE_FIELD(fadeOut);
    ENGINE_FIELD(fadeIn);
    ENGINE_HANDLER(OnFadeIn);
    ENGINE_HANDLER(OnCrossFade);
}

void FadeOutImageBehaviour::OnFadeIn() {
    fadeIn = true;
}

void FadeOutImageBehaviour::OnCrossFade() {
    fadeOut = true;
}

void FadeOutImageBehaviour::Update() {
    if (!thisCanvasGroup)
        return;
    // At the default speed a frame of 0.02 s changes alpha by 0.01, so a full fade takes about 2
    // s.
    float step = engine::Time::smoothDeltaTime() * fadeSpeed;
    if (fadeOut) {
        fadeIn = false;
        thisCanvasGroup->SetAlpha(thisCanvasGroup->alpha() - step);
        if (thisCanvasGroup->alpha() <= 0.0f) {
            fadeOut = false;
            if (FadeCamera)
                FadeCamera->SetActive(false);
        }
    } else if (fadeIn) {
        // fadeIn stays set at full alpha, so the camera keeps following until a fade-out clears
        // it.
        if (FadeCamera) {
            FadeCamera->SetActive(true);
            if (engine::Camera* main = engine::Camera::main()) {
                FadeCamera->transform()->SetPosition(main->transform()->position());
                FadeCamera->transform()->SetRotation(main->transform()->rotation());
            }
        }
        if (thisCanvasGroup->alpha() < 1.0f)
            thisCanvasGroup->SetAlpha(thisCanvasGroup->alpha() + step);
    }
}

} // namespace brisal
