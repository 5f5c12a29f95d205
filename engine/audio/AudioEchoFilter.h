#pragma once
// An echo on the sources of its object; enabling the component switches the echo on. The mixer
// reports the switch with each voice; the sound itself is not processed (the mixer is headless).

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioEchoFilter : public Component {
    ENGINE_COMPONENT(AudioEchoFilter, Component)
public:
    /// Milliseconds between the sound and its echo.
    float delay = 500;
    /// How much each echo keeps of the one before, 0..1.
    float decayRatio = 0.5f;
    /// Share of the echo in the output, 0..1.
    float wetMix = 1;
    /// Share of the dry sound in the output, 0..1.
    float dryMix = 1;

    /// Editor-set fields.
    static void Reflect(TypeBuilder<AudioEchoFilter>& t);
};

} // namespace engine
