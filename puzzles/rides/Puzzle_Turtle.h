#pragma once
// The turtle ferry between two banks on a looping path (bank 1 at 0.73, bank 2 at 0.2; it always
// swims towards lower positions). Calling it by its ability object brings it from bank 2 to bank 1;
// jumping onto it at a bank's jump spot rides it to the other bank, where Reduze is let go and
// jumps ashore. The bank reached by swimming is saved; a jump spot's forcing of the turtle to its
// bank is not. A turtle saved at bank 1 cannot be called again.

#include "puzzles/rides/RideSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Turtle : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Turtle, engine::Behaviour)
public:
    static constexpr float kBank1 = 0.73f;
    static constexpr float kBank2 = 0.2f;
    /// Seconds of the call's guard, and of the landing's pause before the jump ashore.
    static constexpr float kCallGuard = 1.5f;
    static constexpr float kJumpDelay = 1.5f;
    static constexpr float kShotSeconds = 6.0f;

    /// Negative: the turtle swims towards lower path positions.
    float TurtleSpeed = -0.03f;
    /// Loops.
    engine::Ref<engine::PathAnimator> TurtlePath;
    /// Triggers "Swim" and "Idle".
    engine::Ref<engine::Animator> TurtleAnimator;
    /// The seat on its back.
    engine::Ref<engine::GameObject> ReduzePosition;
    engine::Ref<engine::GameObject> CameraStaticLocation_Succes;
    engine::Ref<engine::GameObject> CameraStaticLocation_Jump1;
    engine::Ref<engine::GameObject> CameraStaticLocation_Jump2;
    /// The jump spots of bank 1 and bank 2, shown once the turtle has stopped there.
    engine::Ref<engine::GameObject> JumpSpot;
    engine::Ref<engine::GameObject> JumpSpot2;
    /// Hidden while Reduze rides.
    engine::Ref<engine::GameObject> WaterWorm;
    /// 0 still, 1 swimming to bank 1, 2 swimming to bank 2.
    int turtleMoving = 0;
    /// The bank where it last stopped.
    int turtlePosition = 2;
    int turtlePos = 0;
    bool isOnTurtle = false;
    /// A call is being answered.
    bool invokedAbility = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Turtle>& t);

    void OnActivateAbility(engine::Component* _marker);
    void OnStartRideTurtle();
    void OnForceTurtlePosition1();
    void OnForceTurtlePosition2();
    void CallTurtle();
    void CameraDelay();
    void JumpDelay();

protected:
    void Start() override;
    void Update() override;

private:
    void Arrive(int bank, engine::GameObject* shot);
    void Hold(float position);
    void Swim();
    RideKey key_;
};

/// A jump spot's walk, turn, jump and optional shot, shared by the two jump spots.
class TurtleJumpSpot : public engine::Behaviour {
    ENGINE_COMPONENT(TurtleJumpSpot, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> JumpStartPoint;
    engine::Ref<engine::GameObject> JumpEndPoint;
    /// Optional.
    engine::Ref<engine::GameObject> CameraStatic;
    engine::Ref<Puzzle_Turtle> PuzzleTurtleScript;

    static void Reflect(engine::TypeBuilder<TurtleJumpSpot>& t);

    void OnActivateAbility(engine::Component* _marker);
    virtual void OnTriggerAbility();
};

/// Jumps onto the turtle and rides it.
class Puzzle_Turtle2 : public TurtleJumpSpot {
    ENGINE_COMPONENT(Puzzle_Turtle2, TurtleJumpSpot)
public:
    static constexpr float kLandDelay = 4.0f;
    /// 0 at bank 1, any other value at bank 2.
    int MyID = 0;

    static void Reflect(engine::TypeBuilder<Puzzle_Turtle2>& t);
    void OnTriggerAbility() override;
    void LandJump();
};

/// A jump without a ride.
class Puzzle_Turtle3 : public TurtleJumpSpot {
    ENGINE_COMPONENT(Puzzle_Turtle3, TurtleJumpSpot)
public:
    static void Reflect(engine::TypeBuilder<Puzzle_Turtle3>& t);
};

} // namespace brisal
