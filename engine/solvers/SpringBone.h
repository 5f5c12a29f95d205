#pragma once
// Soft secondary motion of a bone chain (ears, tails) as a stand-in: no bone is moved, but the
// simulation clock runs as the real one would, so the switches the game sets are observable. While
// enabled it takes simulation steps at `updateRate` per second (every frame when 0), on scaled time
// or, with useUnscaledTime, on real time.

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class SpringBone : public Component {
    ENGINE_COMPONENT(SpringBone, Component)
public:
    /// Simulation steps per second; 0 steps once every frame.
    int updateRate = 0;
    /// Follows real time, so the bones keep moving while the game is paused.
    bool useUnscaledTime = false;
    /// Kept on whatever the distance to the camera (read by the level-of-detail pass).
    bool alwaysEnabled = false;

    /// Fields updateRate, useUnscaledTime, alwaysEnabled.
    static void Reflect(TypeBuilder<SpringBone>& t);

    /// Simulation steps taken since the component was created.
    int stepCount() const { return steps_; }

protected:
    void Update() override;

private:
    /// Steps a long frame may take at most; a long pause must not stall the frame.
    static constexpr int kMaxStepsPerFrame = 8;
    double owed_ = 0;
    int steps_ = 0;
};

} // namespace engine
