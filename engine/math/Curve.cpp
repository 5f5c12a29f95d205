/*
 * Evaluates keyed curves and colour gradients and writes them as JSON. Both classes keep their
 * keys sorted by time, because evaluation finds the surrounding pair by binary search; the
 * constructors that take keys go through SetKeys, which does the sorting, and AddKey inserts in
 * place. Curves blend with cubic Hermite segments, while gradients use BlendKeys once for colour
 * and once for alpha.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

using nlohmann::json;

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// JSON has no literal for infinity, so step tangents are written as strings to survive a round
// trip.
json WriteFloat(float f) {
    if (std::isinf(f)) {
        return f > 0.0f ? json("Infinity") : json("-Infinity");
    }
    return json(f);
}

// Linear blend of a key field over sorted keys, held outside them.
template <class Key, class Get>
auto BlendKeys(const std::vector<Key>& keys, float time, Get get) {
    // Reads the front key unchecked, so callers must rule out an empty list first, as
    // Gradient::Evaluate does.
    if (time <= keys.front().time) {
        return get(keys.front());
    }
    if (time >= keys.back().time) {
        return get(keys.back());
    }
    // The returns above leave time strictly between the first and last key, so the search finds a
    // later key that has a neighbour before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    const float t = span > 0.0f ? (time - k0.time) / span : 0.0f;
    return get(k0) + (get(k1) - get(k0)) * t;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero when the segment is evaluated, so one key stands for both
    // and v1 is dropped.
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0}});
    }
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0}});
    }
    // With both tangents equal to the chord's slope the Hermite cubic reduces to a straight line:
    // (0, 0) to (2, 4) gives slope 2, and time 1 gives 2.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return Linear(t0, value, t1, value);
}

AnimationCurve AnimationCurve::DefaultEaseInOut() {
    return EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // NaN has to be caught here: it fails both range comparisons and would reach the key search.
    if (keys_.size() == 1 || std::isnan(time) || time <= first.time) {
        return first.value;
    }
    if (time >= last.time) {
        return last.value;
    }
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // Tested before the blend, where an infinite tangent times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value;
    }
    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span rescales them to the 0..1 segment. With flat
    // ends from (0, 0) to (1, 1), time 0.25 leaves only h01 = 0.1875 - 0.03125 = 0.15625.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    // Only an exactly equal time counts as a duplicate.
    if (at != keys_.end() && at->time == key.time) {
        return -1;
    }
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value});
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) {
        return false;
    }
    keys_.erase(keys_.begin() + index);
    return true;
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Unlike AddKey, this keeps keys that share a time. The stable sort leaves them in the given
    // order, so between other keys the curve arrives at the first and leaves from the last, a
    // jump.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys_ = std::move(keys);
}

json AnimationCurve::ToJson() const {
    json keys = json::array();
    for (const Keyframe& key : keys_) {
        keys.push_back(
            json::array({key.time, key.value, WriteFloat(key.inTangent), WriteFloat(key.outTangent)}));
    }
    return json{{"keys", std::move(keys)}};
}

Gradient::Gradient() : Gradient({{Color::White, 0.0f}, {Color::White, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}}) {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Color Gradient::Evaluate(float time) const {
    time = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
    Color result = Color::White;
    if (!colorKeys_.empty()) {
        // This sets the alpha of the colour key too; the alpha keys, or 1 without them, replace it
        // below.
        result = BlendKeys(colorKeys_, time, [](const GradientColorKey& k) { return k.color; });
    }
    result.a = alphaKeys_.empty()
                   ? 1.0f
                   : BlendKeys(alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; });
    return result;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Clamping comes before sorting so that keys pushed onto the same end, such as 1.5 and 1.2,
    // count as equal and keep their given order.
    for (auto& key : colorKeys) {
        key.time = Mathf::Clamp01(key.time);
    }
    for (auto& key : alphaKeys) {
        key.time = Mathf::Clamp01(key.time);
    }
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

json Gradient::ToJson() const {
    json colorKeys = json::array();
    for (const auto& key : colorKeys_) {
        // Only rgb is written, since a colour key's own alpha has no effect on Evaluate.
        colorKeys.push_back({{"time", key.time}, {"color", {key.color.r, key.color.g, key.color.b}}});
    }
    json alphaKeys = json::array();
    for (const auto& key : alphaKeys_) {
        alphaKeys.push_back({{"time", key.time}, {"alpha", key.alpha}});
    }
    return json{{"colorKeys", std::move(colorKeys)}, {"alphaKeys", std::move(alphaKeys)}};
}

} // namespace engine
