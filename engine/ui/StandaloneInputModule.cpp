#include "engine/ui/StandaloneInputModule.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(StandaloneInputModule)
ENGINE_REGISTER_COMPONENT(GraphicRaycaster)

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
