#pragma once
// The two turtles by the lobster race. Reduze pushes the small turtle onto its back; once it lies
// there it calls its mother, who walks to her place in one of the race's side paths and blocks it.
// 8 s after a lure she flips her small turtle over (whichever way it lies) and walks home; 4 s
// later the path is free again. Each lure schedules its own return.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LureTurtleByMakeNoise;
class ReduzeAbility_Object;
class ScanableObject;

class FlipableTurtle : public engine::Behaviour {
    ENGINE_COMPONENT(FlipableTurtle, engine::Behaviour)
public:
    /// Lying on its back.
    bool IsFlipped = false;
    /// One-layer mask: the turtle and all its children go on that layer.
    int ThisLayer = 0;
    engine::Ref<engine::Animator> ThisAnimator;
    engine::Ref<brisal::ScanableObject> ThisScanableObject;
    engine::Ref<engine::NavMeshAgent> ThisAgent;
    /// The body that is turned over.
    engine::Ref<engine::GameObject> FlipObject;
    /// Where Reduze stands to push it.
    engine::Ref<engine::GameObject> WalkLocation;
    /// Easing of the turn over 0..1.
    engine::AnimationCurve ThisFlipCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::Ref<LureTurtleByMakeNoise> MotherTurtleScript;

    // State.
    engine::Quaternion oldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion newRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float oldOffset = 0.0f;
    float newOffset = 0.0f;
    /// Progress of the turn, 0..1.
    float t = 0.0f;
    /// Seconds of the turn.
    float duration = 0.5f;
    /// The first renderer on the turtle or below; its visibility switches the animator.
    engine::Ref<engine::Renderer> thisRenderer;
    /// The marker of the last push.
    engine::Ref<ReduzeAbility_Object> source;
    /// The animator is off because the turtle is out of view.
    bool toggle = false;

    static void Reflect(engine::TypeBuilder<FlipableTurtle>& t);

    /// Sends Reduze to WalkLocation to push.
    void GoToLocation(engine::Component* _marker);
    /// Reduze has arrived: he pushes and the turtle turns over.
    void OnTriggerAbility(ReduzeAbility_Object* _marker);
    /// Turns the turtle over, either way.
    void OnFlip();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Flip();
    void SetMarkerReady(bool value) const;
    void SetScanable(bool value) const;
    void Fire(const char* trigger) const;
};

class LureTurtleByMakeNoise : public engine::Behaviour {
    ENGINE_COMPONENT(LureTurtleByMakeNoise, engine::Behaviour)
public:
    /// Seconds from a lure to her return, and from the return to the path being free.
    static constexpr float kReturnDelay = 8.0f;
    static constexpr float kRestDelay = 4.0f;
    /// Animator and agent speed while lured.
    static constexpr float kLuredSpeed = 4.0f;

    engine::Ref<TurtleBlockedPaths> MainScript;
    /// The race path she blocks: 1 or 2 (any other value blocks none).
    int TurtleID = 1;
    engine::Ref<engine::NavMeshAgent> TurtleNavMesh;
    engine::Ref<engine::Animator> TurtleAnimator;
    /// Where she walks when lured.
    engine::Ref<engine::GameObject> GoToLocation;
    /// Her position at the first frame.
    engine::Vector3 startLocation{0.0f};
    /// Her small turtle; it links itself.
    engine::Ref<FlipableTurtle> linkedScript;

    static void Reflect(engine::TypeBuilder<LureTurtleByMakeNoise>& t);

    void OnLinkScript(FlipableTurtle* _turtle);
    /// Lured (by noise at her marker, or by her small turtle lying on its back).
    void OnActivateAbility(ReduzeAbility_Object* _marker);
    /// Flips the small turtle and walks home.
    void Return();
    /// Her path is free again.
    void Rest();

protected:
    void Start() override;
    void Update() override;

private:
    void Block(bool value);
    void WalkTo(const engine::Vector3& target) const;
};

} // namespace brisal
