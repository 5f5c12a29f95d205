#pragma once
// The Beach's whale. Every amplified noise of Reduze's makes it jump 1.15 s later (one jump at a
// time); rocks within 150 units fall into the water when it lands. Its first jump within 150 units
// of the bridge rock is filmed and narrated and brings that rock down as a bridge: saved, and the
// bridge is down at once at the next load.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class PathAnimator;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class Puzzle_Whale : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Whale, engine::Behaviour)
public:
    static constexpr float kReach = 150.0f;
    /// The whale's path position from which its jump lands the bridge rock.
    static constexpr float kBridgeJumpAt = 0.7113318f;
    static constexpr float kJumpUpDelay = 1.15f;
    static constexpr float kHitWaterDelay = 3.5f;
    static constexpr float kBridgeShot = 10.0f;
    static constexpr int kSplashes = 5;
    static constexpr float kSplashLife = 2.0f;
    static constexpr float kLoadSpeed = 1000.0f;

    std::shared_ptr<AudioFileObjectClass> AudioObject;
    engine::Ref<engine::GameObject> AmplifierObject;
    std::shared_ptr<engine::AudioClip> WaterSplashJumpUp;
    std::shared_ptr<engine::AudioClip> WaterSplashJumpDown;
    std::shared_ptr<engine::AudioClip> RocksFall;
    engine::Ref<engine::PathAnimator> path;
    /// Triggers "Swim" and "Jump"; its position is the whale's.
    engine::Ref<engine::Animator> WhaleAnimator;
    /// Trigger "Falling".
    engine::Ref<engine::Animator> RockForBridge;
    engine::Ref<engine::GameObject> NavMeshObstacle;
    /// Trigger "FallingWater".
    std::vector<engine::Ref<engine::Animator>> Rocks;
    std::vector<std::shared_ptr<engine::Prefab>> WaterSplashParticleSystems;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    bool whaleIsJumping = false;
    bool rockForBridgeFall = false;
    bool puzzleCompleted = false;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Whale>& t);

    /// Reduze's noise, amplified.
    void OnActivateAbility();
    void JumpUp();
    void HitWater();
    void StartSwimming();
    void Splash();
    /// The bridge rock down and the way free.
    void PuzzleSolved();

protected:
    void Start() override;

private:
    engine::Vector3 WhalePosition() const;
    engine::Vector3 At(const engine::GameObject* object) const;
    void Splashes(const engine::Vector3& scale) const;
    void Sound(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* at, float volume,
               bool echo, bool always = false) const;
};

} // namespace brisal
