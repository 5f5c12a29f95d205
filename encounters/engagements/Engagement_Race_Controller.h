#pragma once
// The bird race in the Jungle. Reduze's ability startles the chicks in their nest; their big bird
// leaves the eggnut nest and glides over to them, stays, and glides back. Reduze wins by reaching
// the eggnut nest (Engagement_Race_TriggerComponent) before the race's time is up: saved, and the
// eggnut nest stays free. Lost, the bird is back on its nest and the race can be started anew.
// Entering the nest while no race runs scares Reduze back to his mark.
//
// With h = totalTime / 2 and w = waitTime / 2 the bird takes off 1 s after the start, glides for
// h - w seconds, lands at h - w, stays until h + w, glides back, and the race is lost past totalTime.
// A waitTime of totalTime or more leaves no time to glide: that is reported at load and the glides
// are instant.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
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

class CameraController;
class ReduzeAbility_Object;

class Engagement_Race_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_Race_Controller, engine::Behaviour)
public:
    /// Seconds from the start to the take-off.
    static constexpr float kTakeOffDelay = 1.0f;
    /// Seconds the take-off, the return and the scare-away are watched.
    static constexpr float kShotSeconds = 4.0f;
    /// The bird's heading towards the chicks, and back towards the eggnut nest.
    static constexpr float kYawToChicks = -253.582f;
    static constexpr float kYawToEggnut = -72.943f;
    /// Bounds of the pause between two panic cries, seconds.
    static constexpr float kPanicMin = 0.5f;
    static constexpr float kPanicMax = 4.5f;

    engine::Ref<ReduzeAbility_Object> ThisAbilityObject;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<CameraController> thisCameraController;
    bool isComplete = false;
    /// The race runs.
    bool isTriggered = false;
    /// Where a scared Reduze is sent.
    engine::Ref<engine::GameObject> ReduzeGoToLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> CameraStatic;
    engine::Ref<engine::GameObject> CameraStatic2;
    /// The eggnut nest's volume.
    engine::Ref<engine::GameObject> EggnutNestTrigger;
    std::vector<engine::Ref<engine::Animator>> SmallBirds;
    std::vector<std::shared_ptr<engine::AudioClip>> PanicAudioClips;
    std::shared_ptr<engine::AudioClip> ScareAwayClip;
    std::shared_ptr<engine::AudioClip> FlapClip;
    /// The big bird at rest on the eggnut nest, and flying.
    engine::Ref<engine::Animator> BigBirdStatic;
    engine::Ref<engine::Animator> BigBirdFlying;
    float totalTime = 120.0f;
    float waitTime = 90.0f;
    float timer = 0.0f;
    engine::Ref<engine::GameObject> NestEggNut;
    engine::Ref<engine::GameObject> NestBabes;
    engine::Vector3 LocationFrom{0.0f};
    engine::Vector3 LocationTo{0.0f};
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    bool isPanic = false;
    bool isFlying = false;
    float t = 0.0f;
    bool birdInNestBabes = false;
    float panicTime = 0.0f;
    float panicTimerEnd = 0.0f;

    static void Reflect(engine::TypeBuilder<Engagement_Race_Controller>& t);

    /// Reduze's ability at the chicks' nest: the race starts.
    void OnActivateAbility(ReduzeAbility_Object* _marker);
    /// The big bird takes off for the chicks.
    void StartDelay();
    /// Reduze entered the eggnut nest (`nest` its collider): won while the race runs, else scared away.
    void OnNestEntered(engine::Collider* nest);

protected:
    void Start() override;
    void Update() override;

private:
    void BirdInNest();
    void BirdBackToEggnutNest();
    void OnScareAway();
    /// The glide's step: t advances by frame time over the glide's seconds (at once when there are none).
    void Glide(float dt);
    void Panic(float dt);
    void SetYaw(float yaw) const;
    engine::Routine Failure();
    engine::Routine Success();
    float Half() const { return totalTime * 0.5f; }
    float HalfWait() const { return waitTime * 0.5f; }

    /// The cries draw from their own sequence so that a race does not shift other creatures' draws.
    engine::Random random_;
};

/// The eggnut nest's volume: Reduze's entry goes to the race.
class Engagement_Race_TriggerComponent : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_Race_TriggerComponent, engine::Behaviour)
public:
    engine::Ref<Engagement_Race_Controller> ThisController;

    static void Reflect(engine::TypeBuilder<Engagement_Race_TriggerComponent>& t);

    void TriggerEnter();

protected:
    void Start() override;
};

} // namespace brisal
