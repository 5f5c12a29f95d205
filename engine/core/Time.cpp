/*
 * Readers use this thread's clock pointer, while the setters write through the current Engine; a
 * fixed step switches some readers to the fixed clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace engine {

void Time::NoClock() {
    throw std::logic_error("no engine is running");
}

float Time::unscaledDeltaTime() {
    const TimeState& c = Clock();
    // Inside a fixed step this equals deltaTime(), whatever the time scale.
    return static_cast<float>(c.inFixedStep ? c.fixedStep : c.unscaledDeltaTime);
}
float Time::smoothDeltaTime() {
    return static_cast<float>(Clock().smoothDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Clock().fixedStep);
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative or NaN leaves the old step in place.
    if (seconds > 0)
        Engine::Current().Clock().fixedStep = seconds;
}
float Time::time() {
    // Past 65536 seconds neighbouring floats lie 1/128 s apart; timeAsDouble() keeps finer
    // differences.
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    const TimeState& c = Clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Clock().realTime);
}
double Time::realtimeSinceStartupAsDouble() {
    return Clock().realTime;
}
float Time::timeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales are stored as 0; there is no upper limit.
    Engine::Current().Clock().timeScale = scale < 0 ? 0 : scale;
}
bool Time::inFixedTimeStep() {
    return Clock().inFixedStep;
}

} // namespace engine
