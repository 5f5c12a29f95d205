#pragma once
// Drives a bird flock's landing spots: every few seconds the flock either takes off from its spots
// or is called down onto fresh ones near Reduze, and a spot Reduze walks up to lets its bird go and
// moves away from him.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {
class LandingSpot;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FlockControllerExtended : public engine::Behaviour {
    ENGINE_COMPONENT(FlockControllerExtended, engine::Behaviour)
public:
    /// The flock's landing spots.
    std::vector<engine::Ref<engine::LandingSpot>> LandingSpots;
    /// Seconds since the flock last switched between landing and flying.
    float timer = 0.0f;
    /// Seconds between two switches; drawn anew at each switch.
    float TimerEnd = 10.0f;
    /// The last ground probe.
    engine::RaycastHit hit;
    /// Range of the offsets drawn around Reduze, and the least distance a new spot keeps from him.
    float distance = 10.0f;
    /// Draws made for the last placement.
    float maxTries = 0.0f;

    /// Draws of a point away from Reduze before a placement gives up and the spot stays.
    static constexpr int kMaxDraws = 50;
    /// How near Reduze may come to a spot before its bird flies off.
    static constexpr float kTooNear = 10.0f;

    static void Reflect(engine::TypeBuilder<FlockControllerExtended>& t);

    /// Moves `spot` to open ground near Reduze, at least `distance` from him; it stays where it is
    /// when no such point is drawn, no ground is found or the space above the ground is blocked.
    /// True when it moved.
    bool PlaceSpot(engine::LandingSpot& spot);

protected:
    void Start() override;
    void Update() override;

private:
    void SwitchFlock();
};

} // namespace brisal
