#pragma once
// A place where a bird of a flock (FlockController) can sit.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

template <class T>
class TypeBuilder;
class FlockController;

class LandingSpot : public Behaviour {
    ENGINE_COMPONENT(LandingSpot, Behaviour)
public:
    /// The flock whose birds land here; null: the first flock on this object or its parents.
    Ref<FlockController> controller;

    /// Field controller; handler Release.
    static void Reflect(TypeBuilder<LandingSpot>& t);

    /// True while a bird sits here.
    bool occupied() const;
    /// True while a call for a bird waits.
    bool calling() const { return call_.IsRunning(); }
    /// Sends the sitting bird away and drops a waiting call; nothing when the spot is free.
    void Release();
    /// Calls a bird: after a random delay from `minDelay` to `maxDelay` seconds of scaled time (both
    /// included), a flying bird of the flock lands here, or the first to fly again if all sit. Runs as a
    /// routine of this spot (a new call replaces a waiting one); the handle ends once a bird sits here.
    Coroutine CallBird(float minDelay, float maxDelay);
    /// The flock in use, or null.
    FlockController* Flock() const;

protected:
    void Awake() override;

private:
    Routine WaitAndLand(float delay);
    Coroutine call_;
};

} // namespace engine
