#pragma once
// The light lures: an object drawn to the lamps that Rovuza's light has charged. While Reduze is
// in the puzzle's volume, the first lamp in child order that lies near the object and is charged
// above the lure's threshold draws it there in an eased glide and holds it; later lamps are not
// looked at. A second after the last such frame the object drifts back to its nearest resting
// place. The bullfrog (it follows the lured light off its path, saved) and the metal butterfly
// (it stays once drawn to its goal) build on it; the dark place is a plain volume.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class EmissionLightComponent;

class LightLure : public engine::Behaviour {
    ENGINE_COMPONENT(LightLure, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> ObjectAttractedToLight;
    /// Every lamp below the puzzle's object, in child order (collected at the first frame).
    std::vector<engine::Ref<EmissionLightComponent>> lightSources;
    /// A lamp attracts only within this distance of the lured object.
    float MaxAttractDistance = 5.0f;
    /// Resting places the object drifts back to.
    std::vector<engine::Ref<engine::GameObject>> GoalLightObjects;
    engine::Ref<engine::GameObject> fallBackLightObject;
    /// The share of the way to the resting place per second.
    float Speed = 0.5f;
    engine::Ref<EmissionLightComponent> brightestLight;
    engine::Ref<EmissionLightComponent> previousBrithestLight;
    engine::Vector3 from{0, 0, 0};
    engine::Vector3 to{0, 0, 0};
    float t = 0.0f;
    /// Seconds of a glide towards a lamp.
    float duration = 1.0f;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    float currentLightStrength = 0.0f;
    /// Seconds without an attracting lamp before the drift back.
    float resetTime = 1.0f;
    float currentResetTime = 3.0f;
    bool reachedGoal = false;
    /// Reduze is within the puzzle's volume.
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<LightLure>& t);

    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);

protected:
    void Start() override;
    /// One frame of the lure with a lamp counting above `threshold`.
    void Lure(float threshold);
    /// The drift chose `goal` as its resting place.
    virtual void OnRestingPlace(const engine::GameObject* goal) { (void)goal; }
    /// A glide has ended (t reached 1).
    virtual void OnGlideEnded() {}
    /// The lure cannot work: no object, or no resting place.
    bool broken_ = false;
};

class Puzzle_LightPath : public LightLure {
    ENGINE_COMPONENT(Puzzle_LightPath, LightLure)
public:
    /// A lamp must be charged above this to draw the bullfrog's light.
    static constexpr float kThreshold = 1.0f;
    /// The bullfrog follows the light once this near it.
    static constexpr float kFollowDistance = 9.0f;
    static constexpr float kAutoStopDelay = 3.0f;

    engine::Ref<engine::NavMeshAgent> BullfrogAgent;
    engine::Ref<engine::Animator> BullfrogAnimator;
    /// Blocks the path while the bullfrog sits there.
    engine::Ref<engine::GameObject> NavMeshObstacle;
    engine::Ref<engine::GameObject> BullfrogEndLocation;
    float currentSpeed = 0.0f;
    /// Solved (saved).
    bool isComplete = false;
    bool moving = true;
    bool firstTime = true;

    static void Reflect(engine::TypeBuilder<Puzzle_LightPath>& t);

    /// The solved state: the bullfrog at its end, the light at the second resting place, the path
    /// free.
    void Succes();
    /// The back-up volume: solves the puzzle unless it is solved.
    void OnFixError();
    void AutoStop();
    void Move();

protected:
    void Start() override;
    void Update() override;

private:
    const std::string& Key();
    std::string key_;
    bool autoStopAsked_ = false;
};

class Puzzle_LightPathFix : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_LightPathFix, engine::Behaviour)
public:
    engine::Ref<Puzzle_LightPath> thisPuzzle;

    static void Reflect(engine::TypeBuilder<Puzzle_LightPathFix>& t);
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

class Puzzle_LureMetalButterfly : public LightLure {
    ENGINE_COMPONENT(Puzzle_LureMetalButterfly, LightLure)
public:
    static constexpr float kThreshold = 0.5f;

    /// Turned towards a new random heading every second.
    engine::Ref<engine::GameObject> ObjectAttractedToLightRotator;
    /// The goal among GoalLightObjects: once the butterfly rests there it stays.
    engine::Ref<engine::GameObject> GoalLight;
    float timerRot = 0.0f;
    float rotation = 0.0f;

    static void Reflect(engine::TypeBuilder<Puzzle_LureMetalButterfly>& t);

protected:
    void Start() override;
    void Update() override;
    void OnRestingPlace(const engine::GameObject* goal) override;
    void OnGlideEnded() override;
};

class Puzzle_Darkness : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Darkness, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Puzzle_Darkness>& t);
    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);
};

} // namespace brisal
