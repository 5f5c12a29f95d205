#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

using nlohmann::json;

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// A finite number; when `allowInfinite`, also the strings "Infinity" and "-Infinity" (JSON has no infinity).
bool ReadFloat(const json& j, bool allowInfinite, float& out) {
    if (j.is_number()) {
        const float f = static_cast<float>(j.get<double>());
        if (!std::isfinite(f) && !allowInfinite) {
            return false;
        }
        out = f;
        return true;
    }
    if (allowInfinite && j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "Infinity" || s == "+Infinity") {
            out = Mathf::Infinity;
            return true;
        }
        if (s == "-Infinity") {
            out = Mathf::NegativeInfinity;
            return true;
        }
    }
    return false;
}

json WriteFloat(float f) {
    if (std::isinf(f)) {
        return f > 0.0f ? json("Infinity") : json("-Infinity");
    }
    return json(f);
}

// Reads object member `name` into `out`; absent members keep `out` unless `required`.
bool ReadMember(const json& object, const char* name, bool required, bool allowInfinite, float& out,
                std::string& error, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required) {
            error = fmt::format("{}: missing \"{}\"", where, name);
            return false;
        }
        return true;
    }
    if (!ReadFloat(*it, allowInfinite, out)) {
        error = fmt::format("{}: \"{}\" must be a {}number", where, name, allowInfinite ? "" : "finite ");
        return false;
    }
    return true;
}

bool ReadKeyframe(const json& j, std::size_t index, Keyframe& key, std::string& error) {
    const std::string where = fmt::format("curve key {}", index);
    if (j.is_array()) {
        if (j.size() != 4 || !ReadFloat(j[0], false, key.time) || !ReadFloat(j[1], false, key.value) ||
            !ReadFloat(j[2], true, key.inTangent) || !ReadFloat(j[3], true, key.outTangent)) {
            error = where + ": expected [time, value, inTangent, outTangent] with numbers";
            return false;
        }
        return true;
    }
    if (j.is_object()) {
        return ReadMember(j, "time", true, false, key.time, error, where) &&
               ReadMember(j, "value", true, false, key.value, error, where) &&
               ReadMember(j, "inTangent", false, true, key.inTangent, error, where) &&
               ReadMember(j, "outTangent", false, true, key.outTangent, error, where);
    }
    error = where + ": expected an array or an object";
    return false;
}

// Colour as [r, g, b], [r, g, b, a] or {"r", "g", "b"[, "a"]}.
bool ReadColor(const json& j, Color& out, std::string& error, const std::string& where) {
    Color c(0.0f, 0.0f, 0.0f, 1.0f);
    if (j.is_array()) {
        if ((j.size() == 3 || j.size() == 4) && ReadFloat(j[0], false, c.r) && ReadFloat(j[1], false, c.g) &&
            ReadFloat(j[2], false, c.b) && (j.size() == 3 || ReadFloat(j[3], false, c.a))) {
            out = c;
            return true;
        }
        error = where + ": \"color\" must be [r, g, b] or [r, g, b, a] with numbers";
        return false;
    }
    if (j.is_object()) {
        if (ReadMember(j, "r", true, false, c.r, error, where) &&
            ReadMember(j, "g", true, false, c.g, error, where) &&
            ReadMember(j, "b", true, false, c.b, error, where) &&
            ReadMember(j, "a", false, false, c.a, error, where)) {
            out = c;
            return true;
        }
        return false;
    }
    error = where + ": \"color\" must be an array or an object";
    return false;
}

bool ReadColorKey(const json& j, std::size_t index, GradientColorKey& key, std::string& error) {
    const std::string where = fmt::format("gradient color key {}", index);
    if (j.is_array()) {
        if (j.size() == 4 && ReadFloat(j[0], false, key.time) && ReadFloat(j[1], false, key.color.r) &&
            ReadFloat(j[2], false, key.color.g) && ReadFloat(j[3], false, key.color.b)) {
            key.color.a = 1.0f;
            return true;
        }
        error = where + ": expected [time, r, g, b] with numbers";
        return false;
    }
    if (j.is_object()) {
        if (!ReadMember(j, "time", true, false, key.time, error, where)) {
            return false;
        }
        const auto it = j.find("color");
        if (it == j.end()) {
            error = where + ": missing \"color\"";
            return false;
        }
        return ReadColor(*it, key.color, error, where);
    }
    error = where + ": expected an array or an object";
    return false;
}

bool ReadAlphaKey(const json& j, std::size_t index, GradientAlphaKey& key, std::string& error) {
    const std::string where = fmt::format("gradient alpha key {}", index);
    if (j.is_array()) {
        if (j.size() == 2 && ReadFloat(j[0], false, key.time) && ReadFloat(j[1], false, key.alpha)) {
            return true;
        }
        error = where + ": expected [time, alpha] with numbers";
        return false;
    }
    if (j.is_object()) {
        return ReadMember(j, "time", true, false, key.time, error, where) &&
               ReadMember(j, "alpha", true, false, key.alpha, error, where);
    }
    error = where + ": expected an array or an object";
    return false;
}

// Reads the array member `name` (absent: no keys) with `readKey` for each element.
template <class Key, class ReadKey>
bool ReadKeyList(const json& object, const char* name, std::vector<Key>& out, std::string& error,
                 ReadKey readKey) {
    const auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_array()) {
        error = fmt::format("gradient: \"{}\" must be an array", name);
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        Key key;
        if (!readKey((*it)[i], i, key, error)) {
            return false;
        }
        out.push_back(key);
    }
    return true;
}

// Linear blend of a key field over sorted keys, held outside them.
template <class Key, class Get>
auto BlendKeys(const std::vector<Key>& keys, float time, Get get) {
    if (time <= keys.front().time) {
        return get(keys.front());
    }
    if (time >= keys.back().time) {
        return get(keys.back());
    }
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
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0}});
    }
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0}});
    }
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
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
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
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys_ = std::move(keys);
}

bool AnimationCurve::FromJson(const json& j, AnimationCurve& out, std::string& error) {
    try {
        if (!j.is_object()) {
            error = "curve: expected an object with \"keys\"";
            return false;
        }
        const auto it = j.find("keys");
        if (it == j.end() || !it->is_array()) {
            error = "curve: \"keys\" must be an array";
            return false;
        }
        std::vector<Keyframe> keys;
        keys.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            Keyframe key;
            if (!ReadKeyframe((*it)[i], i, key, error)) {
                return false;
            }
            keys.push_back(key);
        }
        out.SetKeys(std::move(keys));
        return true;
    } catch (const std::exception& e) {
        error = std::string("curve: ") + e.what();
        return false;
    }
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
        result = BlendKeys(colorKeys_, time, [](const GradientColorKey& k) { return k.color; });
    }
    result.a = alphaKeys_.empty()
                   ? 1.0f
                   : BlendKeys(alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; });
    return result;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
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

bool Gradient::FromJson(const json& j, Gradient& out, std::string& error) {
    try {
        if (!j.is_object()) {
            error = "gradient: expected an object with \"colorKeys\" and \"alphaKeys\"";
            return false;
        }
        std::vector<GradientColorKey> colorKeys;
        std::vector<GradientAlphaKey> alphaKeys;
        if (!ReadKeyList(j, "colorKeys", colorKeys, error, ReadColorKey) ||
            !ReadKeyList(j, "alphaKeys", alphaKeys, error, ReadAlphaKey)) {
            return false;
        }
        out.SetKeys(std::move(colorKeys), std::move(alphaKeys));
        return true;
    } catch (const std::exception& e) {
        error = std::string("gradient: ") + e.what();
        return false;
    }
}

json Gradient::ToJson() const {
    json colorKeys = json::array();
    for (const auto& key : colorKeys_) {
        colorKeys.push_back({{"time", key.time}, {"color", {key.color.r, key.color.g, key.color.b}}});
    }
    json alphaKeys = json::array();
    for (const auto& key : alphaKeys_) {
        alphaKeys.push_back({{"time", key.time}, {"alpha", key.alpha}});
    }
    return json{{"colorKeys", std::move(colorKeys)}, {"alphaKeys", std::move(alphaKeys)}};
}

} // namespace engine
