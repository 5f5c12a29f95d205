// Scene-data fields of the math types that scenes can hold. They live here, beside the field codecs,
// so that engine/math needs nothing of the core: the bounds' field list, and the curves' and
// gradients' readers, which read the data where it was read (DataValue) instead of a JSON value
// built for them.

#include "engine/core/DataValue.h"
#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/math/Curve.h"
#include "engine/math/Mathf.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {

// Reads curve and gradient keys out of parsed scene data, reporting a failure as false plus a
// message in `error`. Each FromJson collects its keys in local vectors through ReadKeys, which
// hands every item to a reader for that key type; those readers check single numbers with
// ReadFloat and ReadMember. SetKeys is called only once all keys have been read, so a failed read
// leaves the target curve or gradient as it was.
void Bounds::Reflect(StructBuilder<Bounds>& s) {
    ENGINE_STRUCT_FIELD(center);
    ENGINE_STRUCT_FIELD(extents);
}

namespace {

using detail::JsonType;

/// The first `max` items of an array into `out`, in one walk; the count of all its items.
std::size_t Items(const DataValue& array, DataValue* out, std::size_t max) {
    std::size_t count = 0;
    array.ForEachItem([&](const DataValue& item) {
        // Items past `max` are counted but not stored, so a caller with room for four can still
        // see that an array has five and refuse it.
        if (count < max)
            out[count] = item;
        ++count;
    });
    return count;
}

// A finite number; when `allowInfinite`, also the strings "Infinity" and "-Infinity" (JSON has no infinity).
bool ReadFloat(const DataValue& j, bool allowInfinite, float& out) {
    const JsonType type = j.type();
    if (type == JsonType::Int || type == JsonType::Unsigned || type == JsonType::Float) {
        // The finite check runs on the narrowed float: a double such as 1e39 is finite but too
        // large for a float, becomes infinite here and is refused unless infinity is allowed.
        const float f = static_cast<float>(j.AsNumber());
        if (!std::isfinite(f) && !allowInfinite)
            return false;
        out = f;
        return true;
    }
    if (allowInfinite && type == JsonType::String) {
        const std::string_view s = j.AsString();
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

// Reads object member `name` into `out`; absent members keep `out` unless `required`.
bool ReadMember(const DataValue& object, const char* name, bool required, bool allowInfinite, float& out,
                std::string& error, const std::string& where) {
    DataValue member;
    // An absent optional member counts as success and leaves `out` alone, so the caller must have
    // put the default there beforehand.
    if (!object.Find(name, member)) {
        if (required) {
            error = fmt::format("{}: missing \"{}\"", where, name);
            return false;
        }
        return true;
    }
    if (!ReadFloat(member, allowInfinite, out)) {
        error = fmt::format("{}: \"{}\" must be a {}number", where, name, allowInfinite ? "" : "finite ");
        return false;
    }
    return true;
}

// Reads a key as a four-item array or as an object. Time and value must be finite in both forms,
// while the tangents may be infinite. `key` may be partly written on failure, so the caller must
// drop it then.
bool ReadKeyframe(const DataValue& j, std::size_t index, Keyframe& key, std::string& error) {
    const std::string where = fmt::format("curve key {}", index);
    const JsonType type = j.type();
    if (type == JsonType::Array) {
        DataValue v[4];
        // The count is tested first, so the elements of `v` are read only when the array filled
        // all four of them.
        if (Items(j, v, 4) != 4 || !ReadFloat(v[0], false, key.time) || !ReadFloat(v[1], false, key.value) ||
            !ReadFloat(v[2], true, key.inTangent) || !ReadFloat(v[3], true, key.outTangent)) {
            error = where + ": expected [time, value, inTangent, outTangent] with numbers";
            return false;
        }
        return true;
    }
    if (type == JsonType::Object) {
        // The chain stops at the first failure, so `error` names the first bad member. Tangents
        // left out keep the values a new Keyframe starts with.
        return ReadMember(j, "time", true, false, key.time, error, where) &&
               ReadMember(j, "value", true, false, key.value, error, where) &&
               ReadMember(j, "inTangent", false, true, key.inTangent, error, where) &&
               ReadMember(j, "outTangent", false, true, key.outTangent, error, where);
    }
    error = where + ": expected an array or an object";
    return false;
}

// Colour as [r, g, b], [r, g, b, a] or {"r", "g", "b"[, "a"]}.
bool ReadColor(const DataValue& j, Color& out, std::string& error, const std::string& where) {
    // Reading into a local colour keeps `out` unchanged on failure, and its alpha of 1 stands when
    // the data gives none.
    Color c(0.0f, 0.0f, 0.0f, 1.0f);
    const JsonType type = j.type();
    if (type == JsonType::Array) {
        DataValue v[4];
        const std::size_t n = Items(j, v, 4);
        // With three items `n == 3` ends the test before `v[3]`, which Items never filled.
        if ((n == 3 || n == 4) && ReadFloat(v[0], false, c.r) && ReadFloat(v[1], false, c.g) &&
            ReadFloat(v[2], false, c.b) && (n == 3 || ReadFloat(v[3], false, c.a))) {
            out = c;
            return true;
        }
        error = where + ": \"color\" must be [r, g, b] or [r, g, b, a] with numbers";
        return false;
    }
    if (type == JsonType::Object) {
        if (ReadMember(j, "r", true, false, c.r, error, where) && ReadMember(j, "g", true, false, c.g, error, where) &&
            ReadMember(j, "b", true, false, c.b, error, where) && ReadMember(j, "a", false, false, c.a, error, where)) {
            out = c;
            return true;
        }
        return false;
    }
    error = where + ": \"color\" must be an array or an object";
    return false;
}

// The array form is flat and has no alpha: [0.5, 1, 0, 0] is opaque red at time 0.5. The object
// form nests the colour under "color", where ReadColor also accepts an alpha.
bool ReadColorKey(const DataValue& j, std::size_t index, GradientColorKey& key, std::string& error) {
    const std::string where = fmt::format("gradient color key {}", index);
    const JsonType type = j.type();
    if (type == JsonType::Array) {
        DataValue v[4];
        if (Items(j, v, 4) == 4 && ReadFloat(v[0], false, key.time) && ReadFloat(v[1], false, key.color.r) &&
            ReadFloat(v[2], false, key.color.g) && ReadFloat(v[3], false, key.color.b)) {
            key.color.a = 1.0f;
            return true;
        }
        error = where + ": expected [time, r, g, b] with numbers";
        return false;
    }
    if (type == JsonType::Object) {
        if (!ReadMember(j, "time", true, false, key.time, error, where))
            return false;
        DataValue color;
        if (!j.Find("color", color)) {
            error = where + ": missing \"color\"";
            return false;
        }
        return ReadColor(color, key.color, error, where);
    }
    error = where + ": expected an array or an object";
    return false;
}

// Time and alpha are both required in either form, and an array must have exactly two items.
bool ReadAlphaKey(const DataValue& j, std::size_t index, GradientAlphaKey& key, std::string& error) {
    const std::string where = fmt::format("gradient alpha key {}", index);
    const JsonType type = j.type();
    if (type == JsonType::Array) {
        DataValue v[2];
        if (Items(j, v, 2) == 2 && ReadFloat(v[0], false, key.time) && ReadFloat(v[1], false, key.alpha))
            return true;
        error = where + ": expected [time, alpha] with numbers";
        return false;
    }
    if (type == JsonType::Object) {
        return ReadMember(j, "time", true, false, key.time, error, where) &&
               ReadMember(j, "alpha", true, false, key.alpha, error, where);
    }
    error = where + ": expected an array or an object";
    return false;
}

// Reads each item of `list` with `readKey`; false at the first that fails.
template <class Key, class ReadKey>
bool ReadKeys(const DataValue& list, std::vector<Key>& out, std::string& error, ReadKey readKey) {
    out.reserve(list.size());
    std::size_t i = 0;
    bool ok = true;
    list.ForEachItem([&](const DataValue& item) {
        // A new key for each item keeps members left out of one key from taking the values of the
        // key before it.
        Key key;
        // The callback does not end the walk, so `ok` makes the items after a failure pass unread;
        // otherwise a later bad key would overwrite the first message.
        if (ok && (ok = readKey(item, i, key, error)))
            out.push_back(key);
        // Counts from zero, so a bad third item is reported as key 2.
        ++i;
    });
    return ok;
}

// Reads the array member `name` (absent: no keys) with `readKey` for each element.
template <class Key, class ReadKey>
bool ReadKeyList(const DataValue& object, const char* name, std::vector<Key>& out, std::string& error,
                 ReadKey readKey) {
    DataValue list;
    if (!object.Find(name, list))
        return true;
    if (!list.IsArray()) {
        error = fmt::format("gradient: \"{}\" must be an array", name);
        return false;
    }
    return ReadKeys(list, out, error, readKey);
}

} // namespace

// "keys" must be present, unlike a gradient's lists, but it may be an empty array, which sets a
// curve with no keys.
bool AnimationCurve::FromJson(const DataValue& j, AnimationCurve& out, std::string& error) {
    if (!j.IsObject()) {
        error = "curve: expected an object with \"keys\"";
        return false;
    }
    DataValue list;
    if (!j.Find("keys", list) || !list.IsArray()) {
        error = "curve: \"keys\" must be an array";
        return false;
    }
    std::vector<Keyframe> keys;
    if (!ReadKeys(list, keys, error, ReadKeyframe))
        return false;
    out.SetKeys(std::move(keys));
    return true;
}

bool Gradient::FromJson(const DataValue& j, Gradient& out, std::string& error) {
    if (!j.IsObject()) {
        error = "gradient: expected an object with \"colorKeys\" and \"alphaKeys\"";
        return false;
    }
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    // Colour keys are read first, so when both lists are bad only the colour error is reported. A
    // missing list passes as empty, and SetKeys then receives an empty vector for it.
    if (!ReadKeyList(j, "colorKeys", colorKeys, error, ReadColorKey) ||
        !ReadKeyList(j, "alphaKeys", alphaKeys, error, ReadAlphaKey))
        return false;
    out.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return true;
}

} // namespace engine
