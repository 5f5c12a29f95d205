/*
 * The spot does not store whether it is taken; it asks the flock, which owns the seats. CallBird
 * starts a routine that waits out the delay and then keeps trying Land until a bird is seated.
 */
#include "engine/solvers/LandingSpot.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/solvers/FlockController.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(LandingSpot)

void LandingSpot::Reflect(TypeBuilder<LandingSpot>& t) {
    ENGINE_FIELD(controller);
    ENGINE_HANDLER(Release);
}

void LandingSpot::Awake() {
    if (!controller)
        controller = GetComponentInParent<FlockController>();
    if (!controller)
        LogError("field controller: no flock set and none among the object's parents; no bird will "
                 "land here");
}

FlockController* LandingSpot::Flock() const {
    return controller.Get();
}

bool LandingSpot::occupied() const {
    FlockController* flock = Flock();
    return flock && flock->BirdOn(this) >= 0;
}

// The waiting call is stopped first; left running, it could seat another bird after this one has
// flown.
void LandingSpot::Release() {
    if (call_.IsRunning())
        StopCoroutine(call_);
    if (FlockController* flock = Flock())
        flock->TakeOff(this);
}

Coroutine LandingSpot::CallBird(float minDelay, float maxDelay) {
    if (call_.IsRunning())
        StopCoroutine(call_);
    // A negative pick becomes 0, which skips the timed wait.
    float delay = std::max(0.0f, Random::Global().Range(minDelay, maxDelay));
    call_ = StartCoroutine(WaitAndLand(delay));
    return call_;
}

Routine LandingSpot::WaitAndLand(float delay) {
    if (delay > 0)
        co_await WaitForSeconds(delay);
    // All birds may be sitting elsewhere: wait for the first to fly.
    co_await WaitUntil([this] {
        // The condition itself seats the bird when Land succeeds. occupied() is asked first
        // because Land returns false for a taken spot, which would keep the routine waiting
        // although a bird sits here. Losing the flock also ends the wait.
        FlockController* flock = Flock();
        return !flock || occupied() || flock->Land(this);
    });
}

} // namespace engine
