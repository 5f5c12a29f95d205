#include "engine/solvers/SpringBone.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(SpringBone)

void SpringBone::Reflect(TypeBuilder<SpringBone>& t) {
    ENGINE_FIELD(updateRate);
    ENGINE_FIELD(useUnscaledTime);
    ENGINE_FIELD(alwaysEnabled);
}

void SpringBone::Update() {
    double dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (updateRate <= 0) {
        if (dt > 0)
            ++steps_;
        return;
    }
    double period = 1.0 / updateRate;
    owed_ += dt;
    int steps = 0;
    // A hair of slack: frame steps summed in double land just short of the period.
    while (owed_ + 1e-9 >= period && steps < kMaxStepsPerFrame) {
        owed_ -= period;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame)
        owed_ = std::min(owed_, period); // drop the backlog
    steps_ += steps;
}

} // namespace engine
