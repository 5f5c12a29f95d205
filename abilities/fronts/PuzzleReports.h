#pragma once
// What the creatures and pushed things of this folder report to the puzzle or fight they belong
// to. The puzzles and the spider fight stand above this folder: each derives from the small
// component type here, and the scene data's reference fields find it as that type, so the
// reporting side includes nothing above it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace brisal {

class BallOfWoolDrop;
class Mole_Advanced_Component;
class ReduzeAbility_Object;

/// A race whose two paths a flipped turtle blocks.
class TurtleBlockedPaths : public engine::Behaviour {
    ENGINE_COMPONENT(TurtleBlockedPaths, engine::Behaviour)
public:
    virtual void OnPath1Blocked(bool _value) = 0;
    virtual void OnPath2Blocked(bool _value) = 0;
};

/// A chain of moles: a mole Reduze came near runs the puzzle's step on itself.
class MoleChain : public engine::Behaviour {
    ENGINE_COMPONENT(MoleChain, engine::Behaviour)
public:
    virtual engine::Routine OnTriggerMole(engine::GameObject* _mole) = 0;
};

/// The moles that pass the eggnut on: a disturbed mole tells it; objects besides Reduze it lists
/// disturb the moles too.
class EggnutMoles : public engine::Behaviour {
    ENGINE_COMPONENT(EggnutMoles, engine::Behaviour)
public:
    virtual void OnTriggerMole(Mole_Advanced_Component* _mole) = 0;
    virtual const std::vector<engine::Ref<engine::GameObject>>& DisturbingObjects() const = 0;
};

/// A row of squirrels that judges Reduze's noise at the empty place.
class SquirrelRow : public engine::Behaviour {
    ENGINE_COMPONENT(SquirrelRow, engine::Behaviour)
public:
    /// A noise at the empty place counts as in time now.
    virtual bool NoiseInTime() const = 0;
    virtual void OnSequenceCompleted() = 0;
    virtual void OnWrongSequence() = 0;
};

/// A chain of stamped tiles that carries power from its start to its end part.
class PowerChain : public engine::Behaviour {
    ENGINE_COMPONENT(PowerChain, engine::Behaviour)
public:
    virtual void OnLosePower() = 0;
    virtual void OnGivePower() = 0;
    virtual void OnCompleted() = 0;
};

/// A gate whose symbols levers turn and whose gear a push puts in place.
class SymbolGate : public engine::Behaviour {
    ENGINE_COMPONENT(SymbolGate, engine::Behaviour)
public:
    virtual void OnUseLever(int _symbolID) = 0;
    virtual void OnPlacedGear() = 0;
};

/// A fight that a rock pushed from an ability marker lands in.
class RockTarget : public engine::Behaviour {
    ENGINE_COMPONENT(RockTarget, engine::Behaviour)
public:
    virtual void OnActivateObject(ReduzeAbility_Object* _abilityObject) = 0;
};

/// What carries the balls of wool away once dropped.
class WoolCollector : public engine::Behaviour {
    ENGINE_COMPONENT(WoolCollector, engine::Behaviour)
public:
    virtual void OnNewBallOfWool(BallOfWoolDrop* _woolDrop) = 0;
};

} // namespace brisal
