#pragma once
// The power part of a magnet machine, as its levers and its gear drop reach it: a lever picks the
// symbol ring to turn, and a dropped gear completes the gear half. Once both halves are done the
// part is complete, saved under its own key. Turning the rings and powering the machine come with
// the machine puzzles.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_ConnectionPart : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_ConnectionPart, engine::Behaviour)
public:
    /// Seconds from a lever's push to the ring's turn.
    static constexpr float kTurnDelay = 0.5f;

    /// The gear shown once it is placed; may be empty.
    engine::Ref<engine::GameObject> MissingGear;
    /// The gear half's animator: "On" once the gear is placed.
    engine::Ref<engine::Animator> AnimationMachineRight;
    /// The halves done; the scene clears those still to be done.
    bool GearPlaced = true;
    bool SymbolsCompleted = true;
    /// The ring the last lever turns.
    int whichSymbol = 0;
    /// Saved under the part's own key.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_ConnectionPart>& t);

    /// A lever was pushed: ring `_symbolID` turns 0.5 s later.
    void OnUseLever(int _symbolID);
    /// The lever's delayed turn of ring `whichSymbol`.
    void TurnGear();
    /// A gear was dropped in: the gear half is done, and with the symbols done the part completes.
    void OnPlacedGear();
    /// Both halves are done: complete and saved (once).
    void OnComplete();

protected:
    void Start() override;

private:
    void ShowGear();
};

} // namespace brisal
