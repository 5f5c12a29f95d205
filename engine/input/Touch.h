#pragma once
// One finger on the touch screen, as the input layer reports it for the current frame.

#include "engine/core/Enum.h"
#include "engine/math/Types.h"

namespace engine {

/// Where a finger is in its press: it begins, moves or rests, then ends or is cancelled.
ENGINE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
    /// Stays the same for one finger from Began to Ended.
    int fingerId = 0;
    /// Pixels, origin bottom-left.
    Vector2 position{0, 0};
    /// Movement since the previous frame in pixels.
    Vector2 deltaPosition{0, 0};
    /// Seconds since the previous change of this touch.
    float deltaTime = 0.0f;
    /// Number of quick taps in a row (1 for a single press); a press continues the count when it
    /// lands within 0.3 s and 50 px of the last tap's release.
    int tapCount = 1;
    /// Where the finger is in its press.
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
