#pragma once
// Followers: a child that drifts about its parent from one random spot to the next (and retreats
// to the parent when something of a given layer comes close), dust that stays with the camera,
// and the marker of a prop that follows by its parent's wiggle.

#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Drifts about its parent: eases from where it is to a random spot of a small box in front of it
/// over 2 to 5 s, then picks the next. Holds still while Rovuza is in a machine; retreats to the
/// parent when a collider of IgnoreReduzeMask comes within 1 unit; in the Jungle stays at the
/// parent until Reduze has been saved.
class FollowObjectComponent : public engine::Behaviour {
    ENGINE_COMPONENT(FollowObjectComponent, engine::Behaviour)
public:
    /// Layers whose nearness sends the object back to its parent.
    int IgnoreReduzeMask = 0;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    /// Share of the current drift, 0 to 1.
    float t = 0.0f;
    /// Seconds of the current drift.
    float duration = 0.0f;
    /// The drift's end and start, in the parent's space.
    engine::Vector3 newPosition{0.0f, 0.0f, 0.0f};
    engine::Vector3 oldPosition{0.0f, 0.0f, 0.0f};
    /// Seconds since the last nearness check (every 0.25 s).
    float skipTime = 0.0f;
    /// Retreating to the parent after a nearness check found something.
    bool fixedIt = false;

    static void Reflect(engine::TypeBuilder<FollowObjectComponent>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void ChooseNewPosition();
};

/// Dust that goes wherever the main camera goes.
class DustBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(DustBehaviour, engine::Behaviour)
protected:
    void Update() override;
};

/// Marks a prop that moves only with its parent's wiggle; it does nothing itself.
class FollowWiggleBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(FollowWiggleBehaviour, engine::Behaviour)
};

} // namespace brisal
