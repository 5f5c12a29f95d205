#pragma once
// A flock's calls: now and then one of its clips, chosen at random, sounds at the flock.

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FlockSoundFX : public engine::Behaviour {
    ENGINE_COMPONENT(FlockSoundFX, engine::Behaviour)
public:
    /// The calls; an empty list keeps the flock silent.
    std::vector<std::shared_ptr<engine::AudioClip>> birdSoundFX;
    /// Seconds since the last call.
    float timer = 0.0f;
    /// Seconds between two calls (1 to 14, drawn anew after each).
    float TimerEnd = 1.0f;

    static void Reflect(engine::TypeBuilder<FlockSoundFX>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void DrawPause();
};

} // namespace brisal
