#pragma once
// The turtle flipper on the Beach. A creature, the flipper, walks from turtle to turtle and throws
// each onto its back; Reduze pushes turtles back onto their feet. Only while every turtle lies on
// its back does the flipper stay at home, and only then do the three drop places take their items.
// Once all three are delivered the flipper stops for good. Nothing of the turtles is saved: the
// drop places save themselves, and a load with all three delivered leaves the flipper at rest.

#include "core/common/E_AllFabrics.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Engagement_DropLocation;
class ReduzeAbility_Object;
class ScanableObject;
class Engagement_TurtlesComponent;

class Engagement_Turtles : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_Turtles, engine::Behaviour)
public:
    static constexpr int kDropLocations = 3;
    /// Seconds from the first frame to the first hunt.
    static constexpr float kLateStart = 0.5f;
    /// Seconds between two looks for a target while at home.
    static constexpr float kHomeRetry = 0.1f;
    /// Seconds between two re-aims at a walking turtle.
    static constexpr float kFollowPeriod = 1.5f;
    /// The flipper throws a turtle within this distance.
    static constexpr float kReach = 4.0f;
    /// The fabric's scan target can be scanned only this far from the turtle that hides it.
    static constexpr float kHiderDistance = 3.0f;

    /// The fabric the flipper's task offers to a scan.
    E_AllFabrics FabricReward = E_AllFabrics::Simple1;
    engine::Ref<ScanableObject> FabricScanableObject;
    engine::Ref<engine::GameObject> TurtleHiderObject;
    std::vector<engine::Ref<Engagement_TurtlesComponent>> Turtles;
    engine::Ref<engine::NavMeshAgent> Flipper;
    engine::Ref<engine::GameObject> HomeBase;
    engine::Ref<Engagement_TurtlesComponent> CurrentTurtle;
    bool isHome = true;
    /// Three markers, each object carrying an Engagement_DropLocation.
    std::vector<engine::Ref<ReduzeAbility_Object>> DropLocations;

    static void Reflect(engine::TypeBuilder<Engagement_Turtles>& t);

    /// Unless all is delivered, picks the flipper's next turtle, or sends it home.
    void GetNewTarget();
    /// Re-aims at a walking target; with none, the repeats stop.
    void FollowTurtle();
    void LateStart();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// The drop places that are wired (a marker with its Engagement_DropLocation).
    bool AllDelivered() const;
    void DropLocationsReady(bool ready) const;
    Engagement_DropLocation* DropOf(size_t k) const;

    bool finished_ = false;
};

/// One turtle of the flipper's task; its object also carries the push marker.
class Engagement_TurtlesComponent : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_TurtlesComponent, engine::Behaviour)
public:
    /// Seconds from lying on its back to being pushable, and from standing to walking.
    static constexpr float kReadyDelay = 4.0f;
    static constexpr float kWalkAgain = 4.0f;
    /// Seconds from the first frame to the first walk.
    static constexpr float kFirstWalk = 10.0f;

    /// Lying on its back.
    bool IsFlipped = false;
    /// A one-layer mask: the turtle and its children go on that layer.
    int ThisLayer = 0;
    engine::Ref<engine::Animator> ThisAnimator;
    engine::Ref<ScanableObject> ThisScanableObject;
    engine::Ref<engine::NavMeshAgent> ThisAgent;
    /// The part that rolls over.
    engine::Ref<engine::GameObject> FlipObject;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> WalkLocation;
    /// Walks a circle about its parent's pivot at WalkSpeed degrees a second.
    bool WalkingTurtle = false;
    float WalkSpeed = 0.0f;
    bool allowWalk = false;
    engine::AnimationCurve ThisFlipCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::Quaternion oldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion newRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float oldOffset = 0.0f;
    float newOffset = 0.0f;
    float t = 0.0f;
    float duration = 0.5f;
    /// The first renderer among its children: out of view the turtle stops.
    engine::Ref<engine::Renderer> thisRenderer;
    /// Animator and agent are off because the turtle is out of view.
    bool toggle = false;

    static void Reflect(engine::TypeBuilder<Engagement_TurtlesComponent>& t);

    /// The push protocol: Reduze walks to WalkLocation, pushes, and the turtle stands up.
    void GoToLocation(engine::Component* _marker);
    void OnTriggerAbility();
    void OnActivateAbility(ReduzeAbility_Object* _marker);
    /// The flipper threw it.
    void OnFlipOnBack();
    /// Back onto its feet.
    void OnFlipRightWay();
    /// Either way.
    void OnFlip();
    void DelayForReady();
    void WalkDelay();

protected:
    void Start() override;
    void Update() override;

private:
    void Turn(bool onBack);
    engine::Routine Flip();
    void SetMarkerReady(bool ready) const;
};

} // namespace brisal
