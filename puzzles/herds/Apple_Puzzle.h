#pragma once
// The Meadows apple boar. Reduze's ability wakes it under a held shot while the apple falls; it
// sniffs, sees the apple and, 6 s in, runs to it and eats under a second shot, then walks back to
// its place and sleeps, and the apple can be used again. Nothing is saved: it can be repeated, but
// an ability that comes while the boar is still awake is ignored, so one run's delayed steps and
// shots never mix with another's.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class NavMeshAgent;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Apple_Puzzle : public engine::Behaviour {
    ENGINE_COMPONENT(Apple_Puzzle, engine::Behaviour)
public:
    static constexpr float kSniffAt = 2.0f;
    static constexpr float kAppleAt = 4.0f;
    static constexpr float kRunAt = 6.0f;
    /// The run is watched from a second after it starts, once the boar has got going.
    static constexpr float kWatchRunAt = 7.0f;
    static constexpr float kEatFor = 4.5f;
    static constexpr float kWalkBackAfter = 3.0f;
    static constexpr float kWatchWalkAfter = 5.0f;
    static constexpr float kRunSpeed = 5.0f;
    static constexpr float kWalkSpeed = 3.0f;
    static constexpr float kEatVolume = 3.0f;

    /// Triggers "WakeUp", "Apple", "Run", "Eat", "Destination", "Walk", "Sleep".
    engine::Ref<engine::Animator> BoarAnimator;
    /// The boar's sounds play where it stands.
    engine::Ref<engine::NavMeshAgent> thisNavMeshAgent;
    engine::Ref<engine::PathAnimator> AppleMove;
    /// The boar faces it while it eats.
    engine::Ref<engine::GameObject> Apple;
    engine::Ref<engine::GameObject> BoarGoToLocation;
    engine::Ref<engine::GameObject> BoarReturnLocation;
    engine::Ref<engine::GameObject> CameraStartLocation;
    engine::Ref<engine::GameObject> CameraEndLocation;
    std::shared_ptr<engine::AudioClip> BoarEat;
    std::shared_ptr<engine::AudioClip> BoarSniff;
    /// Watching for the end of the run / of the walk back.
    bool boarRun = false;
    bool boarWalk = false;

    static void Reflect(engine::TypeBuilder<Apple_Puzzle>& t);

    /// Wakes the boar; ignored until it sleeps again.
    void OnActivateAbility();
    void AudioSniff();
    void WaitForApple();
    void WaitForRun();
    void WaitForStopCheck();
    void WaitForEatApple();
    void WalkBack();
    void WaitForStopCheck2();

    /// The boar is awake: from the ability until it sleeps again.
    bool Awake() const { return awake_; }

protected:
    void Start() override;
    void Update() override;

private:
    /// The boar stands still (or has no agent to move it).
    bool Stopped() const;
    void GoTo(const engine::GameObject* location, const char* field, float speed);
    engine::Vector3 BoarPosition() const;
    void FaceApple();

    bool awake_ = false;
};

} // namespace brisal
