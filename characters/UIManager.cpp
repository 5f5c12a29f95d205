/*
 * Registers the HUD mediator as Instance and passes HUD requests on to the objects it refers to.
 * Each request checks its reference first, so with an unset one it does nothing.
 */
#include "characters/UIManager.h"

#include "characters/GameUIController.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RawImage.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIManager)

engine::Ref<UIManager> UIManager::Instance;

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field("ControllerFeedbackImage", &UIManager::ControllerFeedbackImage);
    t.Field("GameUIController", &UIManager::GameUIController);
}

void UIManager::Awake() {
    if (!Instance)
        Instance = this;
}

void UIManager::OnDestroy() {
    // Only the registered mediator clears Instance, so destroying a duplicate leaves the first one
    // in place.
    if (Instance.Get() == this)
        Instance.Reset();
}

void UIManager::OnForceHideGameUI() {
    if (GameUIController)
        GameUIController->OnForceHideUI();
}

void UIManager::OnForceNormalGameUI() {
    if (GameUIController)
        GameUIController->OnNormalUI();
}

void UIManager::ShowConsoleCursor() {
    if (ControllerFeedbackImage)
        ControllerFeedbackImage->gameObject()->SetActive(true);
}

} // namespace brisal
