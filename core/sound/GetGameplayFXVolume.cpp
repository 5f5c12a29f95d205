/*
 * Copies soundFXVolume into the audio source beside it a single time in Start, so later changes of
 * that volume do not reach this source.
 */
#include "core/sound/GetGameplayFXVolume.h"

#include "core/sound/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GetGameplayFXVolume)

void GetGameplayFXVolume::Start() {
    auto* source = GetComponent<engine::AudioSource>();
    if (source && AudioManager::Instance)
        source->volume = AudioManager::Instance->soundFXVolume;
}

} // namespace brisal
