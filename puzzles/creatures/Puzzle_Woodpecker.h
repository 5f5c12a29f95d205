#pragma once
// The Beach's woodpecker and its loose rock. The bird drums on the rock; when Reduze comes near
// the rock shakes and the bird flies off to the first of its other landing spots. Reduze chases
// it from spot to spot with his ability (which side of the bird he stands on picks the next
// spot) until it lands on the rock again: the rock falls, which is saved, and at the next load
// it lies fallen at once with the bird gone to its first spot, out of play.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Collider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Woodpecker_Behaviour;
class ReduzeAbility_Object;

class Puzzle_Woodpecker : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Woodpecker, engine::Behaviour)
public:
    /// The arrival: the bird leaves the shaking rock, the rock settles, the camera comes back.
    static constexpr float kFlyAwayAfter = 6.0f;
    static constexpr float kStopShakeAfter = 0.5f;
    static constexpr float kArrivalShotRest = 5.0f;
    /// The fall waits for the camera's glide to the shot: its length over this speed, within
    /// [kGlideMin, kGlideMax], then kBeforeFall more.
    static constexpr float kGlideSpeed = 15.0f;
    static constexpr float kGlideMin = 2.0f;
    static constexpr float kGlideMax = 5.0f;
    static constexpr float kBeforeFall = 4.0f;

    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<Puzzle_Woodpecker_Behaviour> ThisWoodPecker;
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// Triggers "Shake", "StopShake" and "Fall".
    engine::Ref<engine::Animator> RockAnimator;
    bool isComplete = false;
    engine::Ref<engine::Collider> triggerCollider;

    static void Reflect(engine::TypeBuilder<Puzzle_Woodpecker>& t);

    /// Reduze comes near: the rock shakes and the bird flies off.
    void TriggerEnter();
    /// The bird is back on the rock: the rock falls.
    void OnPuzzelSucces();
    /// The fallen rock at load.
    void PuzzleComplete();

protected:
    void Start() override;

private:
    engine::Routine Arrival();
    engine::Routine Completion();
    /// Takes the bird's ability marker away: it is out of play.
    void RemoveBirdAbility();

    bool arrived_ = false;
    bool succeeded_ = false;
};

class Puzzle_Woodpecker_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Woodpecker_Behaviour, engine::Behaviour)
public:
    /// Spots 0 (the drumming place on the rock) to 3.
    static constexpr int kSpots = 4;
    static constexpr float kFlightSpeed = 5.0f;
    static constexpr float kPeckEventTime = 0.1f;

    engine::Ref<Puzzle_Woodpecker> thisController;
    std::vector<engine::Ref<engine::GameObject>> LandingSpots;
    engine::Ref<engine::GameObject> CurrentLandingSpot;
    bool isDrumming = true;
    bool isFlying = false;
    /// The drum sounds; an empty list drums silently.
    std::vector<std::shared_ptr<engine::AudioClip>> DrumAudioClips;
    float timerDrum = 0.0f;
    float timerDrumEnd = 10.0f;
    /// Triggers "Fly" and "Idle"; its drumming clip is "Peck".
    engine::Ref<engine::Animator> thisAnimator;
    engine::Vector3 startPositionLerp{0.0f, 0.0f, 0.0f};
    engine::Vector3 endPositionLerp{0.0f, 0.0f, 0.0f};
    engine::Quaternion startRotationLerp{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion endRotationLerp{1.0f, 0.0f, 0.0f, 0.0f};
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    float animationPositionTime = 0.0f;
    float animationRotationTime = 0.0f;
    /// Seconds of the glide (distance / 5) and of the turn.
    float positionDuration = 5.0f;
    float rotationDuration = 0.25f;

    static void Reflect(engine::TypeBuilder<Puzzle_Woodpecker_Behaviour>& t);

    /// The player moves the bird: it flies to the spot the side Reduze stands on picks.
    void OnActivateAbility(ReduzeAbility_Object* _marker);
    /// Flies to `CurrentLandingSpot`.
    void OnFly();
    /// Flies to spot 1.
    void OnFlyAway();
    /// The "Peck" event: a random drum sound; drumming lasts its length + 1 s.
    void OnPlaySFX();
    void AddSFXEvents();
    /// The spot the bird flies to from `spot` with Reduze on its left or right; -1 for none.
    static int NextSpot(int spot, bool reduzeOnLeft);
    /// The index of `CurrentLandingSpot` in `LandingSpots`; -1 when it is not one of them.
    int CurrentSpotIndex() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::GameObject* Spot(int index) const;
    void Land();
};

} // namespace brisal
