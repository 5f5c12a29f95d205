#include "characters/UIManager.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RawImage.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIManager)

engine::Ref<UIManager> UIManager::Instance;

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field("ControllerFeedbackImage", &UIManager::ControllerFeedbackImage);
}

void UIManager::Awake() {
    if (!Instance)
        Instance = this;
}

void UIManager::OnDestroy() {
    if (Instance.Get() == this)
        Instance.Reset();
}

} // namespace brisal
