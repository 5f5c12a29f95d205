#pragma once
// A sand worm that, every 20 to 159 s, plays its catching animation, shakes the camera lightly and
// roars.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CameraController;

class Random_SandWorm : public engine::Behaviour {
    ENGINE_COMPONENT(Random_SandWorm, engine::Behaviour)
public:
    engine::Ref<engine::Animator> ThisAnimator;
    /// The roar.
    std::shared_ptr<engine::AudioClip> ThisAudioClip;
    /// The gameplay camera, found on the main camera at the first show.
    engine::Ref<CameraController> thisController;

    /// Seconds of each light shake.
    static constexpr float kShakeSeconds = 50.0f;

    static void Reflect(engine::TypeBuilder<Random_SandWorm>& t);

protected:
    void Start() override;

private:
    engine::Routine Shows();
    static float Pause();
    void Shake();
};

} // namespace brisal
