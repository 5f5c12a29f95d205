#pragma once
// One step of the critically damped spring behind Mathf::SmoothDamp and VectorMath::SmoothDamp.
// The scalar and vector forms differ only in how the change is limited and how an overshoot is
// seen, so those two come in as functions.

#include <algorithm>

namespace engine::detail {

/// `clampChange(change, maxChange)` limits the change; `overshoots(originalTarget - current,
/// output - originalTarget)` tells whether the step landed past the target.
template <class T, class ClampChange, class Overshoots>
T SmoothDampStep(const T& current, const T& target, T& velocity, float smoothTime, float maxSpeed,
                 float deltaTime, ClampChange clampChange, Overshoots overshoots) {
    if (!(deltaTime > 0.0f))
        return current;
    // The exponential decay approximated by a cubic, stable for any step.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const T change = clampChange(current - target, maxSpeed * smoothTime);
    const T clampedTarget = current - change;
    const T temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    T output = clampedTarget + (change + temp) * decay;
    // Never step past the real target: land on it and stop.
    if (overshoots(target - current, output - target)) {
        output = target;
        velocity = T(0.0f);
    }
    return output;
}

} // namespace engine::detail
