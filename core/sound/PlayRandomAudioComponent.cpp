/*
 * Counts frame time and on each turn draws the wait until the next turn and a slot, then hands
 * that slot's clip and the object's position to AudioManager. The first turn comes after the
 * preset randomChangeFreq.
 */
#include "core/sound/PlayRandomAudioComponent.h"

#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PlayRandomAudioComponent)

void PlayRandomAudioComponent::Reflect(engine::TypeBuilder<PlayRandomAudioComponent>& t) {
    ENGINE_FIELD(AudioSamples);
    ENGINE_FIELD(randomChangeFreq);
}

void PlayRandomAudioComponent::Start() {
    // Objects with the same name get the same seed and so the same sequence.
    random_.SetSeed(engine::Random::SeedFrom(gameObject()->name()));
}

void PlayRandomAudioComponent::Update() {
    currentUpdateFreq += engine::Time::deltaTime();
    if (currentUpdateFreq <= randomChangeFreq)
        return;
    engine::Random& random = random_;
    // Both draws happen on silent turns too, so the sequence does not depend on the number of
    // samples.
    randomChangeFreq = static_cast<float>(random.Range(4, 15));
    currentUpdateFreq = 0.0f;
    const int index = random.Range(0, kSlots);
    if (static_cast<size_t>(index) < AudioSamples.size() && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(AudioSamples[static_cast<size_t>(index)], 1.0f,
                                          transform()->position());
}

} // namespace brisal
