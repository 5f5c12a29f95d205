/*
 * Registers the echo component and exposes its four settings to reflection; no sound is computed
 * here.
 */
#include "engine/audio/AudioEchoFilter.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioEchoFilter)

void AudioEchoFilter::Reflect(TypeBuilder<AudioEchoFilter>& t) {
    ENGINE_FIELD(delay);
    ENGINE_FIELD(decayRatio);
    ENGINE_FIELD(wetMix);
    ENGINE_FIELD(dryMix);
}

} // namespace engine
