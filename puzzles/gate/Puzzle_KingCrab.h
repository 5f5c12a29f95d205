#pragma once
// The lure crabs. Reduze's ability sends a crab walking to where he stands.
// - The king crab, one of the beach gate's checks: passing within 5 units of the pick-up point it
//   takes the gear (a held shot, then 3 s at the insert point); carrying it within 5 units of the
//   insert point it puts it in (saved under SaveObject's key, a held shot), and 4 s later it walks
//   home and tells the gate. From the placing on it takes and places nothing again.
// - The underwater crab fetches an object lying under water, lured to the ground below Reduze (the
//   "Terrain" layer within 5 units); it saves nothing.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "puzzles/gate/LureCrab.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Collider;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_KingCrab : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_KingCrab, engine::Behaviour)
public:
    static constexpr float kInsertShotDelay = 3.0f;
    static constexpr float kShotSeconds = 3.0f;
    static constexpr float kPlacedDelay = 4.0f;

    engine::Ref<engine::Animator> CrabAnimator;
    engine::Ref<engine::NavMeshAgent> CrabNavMeshAgent;
    engine::Ref<engine::GameObject> GearVisual;
    engine::Ref<engine::GameObject> GearPickupPoint;
    engine::Ref<engine::GameObject> GearInsertPoint;
    engine::Ref<engine::GameObject> CrabHome;
    engine::Ref<engine::GameObject> MissingGear;
    engine::Ref<engine::GameObject> CameraKingGotGear;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::Collider> TriggerCollider;
    engine::Ref<engine::GameObject> SaveObject;
    std::vector<std::shared_ptr<engine::AudioClip>> IdleAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> MoveAudio;

    engine::Vector3 goToLocation{0, 0, 0};
    /// Carries the gear.
    bool gotGear = false;

    static void Reflect(engine::TypeBuilder<Puzzle_KingCrab>& t);

    /// Reduze's ability: the crab walks to where he stands.
    void OnActivateAbility();
    /// The gear is in (saved).
    bool OnCheckCompleted() const { return isComplete; }

    void ShowInsertPoint();
    void GearPlaced();

protected:
    void Start() override;
    void Update() override;

private:
    void RandomIdle();
    void OnNewGear();
    void PlaceGear();
    void Complete(bool live);
    void MoveSound();

    LureCrab walk_;
    /// The gear has been placed (live or before the load): the marks are not tested again.
    bool placed_ = false;
    bool isComplete = false;
    bool reportedNoGate_ = false;
};

class Puzzle_UnderWaterCrab : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_UnderWaterCrab, engine::Behaviour)
public:
    /// How far below Reduze the ground is looked for.
    static constexpr float kGroundRay = 5.0f;

    engine::Ref<engine::Animator> CrabAnimator;
    engine::Ref<engine::NavMeshAgent> CrabNavMeshAgent;
    engine::Ref<engine::GameObject> PickUpVisual;
    engine::Ref<engine::GameObject> PickUpUnderWater;
    engine::Ref<engine::GameObject> PickupPoint;

    engine::Vector3 goToLocation{0, 0, 0};
    /// Has fetched the object.
    bool gotVisual = false;

    static void Reflect(engine::TypeBuilder<Puzzle_UnderWaterCrab>& t);

    /// Reduze's ability: the crab walks to the ground below him, when there is any within 5 units.
    void OnActivateAbility();

protected:
    void Start() override;
    void Update() override;

private:
    void RandomIdle();

    LureCrab walk_;
};

} // namespace brisal
