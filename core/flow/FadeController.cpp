#include "core/flow/FadeController.h"

#include "core/flow/ReduzeBuild.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FadeController)

void FadeController::Reflect(engine::TypeBuilder<FadeController>& t) {
    ENGINE_FIELD(thisCanvasGroup).Required();
    ENGINE_FIELD(time);
    ENGINE_HANDLER_OF(OnFadeToBlack, float);
    ENGINE_HANDLER_OF(OnFadeToGame, float);
}

void FadeController::Awake() {
    // The game starts black; the cover lets input through until a fade to black asks otherwise.
    isEnabled = true;
    if (thisCanvasGroup) {
        thisCanvasGroup->SetInteractable(false);
        thisCanvasGroup->SetBlocksRaycasts(false);
        thisCanvasGroup->SetAlpha(1.0f);
    }
}

void FadeController::Start() {
    StartCoroutine(FirstClear());
}

engine::Routine FadeController::FirstClear() {
    co_await engine::WaitForSeconds(1.0f);
    co_await engine::WaitWhile(ReduzeIsBeingBuilt);
    OnFadeToGame(1.0f);
}

void FadeController::OnFadeToBlack(float _time) {
    Request(_time, true, nullptr);
}

void FadeController::OnFadeToBlack(float _time, Callback _callBack) {
    Request(_time, true, std::move(_callBack));
}

void FadeController::OnFadeToGame(float _time) {
    Request(_time, false, nullptr);
}

void FadeController::OnFadeToGame(float _time, Callback _callBack) {
    Request(_time, false, std::move(_callBack));
}

void FadeController::Request(float _time, bool toBlack, Callback _callBack) {
    // A caller waiting for the end of the replaced fade would otherwise wait for ever (the level
    // loader reaches its next step only through such a callback).
    if (callBack)
        replaced_.push_back({std::move(callBack), isEnabled});
    callBack = std::move(_callBack);
    time = _time;
    isEnabled = toBlack;
    if (thisCanvasGroup) {
        thisCanvasGroup->SetInteractable(toBlack);
        thisCanvasGroup->SetBlocksRaycasts(toBlack);
    }
}

bool FadeController::IsComplete() const {
    if (!thisCanvasGroup)
        return true;
    float alpha = thisCanvasGroup->alpha();
    return isEnabled ? alpha >= 1.0f : alpha <= 0.0f;
}

void FadeController::Update() {
    if (!thisCanvasGroup) {
        RunDueCallbacks();
        return;
    }
    float step = time > 0.0f ? engine::Time::deltaTime() / time : 1.0f;
    float alpha = thisCanvasGroup->alpha();
    if (isEnabled && alpha < 1.0f) {
        thisCanvasGroup->SetAlpha(alpha + step);
        return;
    }
    if (!isEnabled && alpha > 0.0f) {
        thisCanvasGroup->SetAlpha(alpha - step);
        return;
    }
    RunDueCallbacks();
}

void FadeController::RunDueCallbacks() {
    if (!callBack && replaced_.empty())
        return;
    // Taken out before running: a request made inside a callback keeps the callback it stores,
    // and a callback that removes this object leaves nothing here to touch afterwards. Replaced
    // callbacks of the other direction wait for a fade of theirs.
    std::vector<Callback> due;
    std::erase_if(replaced_, [&](Replaced& waiting) {
        if (waiting.toBlack != isEnabled)
            return false;
        due.push_back(std::move(waiting.run));
        return true;
    });
    if (callBack)
        due.push_back(std::move(callBack));
    callBack = nullptr;
    for (Callback& run : due)
        run();
}

} // namespace brisal
