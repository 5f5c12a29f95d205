/*
 * Seats Reduze in the cart at entry and schedules the scene's changes beside the common entry. The
 * three handlers run on their own clock and do not wait for the narration: indoor mode and the
 * cart's animation first, then Rovuza hidden, then shown again.
 */
#include "encounters/moon/CinematicTriggerEnterTheMoon.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/Hub.h"
#include "core/sound/AudioFileObjectClass.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterTheMoon)

void CinematicTriggerEnterTheMoon::Reflect(engine::TypeBuilder<CinematicTriggerEnterTheMoon>& t) {
    ENGINE_FIELD(ReduzeLocation);
    ENGINE_FIELD(MineCartAnimator);
    ENGINE_HANDLER(Delay);
    ENGINE_HANDLER(Delay2);
    ENGINE_HANDLER(Delay3);
}

void CinematicTriggerEnterTheMoon::Start() {
    CinematicVolume::Start();
    if (!ReduzeLocation)
        LogError("field 'ReduzeLocation' is not set; Reduze is not seated in the cart");
}

void CinematicTriggerEnterTheMoon::TriggerEnter(engine::GameObject*) {
    if (!FirstEntry())
        return;
    hub::OnEnableCinematicEvent(ReduzeLocation.Get());
    // Invoke takes the handler by name, so these strings must stay in step with the names
    // registered in Reflect. Each delay counts from entry and not from the one before, so Delay3
    // comes ten seconds after Delay2.
    Invoke("Delay", 4.0f);
    Invoke("Delay2", 5.0f);
    Invoke("Delay3", 15.0f);
    Enter();
}

void CinematicTriggerEnterTheMoon::Delay() {
    hub::SetInEscapeRoom(true);
    if (MineCartAnimator)
        MineCartAnimator->SetTrigger("ReduzeIn");
}

void CinematicTriggerEnterTheMoon::Delay2() {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnToggleRovuza(false);
}

void CinematicTriggerEnterTheMoon::Delay3() {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnToggleRovuza(true);
}

} // namespace brisal
