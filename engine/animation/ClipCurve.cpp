#include "engine/animation/ClipCurve.h"

#include "engine/animation/JsonFields.h"

#include <cmath>

namespace engine {

namespace json = animation_json;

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

bool ReadProperty(const std::string& property, ClipCurve& out) {
    static const struct {
        const char* prefix;
        CurveTarget target;
    } kTransform[] = {{"localPosition.", CurveTarget::LocalPosition},
                      {"localEulerAngles.", CurveTarget::LocalEulerAngles},
                      {"localScale.", CurveTarget::LocalScale}};
    for (const auto& t : kTransform) {
        const std::string prefix = t.prefix;
        if (property.size() == prefix.size() + 1 && property.compare(0, prefix.size(), prefix) == 0) {
            const char axis = property.back();
            if (axis < 'x' || axis > 'z')
                return false;
            out.target = t.target;
            out.axis = axis - 'x';
            return true;
        }
    }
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

bool ClipCurve::FromJson(const nlohmann::json& data, const std::string& where, ClipCurve& out, std::string& error) {
    if (!data.is_object()) {
        error = where + ": expected an object {\"property\", \"keys\", ...}, got " + data.dump();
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
    const nlohmann::json& keys = data["keys"];
    if (!keys.is_array() || keys.empty()) {
        error = json::FieldPath(where, "keys") + ": expected [time, value] pairs, at least one";
        return false;
    }
    std::vector<Keyframe> read;
    bool straight = true; // [time, value] pairs: tangents along the lines between the keys
    float previous = -INFINITY;
    for (size_t i = 0; i < keys.size(); ++i) {
        const nlohmann::json& k = keys[i];
        const bool pair = k.is_array() && k.size() == 2;
        const bool full = k.is_array() && k.size() == 4;
        bool numbers = pair || full;
        for (size_t n = 0; numbers && n < k.size(); ++n)
            numbers = k[n].is_number();
        if (!numbers) {
            error = json::FieldPath(where, "keys") + "[" + std::to_string(i) +
                    "]: expected [time, value] or [time, value, inTangent, outTangent], got " + k.dump();
            return false;
        }
        Keyframe key{k[0].get<float>(), k[1].get<float>(), full ? k[2].get<float>() : 0.0f,
                     full ? k[3].get<float>() : 0.0f};
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || !(key.time > previous)) {
            error = json::FieldPath(where, "keys") + "[" + std::to_string(i) +
                    "]: expected finite numbers, each time after the one before";
            return false;
        }
        straight = straight && pair;
        previous = key.time;
        read.push_back(key);
    }
    if (straight) {
        for (size_t i = 0; i + 1 < read.size(); ++i) {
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
