/*
 * Runs three rings from two panels by splitting a press into a request and a delayed effect.
 * OnPush and OnUse check the state, start a shot and schedule SwitchBeams or TurnGear by name;
 * Update then steps the turn and, when Step returns true, counts the sensors on their marks.
 * whichGear indexes RotatingParts, RotatingGears and the glow slots alike, so these must be in the
 * same ring order. Once isComplete is set, both panel handlers return at once.
 */
#include "puzzles/gate/Puzzle_Symbols.h"

#include "puzzles/gate/Puzzle_Gate.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Symbols)

namespace {
const engine::Name kEmissionColor("_EmissionColor");
} // namespace

void Puzzle_Symbols::Reflect(engine::TypeBuilder<Puzzle_Symbols>& t) {
    ENGINE_FIELD(CameraLocation);
    ENGINE_FIELD(Interactables);
    ENGINE_FIELD(RotatingParts);
    ENGINE_FIELD(RotatingGears);
    ENGINE_FIELD(EmissionColor);
    ENGINE_FIELD(ObjectWithGlowLines);
    ENGINE_FIELD(Sensors);
    ENGINE_FIELD(SensorsGoTo);
    ENGINE_HANDLER(OnPush);
    ENGINE_HANDLER(OnUse);
    ENGINE_HANDLER(SwitchBeams);
    ENGINE_HANDLER(TurnGear);
    ENGINE_HANDLER(GateCheck);
}

void Puzzle_Symbols::Start() {
    SymbolRings::CheckLists(*this, Sensors, SensorsGoTo);
    // Load's result goes straight into isComplete, so for a restored puzzle Oncompleted skips the
    // save and the gate call, and the return below keeps the rings from being scrambled.
    isComplete = PuzzleSteps::Load(*this);
    if (isComplete) {
        Oncompleted();
        return;
    }
    LightLines(-1);
    PuzzleSteps::SwitchAll(Interactables, false);
    SymbolRings::Scramble(RotatingParts);
}

// -1 darkens every line.
void Puzzle_Symbols::LightLines(int lit) {
    engine::Renderer* lines = ObjectWithGlowLines ? ObjectWithGlowLines->GetComponent<engine::Renderer>() : nullptr;
    if (!lines)
        return;
    const auto& materials = lines->sharedMaterials();
    // With lit = 1, slot 5 gets the full EmissionColor while slots 4 and 6 get it times 0. Slots
    // beyond the material list are skipped.
    for (int ring = 0; ring < 3; ++ring) {
        const size_t slot = size_t(kFirstGlowSlot + ring);
        if (slot < materials.size() && materials[slot])
            materials[slot]->SetColor(kEmissionColor, EmissionColor * (ring == lit ? 1.0f : 0.0f));
    }
}

void Puzzle_Symbols::OnActivateMe() {
    if (isComplete)
        return;
    LightLines(whichGear);
    PuzzleSteps::SwitchAll(Interactables, true);
}

void Puzzle_Symbols::OnPush() {
    if (isComplete || Turning())
        return;
    // Wraps 0, 1, 2, 0. The index moves at once, but SwitchBeams reads it 0.5 s later, so two
    // quick pushes both light the latest ring.
    whichGear = (whichGear + 1) % 3;
    PuzzleSteps::Shot(*this, CameraLocation.Get(), "CameraLocation", E_CameraTransitions::Fade, kShotSeconds);
    Invoke("SwitchBeams", kPanelDelay);
}

void Puzzle_Symbols::SwitchBeams() {
    LightLines(whichGear);
}

void Puzzle_Symbols::OnUse() {
    if (isComplete || Turning())
        return;
    // Covers the 0.5 s before turn_ runs: Turning() is already true, so OnPush cannot change
    // whichGear under the scheduled TurnGear.
    pending_ = true;
    PuzzleSteps::Shot(*this, CameraLocation.Get(), "CameraLocation", E_CameraTransitions::Fade, kShotSeconds);
    Invoke("TurnGear", kPanelDelay);
}

void Puzzle_Symbols::TurnGear() {
    // Cleared before the ring is looked up, so a missing ring does not leave Turning() true and
    // the panels dead.
    pending_ = false;
    const size_t i = size_t(whichGear);
    engine::GameObject* ring = i < RotatingParts.size() ? RotatingParts[i].Get() : nullptr;
    engine::GameObject* gear = i < RotatingGears.size() ? RotatingGears[i].Get() : nullptr;
    if (!ring) {
        LogError("field 'RotatingParts' has no ring {}; nothing turns", whichGear);
        return;
    }
    turn_.Begin(ring->transform(), gear ? gear->transform() : nullptr);
}

void Puzzle_Symbols::Update() {
    if (turn_.Step(engine::Time::deltaTime()))
        CheckForCompletion();
}

void Puzzle_Symbols::CheckForCompletion() {
    if (SymbolRings::SensorsOnMarks(Sensors, SensorsGoTo) == 3)
        Oncompleted();
}

// A loaded completion only takes the panels out of reach: the gate asks for it by itself.
void Puzzle_Symbols::Oncompleted() {
    if (!isComplete) {
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        LogInfo("the rings are set");
        Invoke("GateCheck", kGateDelay);
    }
    PuzzleSteps::SwitchAll(Interactables, false);
}

void Puzzle_Symbols::GateCheck() {
    if (Puzzle_Gate* gate = PuzzleSteps::Gate(*this, reportedNoGate_))
        gate->OnSymbolsSet();
}

} // namespace brisal
