#pragma once
// The curves a clip carries: each one drives one number of an object under the animator (a channel
// of its local position, rotation as Euler angles, or scale, or a float field of one of its
// components) through an AnimationCurve (engine/math/Curve.h).
//
// Data, in a clip's "curves" (AnimationClip.h):
//   {"path": "Platform", "property": "localPosition.y", "keys": [[0, 0], [6.5, 12]], "wrap": "Clamp"}
//   {"path": "", "property": "localEulerAngles.y", "keys": [[0, 0], [4, 360]], "wrap": "Loop"}
//   {"path": "Lamp", "property": "LightFlicker.intensity", "keys": [[0, 1], [1, 3]]}
// - "path" names the moved object from the animator's object by child names joined with "/" ("" or
//   absent: the animator's own object). Whatever an object saves under a key made from its position
//   should not be the moved one: author such curves on a child.
// - "property": "localPosition", "localEulerAngles" or "localScale" with ".x", ".y" or ".z", or
//   "Component.field" for a float field of the first component of that type on the object.
// - "keys" in time order, at least one: [time, value] pairs run in straight lines from key to key;
//   [time, value, inTangent, outTangent] keys take the tangents given.
// - "wrap": what the curve gives past its last key: "Clamp" (the default) holds the last value,
//   "Loop" starts over from the first key. The clip's own loop flag wraps the clip's time first.

#include "engine/math/Curve.h"

#include "engine/core/DataValue.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

/// How a curve reads times past its last key.
enum class CurveWrap { Clamp, Loop };

/// What a curve of a clip drives.
enum class CurveTarget { LocalPosition, LocalEulerAngles, LocalScale, FloatField };

/// A curve and what it drives, as a clip keeps it.
struct ClipCurve {
    /// Child names from the animator's object, joined with "/"; empty for the object itself.
    std::string path;
    CurveTarget target = CurveTarget::LocalPosition;
    /// 0, 1 or 2 for x, y, z of a transform property.
    int axis = 0;
    /// For FloatField: the component type and the field.
    std::string component;
    std::string field;
    AnimationCurve curve;
    CurveWrap wrap = CurveWrap::Clamp;

    /// The curve's value at `time` seconds into the clip, wrapped past its last key by `wrap`.
    float Evaluate(float time) const;

    /// Reads the format above; false with `error` naming the field when malformed.
    static bool FromJson(const DataValue& data, const std::string& where, ClipCurve& out, std::string& error);
};

} // namespace engine
