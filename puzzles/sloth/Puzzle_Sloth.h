#pragma once
// The sloth across the paths: every activation of its ability object and every sung note wakes it
// into the next of its four poses. At each change all four paths are blocked; 4 s later the new
// pose frees its two. A new pose does not cancel a freeing still pending. Nothing is saved.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Sloth : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Sloth, engine::Behaviour)
public:
    static constexpr float kPoseDelay = 4.0f;
    /// The clip index is drawn from 0 to 5; beyond the list nothing plays.
    static constexpr int kClipDraws = 6;

    /// Integer parameter "Position".
    engine::Ref<engine::Animator> MyAnimator;
    engine::Ref<engine::GameObject> Obstacle_LegLeft;
    engine::Ref<engine::GameObject> Obstacle_LegRight;
    engine::Ref<engine::GameObject> Obstacle_ArmLeft;
    engine::Ref<engine::GameObject> Obstacle_ArmRight;
    std::vector<std::shared_ptr<engine::AudioClip>> WakeUpSamples;
    /// The current pose minus one, wrapping: 3 is pose 0.
    int currentAnimation = 3;

    static void Reflect(engine::TypeBuilder<Puzzle_Sloth>& t);

    void PlayRandomAudio();
    void CheckAnimation();
    void Position0();
    void Position1();
    void Position2();
    void Position3();
    void OnActivateAbility(engine::Component* _marker);
    void OnActivateAbilitySing1(engine::Component* _marker);
    void OnActivateAbilitySing2(engine::Component* _marker);
    void OnActivateAbilitySing3(engine::Component* _marker);

protected:
    void Start() override;

private:
    void Wake();
    static void Block(const engine::Ref<engine::GameObject>& obstacle, bool blocked);
};

} // namespace brisal
