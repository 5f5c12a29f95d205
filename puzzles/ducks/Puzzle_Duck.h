#pragma once
// The Meadows duck and the eggnut in its pond. Reduze's ability drops the eggnut into the pond (its
// path to 0.24); called, the duck dives and stops for 2 s, and a dive while it swims over the eggnut
// (its own path strictly between 0.63 and 0.74) brings the eggnut out of the water 1 s later, along
// the rest of its path: saved. At load a brought-out eggnut comes out again by itself, and the
// puzzle's own object and its trigger are gone.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Duck : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Duck, engine::Behaviour)
public:
    /// Path position at which the eggnut lies in the pond.
    static constexpr float kInThePond = 0.24f;
    static constexpr float kRewardDelay = 1.0f;
    static constexpr float kSplashVolume = 0.4f;
    static constexpr float kOutOfWaterVolume = 0.3f;

    /// Falls into the pond up to 0.24, floats out of the water from there to 1.
    engine::Ref<engine::PathAnimator> Eggnut_Path;
    /// Removed with the puzzle when it loads complete.
    engine::Ref<engine::GameObject> TriggerDuck;
    std::shared_ptr<engine::AudioClip> MediumSplashAudio;
    std::shared_ptr<engine::AudioClip> OutOfWaterAudio;
    /// 0 still, 1 falling, 2 floating out.
    int EggnutState = 0;
    bool EggnutFallen = false;
    /// The eggnut path's speed factor as the scene set it.
    float bias = 1;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Duck>& t);

    /// Drops the eggnut into the pond.
    void OnActivateAbility();
    /// The duck dived over the eggnut.
    void OnDuckAtSpot();
    /// The eggnut comes out of the water (saved); also the load replay.
    void EggnutReward();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 EggnutPosition() const;
};

class Puzzle_CallDuck : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_CallDuck, engine::Behaviour)
public:
    /// The duck is over the eggnut strictly between these path positions.
    static constexpr float kSpotFrom = 0.63f;
    static constexpr float kSpotTo = 0.74f;
    static constexpr float kSwimDelay = 2.0f;

    engine::Ref<Puzzle_Duck> Puzzle_DuckScript;
    /// Trigger "Dive".
    engine::Ref<engine::Animator> MyAnimator;
    /// Loops.
    engine::Ref<engine::PathAnimator> Duck_Path;
    float bias = 1;
    std::shared_ptr<engine::AudioClip> SmallSplashAudio;
    std::shared_ptr<engine::AudioClip> DuckAudio;

    static void Reflect(engine::TypeBuilder<Puzzle_CallDuck>& t);

    /// The duck dives where it swims, and stops for 2 s.
    void OnActivateAbility();
    void ReturnToSwim();

protected:
    void Start() override;

private:
    engine::Vector3 DuckPosition() const;
};

} // namespace brisal
