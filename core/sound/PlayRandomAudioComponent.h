#pragma once
// Random one-shots at an object (birds, insects): every 4 to 14 s one of six turns, so with fewer
// than six samples some turns stay silent and samples after the sixth never play.

#include "engine/core/Component.h"
#include "engine/math/Random.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class PlayRandomAudioComponent : public engine::Behaviour {
    ENGINE_COMPONENT(PlayRandomAudioComponent, engine::Behaviour)
public:
    /// Number of sample slots a turn picks from.
    static constexpr int kSlots = 6;

    /// The samples.
    std::vector<std::shared_ptr<engine::AudioClip>> AudioSamples;
    /// Seconds since the last turn.
    float currentUpdateFreq = 0.0f;
    /// Seconds until the next turn.
    float randomChangeFreq = 2.0f;

    /// Field "AudioSamples".
    static void Reflect(engine::TypeBuilder<PlayRandomAudioComponent>& t);

protected:
    void Start() override;
    void Update() override;

private:
    /// Its own draws, seeded from the object's name: a birdsong does not move the creatures' draws.
    engine::Random random_;
};

} // namespace brisal
