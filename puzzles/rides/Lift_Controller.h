#pragma once
// The lift platform between a bottom and a top landing. The use panel rides it to the other
// landing with Reduze on it, 3 units a second at most 10 s, eased; the landing reached is saved
// (1 bottom, 2 top). The super spider's capture forces it down at once.

#include "puzzles/rides/RideSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RotateMe;

class Lift_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Lift_Controller, engine::Behaviour)
public:
    /// Units a second of a ride.
    static constexpr float kRideSpeed = 3.0f;

    /// With nothing saved: at the bottom when true, at the top when false.
    bool StartDown = false;
    /// 1 at or going to the bottom, 2 at or going to the top.
    int LiftState = 0;
    engine::Ref<engine::GameObject> Platform;
    /// The landing marks; each one's first child blocks that landing while the platform is away.
    engine::Ref<engine::GameObject> TopLocation;
    engine::Ref<engine::GameObject> BottomLocation;
    engine::Ref<engine::GameObject> ReduzeLocationPlatform;
    /// Turn only during a ride.
    std::vector<engine::Ref<RotateMe>> Gears;
    std::shared_ptr<engine::AudioClip> Moving;
    std::shared_ptr<engine::AudioClip> Arrived;
    /// Progress of the ride, 0 to 1; above 1 the lift is at rest.
    float timer = 2.0f;
    /// Seconds of a ride, from the landings' distance.
    float duration = 5.0f;
    float maxDuration = 10.0f;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();

    static void Reflect(engine::TypeBuilder<Lift_Controller>& t);

    void OnUse();
    void OnForceLiftDown();

protected:
    void Start() override;
    void Update() override;

private:
    void PlaceAt(int state);
    void SetGears(bool on);
    RideKey key_;
};

} // namespace brisal
