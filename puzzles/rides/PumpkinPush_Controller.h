#pragma once
// The pumpkin that Reduze pushes into the water, and the boat it then becomes. The push slides it
// down its path under an 8 s shot with a splash; at the path's end the push puzzle gives way to the
// boat ride's object group, and that is saved, so a later load starts with the ride in place. The
// boat follows its path's target between the ride's two volumes; the ride's end is saved by the
// boat and replayed at load with the boat at the path's end.

#include "puzzles/rides/RideSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class AudioClip;
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class PumpkinPush_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(PumpkinPush_Controller, engine::Behaviour)
public:
    static constexpr float kShotSeconds = 8.0f;
    static constexpr float kSplashDelay = 2.0f;
    static constexpr float kSplashVolume = 3.0f;

    /// The pumpkin's slide into the water.
    engine::Ref<engine::PathAnimator> BoatPath;
    /// Pushed into the water (saved).
    bool isComplete = false;
    engine::Ref<engine::GameObject> CinematicCamera;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> GoToLocationMark;
    /// The push puzzle's objects, and the boat ride's (the boat and its two volumes).
    engine::Ref<engine::GameObject> ThisPuzzle;
    engine::Ref<engine::GameObject> PumpkinBoatRidePuzzle;
    std::shared_ptr<engine::AudioClip> WaterSplash;
    engine::Ref<engine::GameObject> WaterSplashLocation;

    static void Reflect(engine::TypeBuilder<PumpkinPush_Controller>& t);

    void GoToLocation(engine::Component* _marker);
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _marker);
    void SplashSound();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowRide();
    bool pushed_ = false;
    RideKey key_;
};

class PumkingBoatController : public engine::Behaviour {
    ENGINE_COMPONENT(PumkingBoatController, engine::Behaviour)
public:
    /// The speed factor of the ride along its path.
    static constexpr float kRideSpeed = 0.055f;

    /// Moves Target; the boat follows it.
    engine::Ref<engine::PathAnimator> BoatPath;
    engine::Ref<engine::GameObject> Target;
    /// Reduze's seat in the boat.
    engine::Ref<engine::GameObject> ParentingObject;
    /// Share of the remaining distance to Target closed per second.
    float lerpSpeed = 1.5f;
    bool isAnimating = false;
    /// The ride has ended (saved).
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<PumkingBoatController>& t);

    void OnStart();
    void OnStop();

protected:
    void Start() override;
    void Update() override;

private:
    void AtEnd();
    RideKey key_;
};

} // namespace brisal
