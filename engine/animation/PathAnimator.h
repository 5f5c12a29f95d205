#pragma once
// Moves an object along an authored path. The path is a list of world points, each with the time (in
// seconds from the start) at which the object passes it at speed factor 1; between two points it
// moves in a straight line at even speed. Without timing (every time 0) the points are spread evenly
// over a path of 1 s.
//
// Progress is a normalized position from 0 (first point) to 1 (last point). While playing, each
// frame (in this component's Update, on scaled time) the position moves by
//     frame time × (speedFactor / path duration + velocityBias)
// so speedFactor scales the authored timing and velocityBias adds a signed speed in path lengths per
// second; either may be negative to run towards 0. A looping path wraps round; otherwise playback
// stops exactly at 1 (or exactly at 0 when running backwards) and the object rests on that end.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
template <class S>
class StructBuilder;

/// One point of a path.
struct PathPoint {
    /// World position.
    Vector3 position{0, 0, 0};
    /// Seconds from the start of the path at speed factor 1.
    float time = 0;

    /// Fields position and time.
    static void Reflect(StructBuilder<PathPoint>& s);
};

class PathAnimator : public Component {
    ENGINE_COMPONENT(PathAnimator, Component)
public:
    /// The path, in time order.
    std::vector<PathPoint> points;
    /// The object moved along the path; null moves this component's own object.
    Ref<Transform> target;
    /// Signed multiplier of the authored timing.
    float speedFactor = 1;
    /// Signed speed added along the path, in path lengths per second (positive runs towards 1).
    float velocityBias = 0;
    /// Wraps round at the ends instead of stopping.
    bool loop = false;
    /// Starts playing at the first frame.
    bool playOnStart = false;
    /// Turns the moved object to face along the path.
    bool orientToPath = false;

    /// Fields points, target, speedFactor, velocityBias, loop, playOnStart, orientToPath; handlers Play
    /// and Stop.
    static void Reflect(TypeBuilder<PathAnimator>& t);

    /// Starts (or resumes) moving from the present position.
    void Play();
    /// Holds the object where it is.
    void Stop();
    /// True while moving.
    bool isPlaying() const { return playing_; }

    /// The position along the path, 0..1.
    float normalizedPosition() const { return position_; }
    /// Moves the object to that position at once (clamped to 0..1, wrapped when looping).
    void SetNormalizedPosition(float position);
    /// The same value as velocityBias, under the name some callers use.
    float speedBias() const { return velocityBias; }
    /// Sets velocityBias.
    void SetSpeedBias(float bias) { velocityBias = bias; }

    /// Seconds from the first point to the last at speed factor 1 (1 for an untimed path).
    float duration() const;
    /// The world point at a normalized position; the origin for an empty path.
    Vector3 Evaluate(float position) const;
    /// Moves playback on by `seconds`; Update calls it with the frame's scaled time.
    void Advance(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    bool Timed() const;
    void Place();
    /// Puts points given out of time order in order, with one error.
    void CheckOrder();

    float position_ = 0;
    bool playing_ = false;
    bool reportedEmpty_ = false;
    bool reportedOrder_ = false;
};

} // namespace engine
