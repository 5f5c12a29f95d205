/*
 * Moves a Transform along a list of timed points by keeping one normalized position and turning it
 * into a world point when needed. Update feeds frame time to Advance, which shifts the position,
 * while SetNormalizedPosition sets it directly; both end in Place, which asks Evaluate for the
 * point and writes it to the target. Evaluate searches by time and so needs sorted points; Start
 * and Play restore that order through CheckOrder.
 */
#include "engine/animation/PathAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/VectorMath.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(PathAnimator)

void PathPoint::Reflect(StructBuilder<PathPoint>& s) {
    ENGINE_STRUCT_FIELD(position);
    ENGINE_STRUCT_FIELD(time);
}

void PathAnimator::Reflect(TypeBuilder<PathAnimator>& t) {
    ENGINE_FIELD(points);
    ENGINE_FIELD(target);
    ENGINE_FIELD(speedFactor);
    ENGINE_FIELD(velocityBias);
    ENGINE_FIELD(loop);
    ENGINE_FIELD(playOnStart);
    ENGINE_FIELD(orientToPath);
    ENGINE_HANDLER(Play);
    ENGINE_HANDLER(Stop);
}

void PathAnimator::CheckOrder() {
    auto earlier = [](const PathPoint& a, const PathPoint& b) { return a.time < b.time; };
    if (std::is_sorted(points.begin(), points.end(), earlier))
        return;
    if (!reportedOrder_) {
        reportedOrder_ = true;
        LogError("field points: the times must not decrease; the points are put in time order");
    }
    // Stable, so points sharing a time keep their given order, which decides where a jump between
    // them starts and lands.
    std::stable_sort(points.begin(), points.end(), earlier);
}

void PathAnimator::Start() {
    CheckOrder();
    if (playOnStart)
        Play();
}

void PathAnimator::Update() {
    if (playing_)
        Advance(Time::deltaTime());
}

void PathAnimator::Play() {
    if (points.empty() && !reportedEmpty_) {
        reportedEmpty_ = true;
        LogError("Play on a path without points");
    }
    CheckOrder();
    playing_ = true;
}

void PathAnimator::Stop() {
    playing_ = false;
}

bool PathAnimator::Timed() const {
    return points.size() >= 2 && points.back().time > points.front().time;
}

// Above 0 for finite times, since Timed demands a later last point; the speed calculations divide
// by it.
float PathAnimator::duration() const {
    return Timed() ? points.back().time - points.front().time : 1.0f;
}

Vector3 PathAnimator::Evaluate(float position) const {
    if (points.empty())
        return Vector3(0, 0, 0);
    if (points.size() == 1)
        return points.front().position;
    float p = std::clamp(position, 0.0f, 1.0f);
    if (!Timed()) {
        float f = p * static_cast<float>(points.size() - 1);
        // With 4 points, p = 0.5 gives f = 1.5: halfway from point 1 to point 2. At p = 1, f is 3
        // and the cap holds i at 2, so i + 1 stays in range.
        size_t i = std::min(static_cast<size_t>(f), points.size() - 2);
        return VectorMath::LerpUnclamped(points[i].position, points[i + 1].position,
                                         f - static_cast<float>(i));
    }
    float t = points.front().time + p * duration();
    // Finds the first point strictly later than t. With times 0, 2 and 6, p = 0.5 gives t = 3, so
    // the segment runs from 2 to 6 and the fraction is 0.25.
    auto after = std::upper_bound(points.begin(), points.end(), t,
                                  [](float v, const PathPoint& pt) { return v < pt.time; });
    if (after == points.begin())
        return points.front().position;
    if (after == points.end())
        return points.back().position;
    const PathPoint& a = *(after - 1);
    const PathPoint& b = *after;
    float span = b.time - a.time;
    return span > 0 ? VectorMath::LerpUnclamped(a.position, b.position, (t - a.time) / span) : b.position;
}

void PathAnimator::SetNormalizedPosition(float position) {
    if (loop) {
        // Wraps 1.25 to 0.25 and -0.25 to 0.75; exactly 1 becomes 0.
        position -= std::floor(position);
    }
    position_ = std::clamp(position, 0.0f, 1.0f);
    Place();
}

void PathAnimator::Advance(float seconds) {
    float rate = speedFactor / duration() + velocityBias;
    float next = position_ + seconds * rate;
    if (loop) {
        position_ = next - std::floor(next);
    } else if (rate > 0 && next >= 1) {
        position_ = 1; // rests exactly on the end, so callers may test for 1
        playing_ = false;
    } else if (rate < 0 && next <= 0) {
        position_ = 0;
        playing_ = false;
    } else {
        position_ = std::clamp(next, 0.0f, 1.0f); // a path held at speed 0 keeps playing
    }
    Place();
}

void PathAnimator::Place() {
    Transform* moved = target ? target.Get() : transform();
    if (!moved || points.empty())
        return;
    Vector3 at = Evaluate(position_);
    moved->SetPosition(at);
    if (!orientToPath || points.size() < 2)
        return;
    // Face the way the object travels: along the path, or back along it when running towards 0.
    constexpr float kLook = 0.001f;
    // Evaluate clamps its input, so at either end one sample falls on the end point itself and the
    // difference still points along the path.
    Vector3 ahead = Evaluate(position_ + kLook) - Evaluate(position_ - kLook);
    if (speedFactor / duration() + velocityBias < 0)
        ahead = -ahead;
    // Coinciding samples give no direction, so the object keeps its present rotation.
    if (VectorMath::Magnitude(ahead) > 1e-6f)
        moved->LookAt(at + ahead);
}

} // namespace engine
