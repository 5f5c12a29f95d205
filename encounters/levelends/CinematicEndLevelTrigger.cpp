/*
 * Runs a region's last volume: entry starts the narration, sends Reduze to his mark and takes the
 * shot, and the coroutine WaitForEnd then drives the rest on real time. isTriggered links the two
 * halves: the coroutine raises it once the narration is over, and Update glides from then on. The
 * coroutine and a silent entry both finish through EndOfCinematic, which asks for the next level.
 */
#include "encounters/levelends/CinematicEndLevelTrigger.h"

#include "characters/camera/CameraController.h"
#include "core/flow/GameManager.h"
#include "core/sound/AudioFileObjectClass.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicEndLevelTrigger)

void CinematicEndLevelTrigger::Reflect(engine::TypeBuilder<CinematicEndLevelTrigger>& t) {
    ENGINE_FIELD(ReduzePosition2);
    ENGINE_FIELD(SpiderObject);
    ENGINE_HANDLER(EndOfCinematic);
}

void CinematicEndLevelTrigger::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    isComplete = flag.Load(*this);
    if (!EndCinematic)
        LogError("field 'EndCinematic' is not set; the level never ends and its shot is never given back");
    if (LerpLocation && !FixedCameraPosition)
        LogError("field 'LerpLocation' is set without 'FixedCameraPosition'; there is no viewpoint to glide, "
                 "the glide is skipped");
    if (MovementDelay != 0.0f)
        LogError("field 'MovementDelay' is not read by this volume; Reduze goes to his mark at once");
}

void CinematicEndLevelTrigger::Update() {
    // The glide prepared at entry waits for isTriggered, so the viewpoint keeps its first pose
    // during the narration.
    if (isTriggered && LerpLocation && FixedCameraPosition)
        glide.Step(*FixedCameraPosition, *LerpLocation, thisCurve, engine::Time::deltaTime(), duration);
}

void CinematicEndLevelTrigger::TriggerEnter(engine::GameObject*) {
    if (!FirstEntry())
        return;
    thisCameraController = CinematicSteps::Camera();
    if (LerpLocation && FixedCameraPosition)
        glide.Begin(*FixedCameraPosition);
    CinematicSteps::SwitchOff(thisCollider.Get());
    if (AudioObject) {
        StartCoroutine(WaitForEnd(CinematicSteps::Narrate(*this, AudioObject.get())));
    } else {
        // Without a narration nothing waits: with EndCinematic the flag is saved and the level
        // ends within this call, before Reduze is sent or a shot is taken. Without EndCinematic
        // the walk and the shot still follow.
        flag.Save(*this);
        if (EndCinematic) {
            EndOfCinematic();
            return;
        }
    }
    if (ReduzePosition) {
        CinematicSteps::LandReduze();
        CinematicSteps::SendReduze(*ReduzePosition, *ReduzePosition, IsRun);
    }
    CinematicSteps::Shot(thisCameraController.Get(), FixedCameraPosition.Get(), CameraTransition,
                         CinematicLookAt);
}

// If `t` is 10 s, the spider and the second walk come at 10 s and the level ends at 17.5 s.
engine::Routine CinematicEndLevelTrigger::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(t);
    isTriggered = true;
    CinematicSteps::SetActive(SpiderObject.Get(), true);
    if (ReduzePosition2)
        CinematicSteps::SendReduze(*ReduzePosition2, ReduzePosition ? *ReduzePosition : *ReduzePosition2,
                                   false);
    co_await engine::WaitForSecondsRealtime(kWalkOn);
    if (EndCinematic)
        EndOfCinematic();
    flag.Save(*this);
}

void CinematicEndLevelTrigger::EndOfCinematic() {
    if (ended_)
        return;
    // Set before the level is asked for, so a second call, from the registered handler or from the
    // coroutine, returns above and loads nothing more.
    ended_ = true;
    LogInfo("the level ends");
    CinematicSteps::EndFixedShot(thisCameraController.Get(), E_CameraTransitions::Lerp);
    if (GameManager* game = GameManager::Instance.Get())
        game->OnLoadNextLevel();
}

} // namespace brisal
