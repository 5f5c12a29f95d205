#include "engine/core/Reflection.h"

#include "engine/math/QuaternionMath.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace engine {

namespace detail {

JsonType TypeOf(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return JsonType::Null;
    case nlohmann::json::value_t::boolean:
        return JsonType::Bool;
    case nlohmann::json::value_t::number_integer:
        return JsonType::Int;
    case nlohmann::json::value_t::number_unsigned:
        return JsonType::Unsigned;
    case nlohmann::json::value_t::number_float:
        return JsonType::Float;
    case nlohmann::json::value_t::string:
        return JsonType::String;
    case nlohmann::json::value_t::array:
        return JsonType::Array;
    case nlohmann::json::value_t::object:
        return JsonType::Object;
    default:
        return JsonType::Other;
    }
}

bool BoolOf(const nlohmann::json& j) {
    return j.get<bool>();
}

std::int64_t IntOf(const nlohmann::json& j) {
    return j.get<std::int64_t>();
}

std::uint64_t UnsignedOf(const nlohmann::json& j) {
    return j.get<std::uint64_t>();
}

double NumberOf(const nlohmann::json& j) {
    return j.get<double>();
}

const std::string& StringOf(const nlohmann::json& j) {
    return j.get_ref<const std::string&>();
}

size_t SizeOf(const nlohmann::json& j) {
    return j.is_array() ? j.size() : 0;
}

const nlohmann::json& ElementOf(const nlohmann::json& j, size_t index) {
    return j[index];
}

void ForEachMember(const nlohmann::json& j, MemberVisitor visit, void* context) {
    for (auto it = j.begin(); it != j.end(); ++it)
        visit(context, it.key(), it.value());
}

std::string NumberText(double value) {
    return nlohmann::json(value).dump();
}

std::string JsonKind(const nlohmann::json& j) {
    // Indexed by JsonType; both kinds of whole number read as "int".
    static constexpr const char* kNames[] = {"null",   "bool",  "int",    "int",  "float",
                                             "string", "array", "object", "value"};
    static_assert(std::size(kNames) == static_cast<size_t>(JsonType::Other) + 1);
    return kNames[static_cast<size_t>(TypeOf(j))];
}

void TypeError(ReadContext& ctx, const char* expected, const nlohmann::json& j) {
    ctx.Error(std::string("expected ") + expected + ", got " + JsonKind(j));
}

bool ReadFloats(const nlohmann::json& j, float* out, int n, ReadContext& ctx, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error(std::string("expected ") + what + " as an array of " + std::to_string(n) +
                  " numbers, got " + JsonKind(j));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            ctx.Error(std::string("expected ") + what + " as an array of numbers, element " +
                      std::to_string(i) + " is " + JsonKind(j[static_cast<size_t>(i)]));
            return false;
        }
    }
    for (int i = 0; i < n; ++i) {
        double v = j[static_cast<size_t>(i)].get<double>();
        if (std::abs(v) > std::numeric_limits<float>::max()) {
            ctx.Error(std::string("element ") + std::to_string(i) + " of " + what + ": " + NumberText(v) +
                      " is beyond the range of a float");
            return false;
        }
    }
    for (int i = 0; i < n; ++i)
        out[i] = j[static_cast<size_t>(i)].get<float>();
    return true;
}

bool FitsFloat(double value, ReadContext& ctx) {
    if (std::abs(value) <= std::numeric_limits<float>::max())
        return true;
    ctx.Error(NumberText(value) + " is beyond the range of a float");
    return false;
}

Component* FindComponentByTypeName(GameObject* object, std::string_view typeName) {
    const TypeInfo* type = TypeInfo::Find(typeName);
    return type ? object->GetComponent(*type) : nullptr;
}

bool ReadRefPath(const nlohmann::json& j, std::string& path, std::string& component, ReadContext& ctx) {
    path.clear();
    component.clear();
    if (j.is_null())
        return true;
    if (j.is_string()) {
        path = j.get<std::string>();
        return true;
    }
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        path = j["ref"].get<std::string>();
        if (j.contains("component")) {
            if (!j["component"].is_string()) {
                ctx.Error("'component' of a reference must be a type name");
                return false;
            }
            component = j["component"].get<std::string>();
        }
        return true;
    }
    ctx.Error("expected a reference (\"Root/Child\" or {\"ref\": ...}), got " + JsonKind(j));
    return false;
}

void DeferObjectLookup(ReadContext& ctx, const std::string& path, std::function<void(GameObject&)> found) {
    if (path.empty())
        return;
    ctx.Defer([&ctx, path, field = ctx.field, found = std::move(found)] {
        ctx.field = field;
        if (GameObject* g = ctx.FindObject(path))
            found(*g);
        else
            ctx.Error("reference to missing object '" + path + "'");
    });
}

} // namespace detail

const FieldInfo* LookUpField(const TypeInfo& type, const std::string& name) {
    using FieldMap = std::unordered_map<std::string, const FieldInfo*>;
    static std::unordered_map<const TypeInfo*, FieldMap> maps;
    auto [it, made] = maps.try_emplace(&type);
    if (made) {
        // Parents first, so a class's own field of a name hides its parent's, as in FindField.
        for (const FieldInfo* f : type.AllFields())
            it->second[f->name] = f;
    }
    auto f = it->second.find(name);
    return f == it->second.end() ? nullptr : f->second;
}

bool FieldCodec<Quaternion>::Read(const nlohmann::json& j, Quaternion& out, ReadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        float v[4];
        if (!detail::ReadFloats(j, v, 4, ctx, kName))
            return false;
        double length =
            std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] + double(v[3]) * v[3]);
        if (!(length > 1e-12)) {
            ctx.Error("a rotation quaternion cannot be all zeros");
            return false;
        }
        for (float& c : v)
            c = static_cast<float>(c / length); // normalised in double, as the squares may overflow a float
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

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
            if (end && *end == '\0') {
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
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (!detail::ReadFloats(j, v, 3, ctx, kName))
            return false;
        out = Color(v[0], v[1], v[2], 1);
        return true;
    }
    float v[4];
    if (!detail::ReadFloats(j, v, 4, ctx, kName))
        return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

} // namespace engine
