/*
 * Turns values from scene data into floats, rotations, colours and references, and reports what
 * does not fit through the ReadContext. A reader checks the kind and range of a value before it
 * writes the result, so a refused number, rotation or colour leaves the target as it was.
 * References take two steps: the path is read at once, while the object is looked up in a deferred
 * call, once the objects of the file exist. The context's current field name is shared state:
 * deferred calls save it and put it back, so that their errors name the right field.
 */
#include "engine/core/Reflection.h"

#include "engine/math/QuaternionMath.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace engine {

namespace detail {

std::string NumberText(double value) {
    return nlohmann::json(value).dump();
}

std::string JsonKind(const DataValue& j) {
    // Indexed by JsonType; both kinds of whole number read as "int".
    static constexpr const char* kNames[] = {"null",   "bool",  "int",    "int",  "float",
                                             "string", "array", "object", "value"};
    // Ties the table to the enum: a kind added before Other without a name here stops the build
    // instead of shifting the names or reading past the end.
    static_assert(std::size(kNames) == static_cast<size_t>(JsonType::Other) + 1);
    return kNames[static_cast<size_t>(TypeOf(j))];
}

void TypeError(ReadContext& ctx, const char* expected, const DataValue& j) {
    ctx.Error(std::string("expected ") + expected + ", got " + JsonKind(j));
}

// Writes to `out` only once the whole array has passed, so [1, "a", 2] read as three numbers
// reports element 1 as a string and leaves `out` untouched.
bool ReadFloats(const DataValue& j, float* out, int n, ReadContext& ctx, const char* what) {
    // Nearly always an array of as many numbers as asked, all within a float's range: read in one
    // walk. Anything else goes the long way, which names what is wrong.
    if (double numbers[16]; n <= 16 && j.ReadNumbers(numbers, static_cast<size_t>(n))) {
        bool fit = true;
        for (int i = 0; i < n; ++i)
            fit = fit && std::abs(numbers[i]) <= std::numeric_limits<float>::max();
        if (fit) {
            for (int i = 0; i < n; ++i)
                out[i] = static_cast<float>(numbers[i]);
            return true;
        }
    }
    if (j.type() != JsonType::Array || static_cast<int>(j.size()) != n) {
        ctx.Error(std::string("expected ") + what + " as an array of " + std::to_string(n) +
                  " numbers, got " + JsonKind(j));
        return false;
    }
    // The items once, in order: simdjson's arrays are walked, not indexed.
    DataValue items[16];
    int count = 0;
    // Counting goes on past 16 while storing stops, so a long array cannot overrun `items` and the
    // true length can still be compared with `n`.
    j.ForEachItem([&](const DataValue& item) {
        if (count < 16)
            items[count] = item;
        ++count;
    });
    if (n > 16 || count != n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (!IsNumber(items[i].type())) {
            ctx.Error(std::string("expected ") + what + " as an array of numbers, element " +
                      std::to_string(i) + " is " + JsonKind(items[i]));
            return false;
        }
    }
    // A separate pass before the copy below: a number too large in the last place must not leave
    // the first ones already written.
    for (int i = 0; i < n; ++i) {
        double v = items[i].AsNumber();
        if (std::abs(v) > std::numeric_limits<float>::max()) {
            ctx.Error(std::string("element ") + std::to_string(i) + " of " + what + ": " + NumberText(v) +
                      " is beyond the range of a float");
            return false;
        }
    }
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<float>(items[i].AsNumber());
    return true;
}

bool FitsFloat(double value, ReadContext& ctx) {
    // Written as "within range" so that NaN, which fails every ordered comparison, is refused too.
    if (std::abs(value) <= std::numeric_limits<float>::max())
        return true;
    ctx.Error(NumberText(value) + " is beyond the range of a float");
    return false;
}

// `object` must not be null: it is used as soon as the type name is known. An unknown type name
// gives null, just like a component the object lacks.
Component* FindComponentByTypeName(GameObject* object, std::string_view typeName) {
    const TypeInfo* type = TypeInfo::Find(typeName);
    return type ? object->GetComponent(*type) : nullptr;
}

// The texts are copied, so they may outlive `j`. They are copied on failure too, so go by the
// result and not by whether `path` is filled.
bool ReadRefPath(const DataValue& j, std::string& path, std::string& component, ReadContext& ctx) {
    std::string_view pathView, componentView;
    const bool read = ReadRefPath(j, pathView, componentView, ctx);
    path.assign(pathView);
    component.assign(componentView);
    return read;
}

bool ReadRefPath(const DataValue& j, std::string_view& path, std::string_view& component, ReadContext& ctx) {
    path = {};
    component = {};
    const JsonType type = j.type();
    // Null succeeds with an empty path, which DeferObjectLookup takes as nothing to look up, so
    // the reference stays null without an error.
    if (type == JsonType::Null)
        return true;
    if (type == JsonType::String) {
        path = j.AsString();
        return true;
    }
    DataValue ref;
    // An object whose "ref" is absent or not a string falls through to the general error at the
    // end.
    if (type == JsonType::Object && j.Find("ref", ref) && ref.IsString()) {
        path = ref.AsString();
        if (DataValue given; j.Find("component", given)) {
            if (!given.IsString()) {
                ctx.Error("'component' of a reference must be a type name");
                return false;
            }
            component = given.AsString();
        }
        return true;
    }
    ctx.Error("expected a reference (\"Root/Child\" or {\"ref\": ...}), got " + JsonKind(j));
    return false;
}

// The built value lives only until `read` returns, so `read` must not keep a pointer or view into
// it.
bool ReadBuiltJson(const DataValue& j, bool (*read)(void* context, const nlohmann::json& built), void* context) {
    const nlohmann::json built = j.ToJson();
    return read(context, built);
}

void DeferObjectLookup(ReadContext& ctx, const std::string& path, std::function<void(GameObject&)> found) {
    if (path.empty())
        return;
    // The path and field name are captured by value because both may have changed by the time this
    // runs. The context is captured by reference and must outlive the deferred call.
    ctx.Defer([&ctx, path, field = ctx.field, found = std::move(found)] {
        ctx.field = field;
        if (GameObject* g = ctx.FindObject(path))
            found(*g);
        else
            ctx.Error("reference to missing object '" + path + "'");
    });
}

// `out` is kept as a bare address until the lookup runs, so the field it points to must not move
// or be freed before then.
void DeferObjectLookup(ReadContext& ctx, std::string_view path, std::string_view component, void* out,
                       ReadContext::FoundObject found) {
    if (path.empty())
        return;
    ctx.DeferLookup({path, component, out, found});
}

} // namespace detail

// The callable owns copies of both texts, and the Lookup rebuilt inside it views those copies,
// which live as long as the call to RunLookup.
void ReadContext::DeferLookup(const Lookup& lookup) {
    Defer([this, path = std::string(lookup.path), component = std::string(lookup.component), out = lookup.out,
           found = lookup.found, at = field] {
        field = at;
        RunLookup({path, component, out, found});
    });
}

void ReadContext::RunLookup(const Lookup& lookup) {
    if (GameObject* g = FindObject(lookup.path))
        lookup.found(*g, lookup, *this);
    else
        Error("reference to missing object '" + std::string(lookup.path) + "'");
}

const FieldInfo* LookUpField(const TypeInfo& type, std::string_view name) {
    return type.FieldNamed(name);
}

bool FieldCodec<Quaternion>::Read(const DataValue& j, Quaternion& out, ReadContext& ctx) {
    // Only an array of four is taken as x, y, z, w. Any other shape goes on to the Euler branch,
    // whose ReadFloats reports what is wrong with it.
    if (j.IsArray() && j.size() == 4) {
        float v[4];
        if (!detail::ReadFloats(j, v, 4, ctx, kName))
            return false;
        double length =
            std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] + double(v[3]) * v[3]);
        // Guards the division below. The negated test also catches a NaN length.
        if (!(length > 1e-12)) {
            ctx.Error("a rotation quaternion cannot be all zeros");
            return false;
        }
        for (float& c : v)
            c = static_cast<float>(c / length); // normalised in double, as the squares may overflow a float
        // The constructor takes w first, while the data has it last: [0, 0, 0, 2] has length 2 and
        // becomes w = 1 with x, y and z at 0, which is no rotation.
        out = QuaternionMath::Normalize(Quaternion(v[3], v[0], v[1], v[2]));
        return true;
    }
    Vector3 euler;
    if (!detail::ReadFloats(j, &euler.x, 3, ctx, "rotation (Euler degrees)"))
        return false;
    // Beyond a million degrees a float no longer tells one degree from the next.
    constexpr float kMaxDegrees = 1e6f;
    if (std::abs(euler.x) > kMaxDegrees || std::abs(euler.y) > kMaxDegrees ||
        std::abs(euler.z) > kMaxDegrees) {
        ctx.Error("Euler angles must lie within +/-1000000 degrees");
        return false;
    }
    out = QuaternionMath::Euler(euler);
    return true;
}

bool FieldCodec<Color>::Read(const DataValue& j, Color& out, ReadContext& ctx) {
    if (j.IsString()) {
        std::string s(j.AsString());
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
            // Parsing must have stopped at the end of the text, so "#12345G" is refused rather
            // than read as its first five digits.
            if (end && *end == '\0') {
                // Six digits are moved up to make room for a full alpha, so both forms unpack
                // alike: "#FF8000" becomes 0xFF8000FF, giving red 1, green 128/255 (about 0.5),
                // blue 0 and alpha 1.
                if (s.size() == 7)
                    v = (v << 8) | 0xFF;
                out = Color(((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f,
                            ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f);
                return true;
            }
        }
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got '" + s + "'");
        return false;
    }
    if (j.IsArray() && j.size() == 3) {
        float v[3];
        if (!detail::ReadFloats(j, v, 3, ctx, kName))
            return false;
        out = Color(v[0], v[1], v[2], 1);
        return true;
    }
    // Everything else is read as four numbers, so an array of two or a bare number gets its error
    // from ReadFloats. Components outside 0..1 are kept as given, not clamped.
    float v[4];
    if (!detail::ReadFloats(j, v, 4, ctx, kName))
        return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

} // namespace engine
