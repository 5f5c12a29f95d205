#pragma once
// A shoal of piranhas that keeps the water closed, jumping every 2 s (the first jump 1 or 2 s in);
// an ability used on it makes it flee: the water is free and the shoal gone 3 s later. Nothing is
// saved: the shoal is back at the next load.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Piranhas : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Piranhas, engine::Behaviour)
public:
    static constexpr float kJumpEvery = 2.0f;
    static constexpr float kGoneAfter = 3.0f;

    engine::Ref<engine::GameObject> NavMeshObstacle;
    /// Triggers "Jump0", "Jump1", "Jump2".
    engine::Ref<engine::Animator> MyAnimator;
    std::shared_ptr<engine::AudioClip> WaterSplashAudio;
    bool fleeing = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Piranhas>& t);

    void OnActivateAbility();
    void RandomJump();

protected:
    void Start() override;
};

} // namespace brisal
