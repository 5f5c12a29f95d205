#pragma once
// The squirrels of the squirrel noise puzzle. Squirrel_Behaviour is a puppet: the puzzle starts
// its animations, most of them after a short random delay so that the row does not move as one.
// Squirrel_EmptySpot answers Reduze's noise at the gap in the row and judges its moment.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class GameObject;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class Squirrel_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(Squirrel_Behaviour, engine::Behaviour)
public:
    engine::Ref<engine::Animator> MyAnimator;
    /// Where the noise effect is shown.
    engine::Ref<engine::GameObject> SquirrelMakeNoiseLocation;
    /// The noise effect; its copies remove themselves.
    std::shared_ptr<engine::Prefab> MakeNoiseParticles;

    static void Reflect(engine::TypeBuilder<Squirrel_Behaviour>& t);

    /// "JumpAway" after 0 to 1 s.
    void OnJumpAway();
    /// "JumpOnStone" after 0 to 0.5 s.
    void OnJumpOnStone();
    /// "Noise" at once, with the noise effect at SquirrelMakeNoiseLocation.
    void OnMakeNoise();
    /// "Angry" after 0 to 1 s.
    void OnAngry();
    /// "Dance" after 0 to 3 s.
    void OnDance();
    /// "GetReward" at once, "Return" 2 s later.
    void OnGetReward();

    // The delayed steps, called by name.
    void JumpAway();
    void JumpOnStone();
    void Angry();
    void Dance();
    void Return();

private:
    void Fire(const char* trigger) const;
};

class Squirrel_EmptySpot : public engine::Behaviour {
    ENGINE_COMPONENT(Squirrel_EmptySpot, engine::Behaviour)
public:
    engine::Ref<SquirrelRow> Squirrel_Puzzle_Script;

    static void Reflect(engine::TypeBuilder<Squirrel_EmptySpot>& t);

    /// Reduze's noise here: in his moment it completes the row and the marker stays spent until its
    /// own time-out; otherwise the row fails and the marker is armed again at once.
    void OnActivateAbility(ReduzeAbility_Object* _marker);
};

} // namespace brisal
