/*
 * Plays the whole scene in one coroutine, while Update moves the current viewpoint alongside it.
 * Start reads the saved flag first, so a finished volume clears itself away instead of playing
 * again. Otherwise the first entry starts Arrival, and each of its three shots sets a fixed camera
 * and then gives `glide` a start and an end viewpoint. `glide` is what the two sides share: the
 * coroutine sets it and Update advances it.
 */
#include "encounters/jungle/CinematicTriggerEnterJungle.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioFileObjectClass.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterJungle)

void CinematicTriggerEnterJungle::Reflect(engine::TypeBuilder<CinematicTriggerEnterJungle>& t) {
    ENGINE_FIELD(RovuzaAnimator);
    ENGINE_FIELD(TransportBeetje);
    ENGINE_FIELD(StaticCamera1);
    ENGINE_FIELD(StaticCamera2);
    ENGINE_FIELD(StaticCamera3);
    ENGINE_FIELD(StaticCamera1Lerp);
    ENGINE_FIELD(StaticCamera2Lerp);
    ENGINE_FIELD(StaticCamera3Lerp);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(ReduzeLocation1);
    ENGINE_FIELD(ReduzeLocation2);
    ENGINE_FIELD(TransportBeetleLocation1);
    ENGINE_FIELD(BeetleRunAudioLoop);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(TriggerEnter);
}

void CinematicTriggerEnterJungle::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    if (!AudioObject)
        LogError("field 'AudioObject' is not set; the arrival plays without its narration");
    isComplete = flag.Load(*this);
    if (!isComplete)
        return;
    if (TransportBeetje)
        engine::Destroy(TransportBeetje->gameObject());
    engine::Destroy(gameObject());
}

void CinematicTriggerEnterJungle::Update() {
    glide.Step(thisCurve, engine::Time::deltaTime());
}

void CinematicTriggerEnterJungle::TriggerEnter(engine::GameObject*) {
    // `started` blocks a second entry while the sequence runs and nothing is saved yet;
    // `isComplete` covers a volume that was loaded as done.
    if (started || isComplete)
        return;
    started = true;
    LogInfo("the arrival begins");
    StartCoroutine(Arrival());
}

// By the waits alone the shots begin at 0, 8 and 16 s, the fixed camera ends at 26 s and Rovuza
// gets the camera at 28 s. The beetle is removed 15 s after that, at about 43 s.
engine::Routine CinematicTriggerEnterJungle::Arrival() {
    StoryTimeline timeline;
    CinematicSteps::Narrate(*this, AudioObject.get());
    if (ReduzeLocation1)
        CinematicSteps::SendReduze(*ReduzeLocation1, *ReduzeLocation1, false);
    thisCameraController = CinematicSteps::Camera();
    CameraController* camera = thisCameraController.Get();
    CinematicSteps::SwitchOff(thisCollider.Get());
    CinematicSteps::FixedShot(camera, StaticCamera1.Get(), E_CameraTransitions::Fade);
    // Set for 10 s, but the second shot replaces it after 2 + 6 = 8 s, so this glide is still
    // running when the shot changes.
    glide.SetFixedLerp(StaticCamera1.Get(), StaticCamera1Lerp.Get(), 10.0f);
    co_await timeline.Wait(2.0f);

    if (RovuzaAnimator)
        RovuzaAnimator->SetTrigger("Fall");
    co_await timeline.Wait(6.0f);

    CinematicSteps::FixedShot(camera, StaticCamera2.Get(), E_CameraTransitions::Lerp);
    // Arrives after 5 s, so the viewpoint stands still for the last 3 s of this 8 s shot.
    glide.SetFixedLerp(StaticCamera2.Get(), StaticCamera2Lerp.Get(), 5.0f);
    if (ReduzeLocation2)
        CinematicSteps::SendReduze(*ReduzeLocation2, *ReduzeLocation2, false);
    // Without a target the beetle gets no destination, yet its running sound is still switched on
    // below.
    if (TransportBeetje && TransportBeetleLocation1)
        TransportBeetje->SetDestination(TransportBeetleLocation1->transform()->position());
    CinematicSteps::SetActive(BeetleRunAudioLoop.Get(), true);
    co_await timeline.Wait(8.0f);

    CinematicSteps::FixedShot(camera, StaticCamera3.Get(), E_CameraTransitions::Lerp);
    glide.SetFixedLerp(StaticCamera3.Get(), StaticCamera3Lerp.Get(), 10.0f);
    co_await timeline.Wait(10.0f);

    if (RovuzaAnimator)
        RovuzaAnimator->gameObject()->SetActive(false);
    CinematicSteps::EndFixedShot(camera, E_CameraTransitions::Lerp);
    isComplete = true;
    // Saved before the last wait: a load from here on counts the arrival as done, although the
    // camera goes to Rovuza only 2 s later.
    flag.Save(*this);
    CinematicSteps::SavePlayerLocation();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceHideReduzeUI();
    co_await timeline.Wait(2.0f);

    LogInfo("the camera follows Rovuza");
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->CurrentCameraState = E_CameraStates::Rovuza;
    if (TransportBeetje)
        engine::Destroy(TransportBeetje->gameObject(), kBeetleGone);
}

} // namespace brisal
