#pragma once
// The gate's three symbol rings. Dark and out of reach until the power chain is connected (the gate
// calls OnActivateMe); then the push panel selects the next ring and the use panel turns the
// selected ring and its gear one 60 degree step, each under a 2 s shot. The rings are set when all
// three sensors lie on their marks: saved, the panels go out of reach and the gate's right lock
// starts 5 s later. A request while a turn is pending or running is ignored, so the rings keep to
// their steps.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "puzzles/pattern/SymbolRings.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Symbols : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Symbols, engine::Behaviour)
public:
    static constexpr float kShotSeconds = 2.0f;
    static constexpr float kPanelDelay = 0.5f;
    static constexpr float kGateDelay = 5.0f;
    /// Material slots of the glow lines, one per ring from this one on.
    static constexpr int kFirstGlowSlot = 4;

    engine::Ref<engine::GameObject> CameraLocation;
    std::vector<engine::Ref<engine::SphereCollider>> Interactables;
    std::vector<engine::Ref<engine::GameObject>> RotatingParts;
    std::vector<engine::Ref<engine::GameObject>> RotatingGears;
    engine::Color EmissionColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> ObjectWithGlowLines;
    std::vector<engine::Ref<engine::GameObject>> Sensors;
    std::vector<engine::Ref<engine::GameObject>> SensorsGoTo;

    /// The selected ring.
    int whichGear = 0;

    static void Reflect(engine::TypeBuilder<Puzzle_Symbols>& t);

    /// The chain is connected: the selected ring's line lights and the panels come within reach.
    void OnActivateMe();
    /// The push panel: the next ring.
    void OnPush();
    /// The use panel: the selected ring turns.
    void OnUse();
    bool OnCheckCompleted() const { return isComplete; }
    /// True while a turn is pending or running.
    bool Turning() const { return pending_ || turn_.Running(); }

    void SwitchBeams();
    void TurnGear();
    void GateCheck();

protected:
    void Start() override;
    void Update() override;

private:
    void CheckForCompletion();
    void Oncompleted();
    void LightLines(int lit);

    RingTurn turn_;
    bool pending_ = false;
    bool reportedNoGate_ = false;
    bool isComplete = false;
};

} // namespace brisal
