#pragma once
// Small readers for the animation assets' optional JSON fields. Each returns false and sets
// `error` to "<where>.<field>: expected ..." when the field is present but of the wrong type.

#include <nlohmann/json.hpp>

#include <string>

namespace engine::animation_json {

/// "<where>.<field>" or just "<field>" at the top level.
inline std::string FieldPath(const std::string& where, const char* field) {
    return where.empty() ? std::string(field) : where + "." + field;
}

/// An optional field of type T: absent leaves `out` as it is; present, it must pass `isKind`.
template <class T>
bool Optional(const nlohmann::json& obj, const char* field, T& out, const std::string& where, std::string& error,
              bool (nlohmann::json::*isKind)() const noexcept, const char* expected) {
    auto it = obj.find(field);
    if (it == obj.end())
        return true;
    if (!((*it).*isKind)()) {
        error = FieldPath(where, field) + ": expected " + expected + ", got " + it->dump();
        return false;
    }
    out = it->template get<T>();
    return true;
}

inline bool Float(const nlohmann::json& obj, const char* field, float& out, const std::string& where,
                  std::string& error) {
    return Optional(obj, field, out, where, error, &nlohmann::json::is_number, "a number");
}

inline bool Int(const nlohmann::json& obj, const char* field, int& out, const std::string& where,
                std::string& error) {
    return Optional(obj, field, out, where, error, &nlohmann::json::is_number_integer, "a whole number");
}

inline bool Bool(const nlohmann::json& obj, const char* field, bool& out, const std::string& where,
                 std::string& error) {
    return Optional(obj, field, out, where, error, &nlohmann::json::is_boolean, "true or false");
}

inline bool String(const nlohmann::json& obj, const char* field, std::string& out, const std::string& where,
                   std::string& error) {
    return Optional(obj, field, out, where, error, &nlohmann::json::is_string, "a string");
}

/// A field that must be there.
inline bool Required(const nlohmann::json& obj, const char* field, const std::string& where,
                     std::string& error) {
    if (obj.contains(field))
        return true;
    error = FieldPath(where, field) + ": missing";
    return false;
}

} // namespace engine::animation_json
