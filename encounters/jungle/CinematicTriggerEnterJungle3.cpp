/*
 * Plays a single fixed shot and then lets the chain write the result. The first entry starts
 * Leaving, which narrates, sends Reduze to his mark, holds the shot for kShot seconds, gives him
 * back and asks the chain to save. That save comes back to OnSave here, where the machine opens
 * and the flag is written. On a later load Start reads the flag and opens the machine itself.
 */
#include "encounters/jungle/CinematicTriggerEnterJungle3.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterJungle3)

void CinematicTriggerEnterJungle3::Reflect(engine::TypeBuilder<CinematicTriggerEnterJungle3>& t) {
    ENGINE_FIELD(KnittingMachine);
    ENGINE_FIELD(StaticCamera1);
    ENGINE_FIELD(ReduzeLocation1);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(LeavingBeatleNarration);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnSave);
}

void CinematicTriggerEnterJungle3::OpenMachine(bool open) {
    if (KnittingMachine)
        KnittingMachine->SetEnabled(open);
}

void CinematicTriggerEnterJungle3::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    isComplete = flag.Load(*this);
    // Shut in both cases first and opened further down if the flag is set, so the collider's state
    // in the scene does not matter.
    OpenMachine(false);
    // Only reported: the volume still plays without a chain, but Leaving then has nothing to call
    // at its end, so it does not lead to OnSave.
    if (!CinematicSteps::ChainOf(*this))
        LogError("not a member of a chain (its parent has no 'CinematicTrain'); it is never saved and the "
                 "knitting machine stays shut on every load");
    if (!AudioObject)
        LogError("field 'AudioObject' is not set; the beetle's leaving plays without its narration");
    if (!isComplete)
        return;
    OpenMachine(true);
    engine::Destroy(gameObject());
    CinematicSteps::SetActive(LeavingBeatleNarration.Get(), true);
}

void CinematicTriggerEnterJungle3::TriggerEnter(engine::GameObject*) {
    if (started || isComplete)
        return;
    started = true;
    LogInfo("the beetle leaves");
    StartCoroutine(Leaving());
}

engine::Routine CinematicTriggerEnterJungle3::Leaving() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (hub)
        hub->OnShowReduze();
    CinematicSteps::SwitchOff(thisCollider.Get());
    CinematicSteps::SetActive(LeavingBeatleNarration.Get(), true);
    CinematicSteps::Narrate(*this, AudioObject.get());
    thisCameraController = CinematicSteps::Camera();
    if (ReduzeLocation1)
        CinematicSteps::SendReduze(*ReduzeLocation1, *ReduzeLocation1, false);
    CinematicSteps::FixedShot(thisCameraController.Get(), StaticCamera1.Get(), E_CameraTransitions::Lerp);
    co_await engine::WaitForSeconds(kShot);

    CinematicSteps::EndFixedShot(thisCameraController.Get(), E_CameraTransitions::Fade);
    LogInfo("Reduze is given back");
    // Fetched again because the hub may have changed or gone during the 10 s wait; the pointer
    // taken at the start is not used after it.
    if ((hub = CharactersManager::Instance.Get()))
        hub->OnSaveReduze();
    // Comes last because the chain's save destroys this component in OnSave; a step added after it
    // could not rely on the members.
    if (CinematicTrain* train = CinematicSteps::ChainOf(*this))
        train->OnSaveAll();
}

void CinematicTriggerEnterJungle3::OnSave() {
    OpenMachine(true);
    isComplete = true;
    flag.Save(*this);
    engine::Destroy(this);
}

} // namespace brisal
