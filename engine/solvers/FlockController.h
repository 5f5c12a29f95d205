#pragma once
// A bird flock as a stand-in: the flock keeps its birds as records (flying or sitting on a landing
// spot), and landing spots know whether a bird sits on them, can send it away, and can call a bird
// of their flock to land after a random delay. No flight is simulated; only the state is kept.

#include "engine/core/Component.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class LandingSpot;

class FlockController : public Component {
    ENGINE_COMPONENT(FlockController, Component)
public:
    /// Number of birds in the flock.
    int childAmount = 10;

    /// Field childAmount.
    static void Reflect(TypeBuilder<FlockController>& t);

    /// Number of birds in the flock (childAmount, never below 0).
    int BirdCount() const;
    /// Birds not sitting on any spot.
    int FlyingCount() const;
    /// Birds sitting on a spot.
    int LandedCount() const { return BirdCount() - FlyingCount(); }
    /// Seats a flying bird on `spot`; false when every bird sits already (or `spot` is null or taken).
    bool Land(LandingSpot* spot);
    /// Lets the bird on `spot` fly off; false when none sits there.
    bool TakeOff(const LandingSpot* spot);
    /// The bird (0 .. BirdCount() - 1) sitting on `spot`, or -1.
    int BirdOn(const LandingSpot* spot) const;

private:
    void Fit();
    std::vector<Ref<LandingSpot>> seats_; // per bird: the spot it sits on, or null while flying
};

} // namespace engine
