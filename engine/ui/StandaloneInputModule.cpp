/*
 * Packs the navigation settings for the event system and has a raycaster report its creation,
 * destruction and switching to the layout.
 */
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
    ENGINE_FIELD(horizontalAxis);
    ENGINE_FIELD(verticalAxis);
    ENGINE_FIELD(submitButton);
    ENGINE_FIELD(cancelButton);
    ENGINE_FIELD(inputActionsPerSecond);
    ENGINE_FIELD(repeatDelay);
}

UiInputSettings StandaloneInputModule::Settings() const {
    // Filled by position, so the order must follow the members of UiInputSettings.
    return {horizontalAxis, verticalAxis, submitButton, cancelButton, inputActionsPerSecond, repeatDelay};
}

// On an object without a RectTransform there is nothing to mark, and the call does nothing.
void GraphicRaycaster::TellLayout() const {
    if (auto* rt = GetComponent<RectTransform>())
        rt->MarkWritten();
}

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& t) {
    ENGINE_FIELD(ignoreReversedGraphics);
}

} // namespace engine
