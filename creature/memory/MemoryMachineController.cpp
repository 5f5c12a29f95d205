#include "creature/memory/MemoryMachineController.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MemoryMachineController)

void MemoryMachineController::Reflect(engine::TypeBuilder<MemoryMachineController>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(thisSource);
    ENGINE_FIELD(Light1);
    ENGINE_FIELD(ThisCollider);
    ENGINE_FIELD(CollectableMemoryMachineName);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_HANDLER(OnActivateMemoryMachine);
    ENGINE_HANDLER(MemoryCompleted);
}

void MemoryMachineController::Start() {
    gameObject()->SetLayer(2);
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    // Collected before: out of reach of Rovuza's activate, no reward again.
    if (isComplete && ThisCollider)
        ThisCollider->SetEnabled(false);
}

float MemoryMachineController::UploadTime() const {
    return AudioObject && AudioObject->AudioClip ? AudioObject->AudioClip->length() : 0.0f;
}

void MemoryMachineController::OnActivateMemoryMachine() {
    machineActive = true;
    currentUploadTime = 0.0f;
    if (Light1)
        Light1->SetEnabled(true);
    if (engine::AudioSource* source = thisSource) {
        source->SetEnabled(true);
        source->volume = 0.0f;
        source->Play();
    }
    if (UploadTime() <= 0.0f) {
        // Nothing to narrate: the visit would never end, so it ends now.
        LogError("field 'AudioObject' has no narration clip: the memory is granted at once");
        MemoryCompleted();
        return;
    }
    AudioFileObjectClass::PlayNarration(AudioObject.get(), "MemoryMachineController");
}

void MemoryMachineController::Update() {
    if (!machineActive)
        return;
    const float dt = engine::Time::deltaTime();
    if (engine::AudioSource* source = thisSource) {
        const float target = AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f;
        if (source->volume < target)
            source->volume = std::min(target, source->volume + 0.5f * dt);
    }
    currentUploadTime += dt;
    if (currentUploadTime > UploadTime())
        MemoryCompleted();
}

void MemoryMachineController::MemoryCompleted() {
    machineActive = false;
    if (ThisCollider)
        ThisCollider->SetEnabled(false);
    if (UIManager::Instance)
        UIManager::Instance->OnToggleMemoryMachine(nullptr);
    // The memory is granted once across reloads; leaving is always allowed.
    if (isComplete)
        return;
    isComplete = true;
    if (CharactersManager::Instance)
        CharactersManager::Instance->OnSavePlayerLocation();
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    if (UIManager::Instance)
        UIManager::Instance->OnTriggerMemoryReward(CollectableMemoryMachineName);
}

} // namespace brisal
