#include "creature/blueprint/BluePrintMachine.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachine)

namespace {
const engine::Name kStartUp("OnActivateBluePrintMachineDelay");
const engine::Name kExit("ExitBluePrintMachine");
} // namespace

void BluePrintMachine::Reflect(engine::TypeBuilder<BluePrintMachine>& t) {
    ENGINE_FIELD(MainAnimator);
    ENGINE_FIELD(BPMIdleLoop);
    ENGINE_FIELD(startUpDelay);
    ENGINE_FIELD(shutDownTime);
    ENGINE_FIELD(IsSuccess);
    ENGINE_HANDLER(OnActivateBluePrintMachine);
    ENGINE_HANDLER(OnDeactivateBluePrintMachine);
    ENGINE_HANDLER(OnPressButton1);
    ENGINE_HANDLER(OnPressButton2);
    ENGINE_HANDLER(OnPressButton3);
    ENGINE_HANDLER(OnPressButton4);
    ENGINE_HANDLER(OnActivateBluePrintMachineDelay);
    ENGINE_HANDLER(ExitBluePrintMachine);
}

void BluePrintMachine::OnActivateBluePrintMachine() {
    if (MainAnimator)
        MainAnimator->SetEnabled(true);
    if (engine::AudioSource* loop = BPMIdleLoop) {
        loop->SetEnabled(true);
        loop->volume = 0.5f * (AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f);
        loop->Play();
    }
    isShuttingDown = false;
    CancelInvoke(kExit);
    CancelInvoke(kStartUp);
    Invoke(kStartUp, startUpDelay);
}

void BluePrintMachine::OnActivateBluePrintMachineDelay() {
    isRunning = true;
    if (UIManager::Instance)
        UIManager::Instance->OnInitializedBluePrintMachine();
}

// A second request while the machine shuts down changes nothing: Reduze leaves once.
void BluePrintMachine::OnDeactivateBluePrintMachine() {
    if (isShuttingDown)
        return;
    isShuttingDown = true;
    isRunning = false;
    CancelInvoke(kStartUp);
    if (BPMIdleLoop)
        BPMIdleLoop->SetEnabled(false);
    Invoke(kExit, shutDownTime);
}

void BluePrintMachine::ExitBluePrintMachine() {
    isShuttingDown = false;
    if (MainAnimator)
        MainAnimator->SetEnabled(false);
    if (CharactersManager::Instance)
        CharactersManager::Instance->OnSavePlayerLocation();
    if (UIManager::Instance)
        UIManager::Instance->OnToggleBluePrintMachine(nullptr);
}

void BluePrintMachine::Flip(int& value) const {
    if (isRunning)
        value = value == 0 ? 1 : 0;
}

void BluePrintMachine::OnPressButton1() {
    Flip(Button1Value);
}

void BluePrintMachine::OnPressButton2() {
    Flip(Button2Value);
}

void BluePrintMachine::OnPressButton3() {
    Flip(Button3Value);
}

void BluePrintMachine::OnPressButton4() {
    Flip(Button4Value);
}

} // namespace brisal
