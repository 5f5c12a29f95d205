/*
 * Turns a clip's JSON curve entry into a ClipCurve and samples it at a clip time. FromJson checks
 * the fields in turn, lets ReadProperty work out what the curve drives, then reads the keys into a
 * strictly time-ordered list and derives tangents when none were given. The first problem stops
 * the work and leaves one message in the error. Evaluate relies on that key order when it wraps
 * time.
 */
#include "engine/animation/ClipCurve.h"

#include "engine/animation/JsonFields.h"

#include <cmath>

namespace engine {

namespace json = animation_json;

// Looping wraps only times past the last key. With keys from 1 to 5, time 11 becomes 1 + fmod(10,
// 4) = 3, while time 5 itself still gives the last key's value. A single key has no span to wrap
// over.
float ClipCurve::Evaluate(float time) const {
    const auto& keys = curve.Keys();
    if (wrap == CurveWrap::Loop && keys.size() > 1) {
        const float first = keys.front().time;
        const float last = keys.back().time;
        if (last > first && time > last)
            time = first + std::fmod(time - first, last - first);
    }
    return curve.Evaluate(time);
}

namespace {

// Transform channels are tried before the general Component.field form, which would otherwise
// accept "localScale.x" as a component's field.
bool ReadProperty(const std::string& property, ClipCurve& out) {
    static const struct {
        const char* prefix;
        CurveTarget target;
    } kTransform[] = {{"localPosition.", CurveTarget::LocalPosition},
                      {"localEulerAngles.", CurveTarget::LocalEulerAngles},
                      {"localScale.", CurveTarget::LocalScale}};
    for (const auto& t : kTransform) {
        const std::string prefix = t.prefix;
        // The length test leaves room for exactly one character after the dot, the axis letter.
        if (property.size() == prefix.size() + 1 && property.compare(0, prefix.size(), prefix) == 0) {
            const char axis = property.back();
            if (axis < 'x' || axis > 'z')
                return false;
            out.target = t.target;
            out.axis = axis - 'x';
            return true;
        }
    }
    // Needs one dot with text on both sides: "LightFlicker.intensity" passes, ".intensity" and
    // "A.b.c" do not.
    const size_t dot = property.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= property.size() ||
        property.find('.', dot + 1) != std::string::npos)
        return false;
    out.target = CurveTarget::FloatField;
    out.component = property.substr(0, dot);
    out.field = property.substr(dot + 1);
    return true;
}

} // namespace

// The target is written to `out` before the keys are checked, so a false result can leave `out`
// partly filled.
bool ClipCurve::FromJson(const DataValue& data, const std::string& where, ClipCurve& out, std::string& error) {
    if (!data.IsObject()) {
        error = where + ": expected an object {\"property\", \"keys\", ...}, got " + json::Dump(data);
        return false;
    }
    std::string property;
    std::string wrap = "Clamp";
    if (!json::Required(data, "property", where, error) || !json::Required(data, "keys", where, error) ||
        !json::String(data, "path", out.path, where, error) ||
        !json::String(data, "property", property, where, error) || !json::String(data, "wrap", wrap, where, error))
        return false;
    if (!ReadProperty(property, out)) {
        error = json::FieldPath(where, "property") + ": expected localPosition, localEulerAngles or localScale with "
                                                       ".x, .y or .z, or Component.field, got \"" + property + "\"";
        return false;
    }
    if (wrap != "Clamp" && wrap != "Loop") {
        error = json::FieldPath(where, "wrap") + ": expected \"Clamp\" or \"Loop\", got \"" + wrap + "\"";
        return false;
    }
    DataValue keys;
    data.Find("keys", keys);
    if (!keys.IsArray() || keys.size() == 0) {
        error = json::FieldPath(where, "keys") + ": expected [time, value] pairs, at least one";
        return false;
    }
    std::vector<Keyframe> read;
    bool straight = true; // [time, value] pairs: tangents along the lines between the keys
    // Lets the first key have any finite time, negative ones included.
    float previous = -INFINITY;
    size_t index = 0;
    bool ok = true;
    read.reserve(keys.size());
    keys.ForEachItem([&](const DataValue& k) {
        // The callback cannot end the walk, so later keys are skipped to keep the error about the
        // first bad one.
        if (!ok)
            return;
        // Up to four numbers of a key, read in one walk of its array.
        DataValue parts[4];
        size_t count = 0;
        bool numbers = k.IsArray();
        if (numbers)
            k.ForEachItem([&](const DataValue& n) {
                // Counting goes on past four while storing stops, so a key of five numbers is
                // refused without overrunning `parts`.
                if (count < 4)
                    parts[count] = n;
                numbers = numbers && json::IsNumber(n);
                ++count;
            });
        const bool pair = count == 2;
        const bool full = count == 4;
        if (!numbers || !(pair || full)) {
            error = json::FieldPath(where, "keys") + "[" + std::to_string(index) +
                    "]: expected [time, value] or [time, value, inTangent, outTangent], got " + json::Dump(k);
            ok = false;
            return;
        }
        Keyframe key{json::AsFloat(parts[0]), json::AsFloat(parts[1]), full ? json::AsFloat(parts[2]) : 0.0f,
                     full ? json::AsFloat(parts[3]) : 0.0f};
        // Strictly rising times also keep the slope division below from dividing by zero.
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || !(key.time > previous)) {
            error = json::FieldPath(where, "keys") + "[" + std::to_string(index) +
                    "]: expected finite numbers, each time after the one before";
            ok = false;
            return;
        }
        straight = straight && pair;
        previous = key.time;
        read.push_back(key);
        ++index;
    });
    if (!ok)
        return false;
    // One four-number key turns this off for the whole curve; pairs mixed in with it keep zero
    // tangents.
    if (straight) {
        for (size_t i = 0; i + 1 < read.size(); ++i) {
            // Keys [0, 1] and [1, 3] give slope 2, stored as the first's outgoing and the second's
            // incoming tangent. The curve's outermost two tangents stay 0.
            const float slope = (read[i + 1].value - read[i].value) / (read[i + 1].time - read[i].time);
            read[i].outTangent = slope;
            read[i + 1].inTangent = slope;
        }
    }
    out.curve = AnimationCurve(std::move(read));
    out.wrap = wrap == "Loop" ? CurveWrap::Loop : CurveWrap::Clamp;
    return true;
}

} // namespace engine
