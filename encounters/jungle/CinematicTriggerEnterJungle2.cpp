/*
 * Does two things side by side: LateUpdate pins Reduze's root to a point on each frame, and a
 * coroutine started by the first entry plays the drop. The pin is on from construction and Drop
 * does not end it; that is left to OnSave, or to Start when the flag was already saved. Drop does
 * not touch `isComplete` either, so a drop that was played but not yet saved by the chain can play
 * again after a load. Update advances `glide`, which Drop sets once for each of its two shots.
 */
#include "encounters/jungle/CinematicTriggerEnterJungle2.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterJungle2)

namespace {
// Accepts null, so that a volume without an animator still goes through its waits and camera
// shots.
void Trigger(engine::Animator* animator, const char* name) {
    if (animator)
        animator->SetTrigger(name);
}
} // namespace

void CinematicTriggerEnterJungle2::Reflect(engine::TypeBuilder<CinematicTriggerEnterJungle2>& t) {
    ENGINE_FIELD(TransportBeetje);
    ENGINE_FIELD(TransportBeetjeAnimator);
    ENGINE_FIELD(Cogs);
    ENGINE_FIELD(CogsFallen);
    ENGINE_FIELD(StaticCamera1);
    ENGINE_FIELD(StaticCamera2);
    ENGINE_FIELD(StaticCamera1Lerp);
    ENGINE_FIELD(StaticCamera2Lerp);
    ENGINE_FIELD(ReduzeLocation1);
    ENGINE_FIELD(ReduzeLockedLocation);
    ENGINE_FIELD(TransportBeetleLocation1);
    ENGINE_FIELD(BeetleDropMetal);
    ENGINE_FIELD(BeetleRunAudioLoop);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnSave);
}

void CinematicTriggerEnterJungle2::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    Trigger(TransportBeetjeAnimator.Get(), "Idle");
    isComplete = flag.Load(*this);
    if (!isComplete)
        return;
    // Ends the pin before the removals below, so that a LateUpdate that still runs on a finished
    // volume cannot pull Reduze back to ReduzeLockedLocation.
    holding = false;
    if (TransportBeetje)
        engine::Destroy(TransportBeetje->gameObject());
    CinematicSteps::SetActive(CogsFallen.Get(), true);
    engine::Destroy(gameObject());
}

void CinematicTriggerEnterJungle2::Update() {
    glide.Step(thisCurve, engine::Time::deltaTime());
}

// Reduze's body rides in the beetle until the chain saves; the hub places the body's root nowhere
// else meanwhile.
void CinematicTriggerEnterJungle2::LateUpdate() {
    if (!holding)
        return;
    // A missing hub is passed over without a warning; the next frame tries again.
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub)
        return;
    engine::GameObject* root = hub->ReduzeLocation ? hub->ReduzeLocation->Root.Get() : nullptr;
    if (!root || !ReduzeLockedLocation) {
        // This point can be reached on every frame, so the warning is given once while the hold
        // itself is tried again each time. If the anchor and the field are both missing, only the
        // anchor is named.
        if (!reportedNoHold_)
            LogWarning("{}; Reduze's body is not held",
                       root ? "field 'ReduzeLockedLocation' is not set (or was "
                              "removed)"
                            : "Reduze has no 'Root' anchor");
        reportedNoHold_ = true;
        return;
    }
    // Only the position is set; the rotation of Reduze's body is not touched here.
    root->transform()->SetPosition(ReduzeLockedLocation->transform()->position());
}

void CinematicTriggerEnterJungle2::TriggerEnter(engine::GameObject*) {
    if (started || isComplete)
        return;
    started = true;
    LogInfo("the beetle drops Reduze");
    StartCoroutine(Drop());
}

// By the waits alone the drop animation starts at 3 s, the cogs appear at 5.5 s, the second shot
// begins at 10.5 s, the beetle runs at 11 s, the fixed camera ends at 20.5 s and Rovuza gets the
// camera at 22.5 s. The beetle is removed 20 s later, at about 42.5 s.
engine::Routine CinematicTriggerEnterJungle2::Drop() {
    StoryTimeline timeline;
    thisCameraController = CinematicSteps::Camera();
    CameraController* camera = thisCameraController.Get();
    CinematicSteps::SwitchOff(thisCollider.Get());
    if (ReduzeLocation1)
        CinematicSteps::SendReduze(*ReduzeLocation1, *ReduzeLocation1, false);
    CinematicSteps::FixedShot(camera, StaticCamera1.Get(), E_CameraTransitions::Lerp);
    co_await timeline.Wait(3.0f);

    Trigger(TransportBeetjeAnimator.Get(), "DropReduze");
    // Set at 3 s for 7 s, it arrives at 10 s, half a second before the second shot takes over.
    glide.SetFixedLerp(StaticCamera1.Get(), StaticCamera1Lerp.Get(), 7.0f);
    co_await timeline.Wait(2.5f);

    // Sound, cogs, shake and OnShowReduze fall together, 2.5 s after the drop animation was
    // triggered; changing that wait shifts all of them against the animation.
    if (BeetleDropMetal && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(BeetleDropMetal, 0.5f);
    CinematicSteps::SetActive(Cogs.Get(), true);
    if (camera)
        camera->OnShakeBig(1.0f);
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnShowReduze();
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(false, 0.0f);
    co_await timeline.Wait(5.0f);

    Trigger(TransportBeetjeAnimator.Get(), "CloseLid");
    CinematicSteps::FixedShot(camera, StaticCamera2.Get(), E_CameraTransitions::Lerp);
    co_await timeline.Wait(0.5f);

    if (TransportBeetje && TransportBeetleLocation1)
        TransportBeetje->SetDestination(TransportBeetleLocation1->transform()->position());
    Trigger(TransportBeetjeAnimator.Get(), "RampageAway2");
    CinematicSteps::SetActive(BeetleRunAudioLoop.Get(), true);
    co_await timeline.Wait(1.5f);

    // The second shot stands still for 0.5 + 1.5 = 2 s before it glides. The glide's 8 s match the
    // wait that follows, so it arrives as the shot ends.
    glide.SetFixedLerp(StaticCamera2.Get(), StaticCamera2Lerp.Get(), 8.0f);
    co_await timeline.Wait(8.0f);

    CinematicSteps::EndFixedShot(camera, E_CameraTransitions::Lerp);
    co_await timeline.Wait(2.0f);

    LogInfo("the camera follows Rovuza");
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->CurrentCameraState = E_CameraStates::Rovuza;
    if (TransportBeetje)
        engine::Destroy(TransportBeetje->gameObject(), kBeetleGone);
}

void CinematicTriggerEnterJungle2::OnSave() {
    holding = false;
    isComplete = true;
    flag.Save(*this);
    LogInfo("saved; Reduze's body is let go");
    // Only this component goes; Start, on a later load, removes the whole object.
    engine::Destroy(this);
}

} // namespace brisal
