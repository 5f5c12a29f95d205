#pragma once
// Editor-authored curves (keys with tangents) and colour gradients, evaluated and read from JSON.

#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Types.h"

namespace engine {

// Scene and asset data, read by the field readers of the core (engine/core/MathFields.cpp reads
// curves and gradients from it).
class DataValue;

/// One key of an AnimationCurve. Tangents are slopes (value per unit of time); an infinite tangent
/// on either side of a segment holds the left key's value over it (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// Value over time through keys: cubic Hermite between neighbouring keys, the first or last value
/// outside them; an empty curve is 0 everywhere.
class AnimationCurve {
public:
    /// An empty curve.
    AnimationCurve() = default;
    /// A curve through `keys` (sorted by time here).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Smooth curve from (t0, v0) to (t1, v1) with flat ends; a single key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// Straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    /// The editor's default curve: ease in and out from (0, 0) to (1, 1).
    static AnimationCurve DefaultEaseInOut();

    /// Value at `time`.
    float Evaluate(float time) const;

    /// Inserts `key` in time order; returns its index, or -1 (nothing added) when a key has that time.
    int AddKey(const Keyframe& key);
    /// AddKey with flat tangents.
    int AddKey(float time, float value);
    /// Removes the key at `index`; false when out of range.
    bool RemoveKey(int index);
    /// Replaces every key (sorted by time here).
    void SetKeys(std::vector<Keyframe> keys);
    /// The keys in time order.
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }

    /// Reads {"keys": [[time, value, inTangent, outTangent], ...]} or keys written as objects
    /// {"time", "value", "inTangent", "outTangent"} (tangents optional, 0 by default). A tangent may be
    /// "Infinity" or "-Infinity". On a wrong shape returns false, sets `error` and leaves `out` alone.
    static bool FromJson(const DataValue& json, AnimationCurve& out, std::string& error);
    /// The array-of-arrays form above; infinite tangents are written as strings.
    nlohmann::json ToJson() const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

/// Colour key of a Gradient; `time` in 0..1.
struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

/// Alpha key of a Gradient; `time` in 0..1.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

/// Colour over 0..1 from separate colour and alpha keys, each blended linearly between keys and held
/// outside them. No colour keys means white, no alpha keys means opaque.
class Gradient {
public:
    /// White and opaque from 0 to 1.
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    /// Colour at `time`, which is clamped to 0..1.
    Color Evaluate(float time) const;
    /// Replaces the keys; times are clamped to 0..1 and sorted.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    /// Reads {"colorKeys": [...], "alphaKeys": [...]} (either may be missing, meaning no keys). A colour
    /// key is {"time": t, "color": c} or [t, r, g, b]; c is [r, g, b], [r, g, b, a] or {"r", "g", "b"[, "a"]}
    /// (only rgb is used). An alpha key is {"time": t, "alpha": a} or [t, a]. On a wrong shape returns
    /// false, sets `error` and leaves `out` alone.
    static bool FromJson(const DataValue& json, Gradient& out, std::string& error);
    /// The object form above with colours as [r, g, b].
    nlohmann::json ToJson() const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

} // namespace engine
