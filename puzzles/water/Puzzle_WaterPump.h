#pragma once
// The beach gate's water pump, broken until its gear is delivered at its drop place: the wanted
// item dropped there repairs it (saved under SaveObject's key), its gears turn with their sound, it
// tells the gate, and 3 s later a 3 s shot shows the water running. A pump loaded repaired shows
// the same end at once, with no shot, and leaves telling the gate to the gate's own look at load.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <array>

namespace engine {
class Animator;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_WaterPump : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_WaterPump, engine::Behaviour)
public:
    static constexpr float kShowDelay = 3.0f;
    static constexpr float kShotSeconds = 3.0f;

    engine::Ref<engine::GameObject> GearMissing;
    engine::Ref<engine::SphereCollider> Trigger;
    engine::Ref<engine::Animator> PumpAnimation;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> SaveObject;
    engine::Ref<engine::GameObject> OneGearTurningAudioLoop;
    engine::Ref<engine::GameObject> FiveGearsTurningAudioLoop;

    static void Reflect(engine::TypeBuilder<Puzzle_WaterPump>& t);

    /// [0] the type the place wants, [1] the type Reduze brought: the pump is repaired on a match.
    void OnDropPickup(std::array<E_PickUpable, 2> _pickups);
    /// The pump is repaired (saved).
    bool OnCheckCompleted() const { return isComplete; }

    void ShowWaterOn();

protected:
    void Start() override;

private:
    void Oncompleted();

    bool isComplete = false;
    bool reportedNoGate_ = false;
};

} // namespace brisal
