#pragma once
// The power part of a magnet machine. It has a ring half (three rings turned 60 degrees by levers,
// set when their sensors lie on their marks) and a gear half (a gear dropped in); the scene clears
// the halves still to be done. When both are done the part narrates under a 5 s shot, is saved
// under its own key, glows, and powers its machine ("OnIsPowered" true to MyMagnetMachine). A part
// loaded complete, or whose scene sets GivesPower, powers its machine at once. A lever pushed while
// a turn is pending or running is ignored, so the rings keep to their steps.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "puzzles/pattern/SymbolRings.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Material;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class Puzzle_ConnectionPart : public SymbolGate {
    ENGINE_COMPONENT(Puzzle_ConnectionPart, SymbolGate)
public:
    /// Seconds from a lever's push to the ring's turn.
    static constexpr float kTurnDelay = 0.5f;
    static constexpr float kShotSeconds = 5.0f;

    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// The magnet machine's object, told "OnIsPowered".
    engine::Ref<engine::GameObject> MyMagnetMachine;
    /// The gear shown once it is placed; may be empty.
    engine::Ref<engine::GameObject> MissingGear;
    /// The gear's drop place, hidden once the part is complete.
    engine::Ref<engine::GameObject> PlaceGearTrigger;
    std::vector<engine::Ref<engine::GameObject>> RotatingParts;
    /// The levers' spheres, off once the rings are set.
    std::vector<engine::Ref<engine::SphereCollider>> Levers;
    std::vector<engine::Ref<engine::GameObject>> Sensors;
    std::vector<engine::Ref<engine::GameObject>> SensorsGoTo;
    std::shared_ptr<engine::Material> GlowMaterial;
    std::vector<engine::Ref<engine::GameObject>> GlowingParts;
    /// The gear half's animator: "On" once the gear is placed.
    engine::Ref<engine::Animator> AnimationMachineRight;
    /// The ring half's animator.
    engine::Ref<engine::Animator> AnimationMachineLeft;
    std::shared_ptr<engine::AudioClip> EnergyOn;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> Audio_OneGear;
    engine::Ref<engine::GameObject> Audio_GearsTurn;
    /// The halves done; the scene clears those still to be done.
    bool GearPlaced = true;
    bool SymbolsCompleted = true;
    /// The part powers its machine.
    bool GivesPower = false;
    /// The ring the last lever turns.
    int whichSymbol = 0;
    /// Saved under the part's own key.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_ConnectionPart>& t);

    /// A lever was pushed: ring `_symbolID` turns 0.5 s later.
    void OnUseLever(int _symbolID) override;
    /// The lever's delayed turn of ring `whichSymbol`.
    void TurnGear();
    /// A gear was dropped in: the gear half is done, and with the rings set the part completes.
    void OnPlacedGear() override;
    /// Both halves are done live: narration, the shot, and the end state.
    void OnComplete();
    void AutoStopCam();
    bool OnCheckCompleted() const { return isComplete; }
    /// True while a turn is pending or running.
    bool Turning() const { return IsInvoking("TurnGear") || turn_.Running(); }

protected:
    void Start() override;
    void Update() override;

private:
    void CheckForCompletion();
    /// The end state, live or at load: saved once, both halves on, powered.
    void Oncompleted();
    void Glow();
    void SendPower();

    RingTurn turn_;
};

} // namespace brisal
