#include "engine/ui/StandaloneInputModule.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(StandaloneInputModule)
ENGINE_REGISTER_COMPONENT(GraphicRaycaster)

GraphicRaycaster::GraphicRaycaster() {
    RectTransform::PartsChanged();
}

GraphicRaycaster::~GraphicRaycaster() {
    RectTransform::PartsChanged();
}

void StandaloneInputModule::Reflect(TypeBuilder<StandaloneInputModule>& t) {
    t.Field("horizontalAxis", &StandaloneInputModule::horizontalAxis);
    t.Field("verticalAxis", &StandaloneInputModule::verticalAxis);
    t.Field("submitButton", &StandaloneInputModule::submitButton);
    t.Field("cancelButton", &StandaloneInputModule::cancelButton);
    t.Field("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond);
    t.Field("repeatDelay", &StandaloneInputModule::repeatDelay);
}

UiInputSettings StandaloneInputModule::Settings() const {
    return {horizontalAxis, verticalAxis, submitButton, cancelButton, inputActionsPerSecond, repeatDelay};
}

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& t) {
    t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

} // namespace engine
