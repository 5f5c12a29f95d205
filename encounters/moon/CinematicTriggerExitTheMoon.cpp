/*
 * Plays the way out of the moon as a timed script. TriggerEnter first settles with
 * MoonPositioner_Manager which ending of the Desert runs, then starts ScriptedEvents beside the
 * common entry. The script has its own walk, shots, music and level change, so Movement is empty
 * and the script's timing does not depend on the narration.
 */
#include "encounters/moon/CinematicTriggerExitTheMoon.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "core/flow/GameManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/MusicManager.h"
#include "creature/moon/MoonPositioner_Manager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerExitTheMoon)

void CinematicTriggerExitTheMoon::Reflect(engine::TypeBuilder<CinematicTriggerExitTheMoon>& t) {
    ENGINE_FIELD(ReduzeLocation);
    ENGINE_FIELD(MineCartAnimator);
    ENGINE_FIELD(FixedCameraPosition2);
    ENGINE_FIELD(FixedCameraPosition3);
}

void CinematicTriggerExitTheMoon::Start() {
    CinematicVolume::Start();
    if (!ReduzeLocation)
        LogError("field 'ReduzeLocation' is not set; Reduze does not walk to the cart");
}

void CinematicTriggerExitTheMoon::TriggerEnter(engine::GameObject*) {
    if (!FirstEntry())
        return;
    // The Desert ends once: a finale already under way (the power chain connected) keeps the end,
    // and a way out taken first keeps the finale from starting.
    if (MoonPositioner_Manager* moon = MoonPositioner_Manager::Instance.Get()) {
        // Asked before the manager is told of the exit: if the finale has begun, this volume
        // starts no shot, walk or level change. Without a manager there is nothing to settle and
        // the way out plays.
        if (moon->FinaleBegun()) {
            LogInfo("the moon's finale ends the Desert; the way out stays shut");
            return;
        }
        moon->OnLeaveThroughTheMoon();
    }
    LogInfo("Reduze leaves through the moon; the finale stays off");
    StartCoroutine(ScriptedEvents());
    Enter();
}

void CinematicTriggerExitTheMoon::Movement() {}

// Counted from the start, the cart's exit and the second shot come at 5 s, the shake and the third
// shot at 10 s, the fade at 18 s and the level change at 21 s. The waits are fixed, so a missing
// mark, animator or viewpoint skips its step without moving the later ones.
engine::Routine CinematicTriggerExitTheMoon::ScriptedEvents() {
    CameraController* camera = CinematicSteps::Camera();
    MusicManager* music = MusicManager::Instance.Get();
    CinematicSteps::FixedShot(camera, FixedCameraPosition.Get(), E_CameraTransitions::Lerp);
    if (music) {
        music->OnAwesomeMusic(false, false);
        music->OnActionMusic(true, 0.0f);
    }
    if (ReduzeLocation)
        CinematicSteps::SendReduze(*ReduzeLocation, *ReduzeLocation, false);
    co_await engine::WaitForSeconds(5.0f);

    // The five seconds before this are Reduze's time to walk to the cart. His arrival is not
    // tested, so moving the mark further away calls for a longer wait.
    if (MineCartAnimator)
        MineCartAnimator->SetTrigger("ReduzeOut");
    hub::SetInEscapeRoom(false);
    CinematicSteps::FixedShot(camera, FixedCameraPosition2.Get(), E_CameraTransitions::Fade);
    co_await engine::WaitForSeconds(5.0f);

    if (camera)
        camera->OnShakeBig(1.0f);
    CinematicSteps::FixedShot(camera, FixedCameraPosition3.Get(), E_CameraTransitions::Fade);
    co_await engine::WaitForSeconds(8.0f);

    if (GameManager* game = GameManager::Instance.Get())
        game->OnFadeToBlackPrep();
    co_await engine::WaitForSeconds(3.0f);

    // The music manager and the camera are looked up again here, so these last steps do not rely
    // on pointers taken 21 s earlier.
    if (MusicManager* late = MusicManager::Instance.Get())
        late->OnActionMusic(false, 0.0f);
    CinematicSteps::EndFixedShot(CinematicSteps::Camera(), E_CameraTransitions::Lerp);
    LogInfo("out of the moon; the next level loads");
    if (GameManager* game = GameManager::Instance.Get())
        game->OnLoadNextLevel();
}

} // namespace brisal
