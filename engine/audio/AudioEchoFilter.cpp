#include "engine/audio/AudioEchoFilter.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioEchoFilter)

void AudioEchoFilter::Reflect(TypeBuilder<AudioEchoFilter>& t) {
    t.Field("delay", &AudioEchoFilter::delay);
    t.Field("decayRatio", &AudioEchoFilter::decayRatio);
    t.Field("wetMix", &AudioEchoFilter::wetMix);
    t.Field("dryMix", &AudioEchoFilter::dryMix);
}

} // namespace engine
