#pragma once
// A woodpecker that drums on a tree at one of its landing spots and, every 20 to 29 s, flies to
// another. Its "Peck" clips call OnPlaySFX, which plays a drum sound and sets how long it drums
// before it idles.

#include "abilities/critters/WandererRules.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Woodpecker_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(Woodpecker_Behaviour, engine::Behaviour)
public:
    bool isDrumming = true;
    bool isFlying = false;
    /// The drum sounds; an empty list drums silently.
    std::vector<std::shared_ptr<engine::AudioClip>> DrumAudioClips;
    /// The trees it drums on; with fewer than two it stays where it is.
    std::vector<engine::Ref<engine::GameObject>> LandingSpots;
    /// Drumming clock: "Idle" fires when it reaches its end.
    float timerDrum = 0.0f;
    float timerDrumEnd = 10.0f;
    /// Time at the present spot, and how long it stays there.
    float timerState = 0.0f;
    float timerStateEnd = 20.0f;
    /// Its own animator.
    engine::Ref<engine::Animator> thisAnimator;
    /// The spot it sits on or flies to.
    engine::Ref<engine::GameObject> CurrentLandingSpot;
    /// The first renderer on or below it.
    engine::Ref<engine::Renderer> thisRenderer;
    /// The flight.
    engine::Vector3 startPositionLerp{0.0f, 0.0f, 0.0f};
    engine::Vector3 endPositionLerp{0.0f, 0.0f, 0.0f};
    engine::Quaternion startRotationLerp{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion endRotationLerp{1.0f, 0.0f, 0.0f, 0.0f};
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    /// Progress of the glide and of the turn, 0 to 1.
    float animationPositionTime = 0.0f;
    float animationRotationTime = 0.0f;
    /// Seconds of the glide (distance / 5) and of the turn.
    float positionDuration = 5.0f;
    float rotationDuration = 0.25f;
    /// The animator is switched off while the bird is out of view.
    bool toggle = false;

    /// Flight speed in units per second.
    static constexpr float kFlightSpeed = 5.0f;
    /// Where in a "Peck" clip the drum sound is called.
    static constexpr float kPeckEventTime = 0.1f;

    static void Reflect(engine::TypeBuilder<Woodpecker_Behaviour>& t);

    /// The "Peck" event: a random drum sound, and drumming lasts its length + 1 s.
    void OnPlaySFX();

protected:
    void Start() override;
    void Update() override;

private:
    void AddPeckEvents();
    void Drum(float dt);
    void Fly(float dt);
    void StartFlight();

    wander::VisibilityWatch view_;
    int spotIndex_ = 0;
};

} // namespace brisal
