#pragma once
// A slow hand-over between two scene audio sources (the intro slides): the first falls silent over
// 10 s while the second rises to 0.4 over 40 s.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class SwitchMusic : public engine::Behaviour {
    ENGINE_COMPONENT(SwitchMusic, engine::Behaviour)
public:
    /// The source that falls silent.
    engine::Ref<engine::AudioSource> Audio1;
    /// The source that takes over.
    engine::Ref<engine::AudioSource> Audio2;

    /// Fields "Audio1", "Audio2"; handler "SwitchAudio".
    static void Reflect(engine::TypeBuilder<SwitchMusic>& t);

    /// Starts the hand-over.
    void SwitchAudio();

private:
    engine::Routine SwitchAudioCo();
};

} // namespace brisal
