/*
 * Fades a machine's overlay and its exit button by one opacity step per call, and switches whether
 * the overlay takes input. Opening and closing only write the caller's flag and the input
 * settings; the visible change comes from the Step calls that are later given that flag.
 */
#include "characters/hud/MachineOverlayFade.h"

#include "characters/hub/CharactersManager.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace brisal {

void MachineOverlayFade::Step(engine::CanvasGroup& overlay, engine::CanvasGroup* exit, bool shown, float step) {
    if (!shown) {
        if (overlay.alpha() > 0.0f)
            overlay.SetAlpha(overlay.alpha() - step);
        return;
    }
    if (overlay.alpha() < 1.0f)
        overlay.SetAlpha(overlay.alpha() + step);
    if (!exit)
        return;
    const CharactersManager* hub = CharactersManager::Instance;
    if (hub && hub->CurrentControlScheme == E_ControlScheme::Controller) {
        exit->SetAlpha(1.0f);
        return;
    }
    const int height = engine::Screen::height();
    // A screen height of zero gives 0, which avoids the division and counts as low. At a height of
    // 1000 the limit lies at y = 300.
    const float pointerY = height > 0 ? engine::Input::mousePosition().y / static_cast<float>(height) : 0.0f;
    if (pointerY <= kExitPointerHeight) {
        if (exit->alpha() < 1.0f)
            exit->SetAlpha(exit->alpha() + step);
    } else if (exit->alpha() > kExitDimmed) {
        // Clamped so that the last step lands on the dimmed level: from 0.25 with a step of 0.1
        // the result is 0.2, not 0.15.
        exit->SetAlpha(std::max(kExitDimmed, exit->alpha() - step));
    }
}

void MachineOverlayFade::Open(engine::CanvasGroup* overlay, bool& shown, engine::GameObject* selected) {
    if (engine::EventSystem* events = engine::EventSystem::current(); events && selected)
        events->SetSelectedGameObject(selected);
    shown = true;
    if (overlay) {
        overlay->SetInteractable(true);
        overlay->SetBlocksRaycasts(true);
    }
}

void MachineOverlayFade::Close(engine::CanvasGroup* overlay, bool& shown) {
    shown = false;
    if (overlay) {
        overlay->SetInteractable(false);
        overlay->SetBlocksRaycasts(false);
    }
}

} // namespace brisal
