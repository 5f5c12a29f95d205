/*
 * Passes the scene's credits event on to the HUD mediator, looked up anew at each call, so no
 * reference is kept.
 */
#include "characters/hud/UIManagerRelay.h"

#include "characters/hud/UIManager.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIManagerRelay)

void UIManagerRelay::Reflect(engine::TypeBuilder<UIManagerRelay>& t) {
    ENGINE_HANDLER(OnEndCreditsVideo);
}

void UIManagerRelay::OnEndCreditsVideo() {
    if (UIManager::Instance)
        UIManager::Instance->OnEndCreditsVideo();
}

} // namespace brisal
