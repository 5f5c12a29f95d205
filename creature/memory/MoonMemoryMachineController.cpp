#include "creature/memory/MoonMemoryMachineController.h"

#include "characters/camera/CameraController.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MoonMemoryMachineController)

void MoonMemoryMachineController::Reflect(engine::TypeBuilder<MoonMemoryMachineController>& t) {
    ENGINE_FIELD(AudioObjectMemory);
    ENGINE_FIELD(AudioObjectInterpretation);
    ENGINE_FIELD(thisSource);
    ENGINE_FIELD(CameraStaticInterpretation);
    ENGINE_FIELD(UploadTimeNeeded);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_HANDLER(OnActivateMemoryMachine);
}

void MoonMemoryMachineController::Start() {
    gameObject()->SetLayer(2);
    ThisCollider = GetComponent<engine::Collider>();
}

void MoonMemoryMachineController::OnActivateMemoryMachine() {
    if (ThisCollider)
        ThisCollider->SetEnabled(false);
    if (engine::AudioSource* source = thisSource) {
        source->SetEnabled(true);
        source->volume = 0.0f;
        source->Play();
    }
    machineActive = true;
}

void MoonMemoryMachineController::Update() {
    if (!machineActive)
        return;
    const float dt = engine::Time::deltaTime();
    if (engine::AudioSource* source = thisSource) {
        const float target = AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f;
        if (source->volume < target)
            source->volume = std::min(target, source->volume + 0.5f * dt);
    }
    if (!isOpen) {
        isOpen = true;
        if (AudioObjectMemory && AudioObjectMemory->AudioClip) {
            AudioFileObjectClass::PlayNarration(AudioObjectMemory.get(), "MoonMemoryMachineController");
            UploadTimeNeeded = AudioObjectMemory->AudioClip->length();
        }
        currentUploadTime = 0.0f;
    }
    currentUploadTime += dt;
    if (currentUploadTime > UploadTimeNeeded && !completeOnce)
        Finish();
}

void MoonMemoryMachineController::Finish() {
    completeOnce = true;
    machineActive = false;
    if (UIManager::Instance)
        UIManager::Instance->OnToggleMoonMemoryMachine(nullptr);
    if (!AudioObjectInterpretation || !AudioObjectInterpretation->AudioClip)
        return;
    AudioFileObjectClass::PlayNarration(AudioObjectInterpretation.get(), "MoonMemoryMachineController");
    // The camera returns by itself when the interpretation ends.
    engine::Camera* main = engine::Camera::main();
    CameraController* camera = main ? main->GetComponent<CameraController>() : nullptr;
    if (camera && CameraStaticInterpretation)
        camera->OnToggleFixedCinematic(CameraStaticInterpretation, E_CameraTransitions::Lerp,
                                       AudioObjectInterpretation->AudioClip->length());
}

} // namespace brisal
