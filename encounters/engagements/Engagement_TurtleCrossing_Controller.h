#pragma once
// The turtle crossing on the Beach: turtles swim to and fro across their start points. Reduze's
// ability startles every turtle within reach onto its back; one flipped close to its start point
// drifts onto that point and its navigation blocker goes off, so Reduze can cross over it. Each
// flips back onto its belly once Reduze has moved away. Nothing is saved.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class Animator;
class NavMeshObstacle;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;
class Engagement_TurtleCrossing_Component;

class Engagement_TurtleCrossing_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_TurtleCrossing_Controller, engine::Behaviour)
public:
    std::vector<engine::Ref<Engagement_TurtleCrossing_Component>> Turtles;

    static void Reflect(engine::TypeBuilder<Engagement_TurtleCrossing_Controller>& t);

    /// Reduze's ability: every turtle is startled.
    void OnActivateAbility(ReduzeAbility_Object* _marker);

protected:
    void Start() override;
};

class Engagement_TurtleCrossing_Component : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_TurtleCrossing_Component, engine::Behaviour)
public:
    /// Reduze farther than this is not heard.
    static constexpr float kStartleRange = 25.0f;
    /// A turtle flipped this close to its start point drifts onto it.
    static constexpr float kDriftRange = 8.0f;
    /// It stays on its back while Reduze is this close, tested every kRecheck seconds.
    static constexpr float kStayRange = 8.5f;
    static constexpr float kRecheck = 2.0f;

    engine::Ref<engine::GameObject> FlipObject;
    engine::Ref<engine::Animator> ThisAnimator;
    engine::Ref<engine::NavMeshObstacle> ThisObstacle;
    bool IsFlipped = false;
    engine::AnimationCurve ThisFlipCurve = engine::AnimationCurve::DefaultEaseInOut();
    /// How far it swims from its start point before turning, and how fast (drawn at the first frame).
    float maxDistance = 0.0f;
    float speed = 0.0f;
    engine::Vector3 startinglocation{0.0f};
    /// Flipped close enough to drift onto its start point.
    bool isProperlyFlipped = false;
    engine::Quaternion oldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion newRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion oldRotation2{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion newRotation2{1.0f, 0.0f, 0.0f, 0.0f};
    float t = 0.0f;
    float t2 = 0.0f;
    float duration = 0.5f;
    /// Turning about at the end of its stretch.
    bool exclude = false;

    static void Reflect(engine::TypeBuilder<Engagement_TurtleCrossing_Component>& t);

    /// Onto its back, unless flipped, turning or out of Reduze's reach.
    void OnStartle();
    /// Rolls over, either way.
    void OnFlip();
    /// Back onto its belly once Reduze is away; asks again later while he is near.
    void UnStartle();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Flip();
    /// Reduze's root anchor's distance; a large value when there is none.
    float ReduzeDistance() const;

    /// Its own draws, so that a crossing does not shift other creatures' draws.
    engine::Random random_;
};

} // namespace brisal
