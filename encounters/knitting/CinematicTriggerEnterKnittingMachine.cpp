#include "encounters/knitting/CinematicTriggerEnterKnittingMachine.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTemplate.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterKnittingMachine)

namespace {
constexpr TemplateRules kRules{.stopsWithoutMark = false};
} // namespace

void CinematicTriggerEnterKnittingMachine::Reflect(
    engine::TypeBuilder<CinematicTriggerEnterKnittingMachine>& t) {
    ENGINE_FIELD(CameraTransition);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(IsRun);
    ENGINE_FIELD(MovementDelay);
    ENGINE_FIELD(EndCinematic);
    ENGINE_FIELD(FixedCameraPosition);
    ENGINE_FIELD(LerpLocation);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(CinematicLookAt);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnSave);
    ENGINE_HANDLER(Movement);
    ENGINE_HANDLER(CameraTween);
    ENGINE_HANDLER(EnterKnittingMachine2);
    ENGINE_HANDLER(EnterKnittingMachine3);
}

void CinematicTriggerEnterKnittingMachine::Start() {
    if (TemplateLoad(*this))
        engine::Destroy(gameObject());
}

void CinematicTriggerEnterKnittingMachine::Update() {
    TemplateGlide(*this);
}

void CinematicTriggerEnterKnittingMachine::TriggerEnter(engine::GameObject*) {
    if (TemplateFirstEntry(*this))
        TemplateEnter(*this, kRules);
}

void CinematicTriggerEnterKnittingMachine::Movement() {
    TemplateWalk(*this);
}

void CinematicTriggerEnterKnittingMachine::CameraTween() {
    TemplateShot(*this);
}

engine::Routine CinematicTriggerEnterKnittingMachine::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(t > 1.0f ? t - 1.0f : 0.0f);
    LogInfo("Reduze enters the knitting machine");
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnTutorialActivate();
    Invoke("EnterKnittingMachine2", kRovuzaIn);
    Invoke("EnterKnittingMachine3", kMachineOn);
    if (EndCinematic)
        EndOfCinematic();
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

void CinematicTriggerEnterKnittingMachine::EndOfCinematic() {
    LogInfo("the cinematic ends");
    if (CinematicTrain* train = CinematicSteps::ChainOf(*this))
        train->OnSaveAll();
    if (!FixedCameraPosition)
        CinematicSteps::EndShot(thisCameraController.Get(), false, false);
}

void CinematicTriggerEnterKnittingMachine::EnterKnittingMachine2() {
    if (CharactersManager* hub = CharactersManager::Instance.Get()) {
        hub->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InKnittingMachine;
        hub->SemiEnableBigLight();
    }
}

void CinematicTriggerEnterKnittingMachine::EnterKnittingMachine3() {
    LogInfo("the tutorial machine starts");
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnFakeKnittingMachineActivateMachine();
}

void CinematicTriggerEnterKnittingMachine::OnSave() {
    isComplete = true;
    flag.Save(*this);
}

} // namespace brisal
