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

inline bool Float(const nlohmann::json& obj, const char* field, float& out, const std::string& where,
                  std::string& error) {
    auto it = obj.find(field);
    if (it == obj.end())
        return true;
    if (!it->is_number()) {
        error = FieldPath(where, field) + ": expected a number, got " + it->dump();
        return false;
    }
    out = it->get<float>();
    return true;
}

inline bool Int(const nlohmann::json& obj, const char* field, int& out, const std::string& where,
                std::string& error) {
    auto it = obj.find(field);
    if (it == obj.end())
        return true;
    if (!it->is_number_integer()) {
        error = FieldPath(where, field) + ": expected a whole number, got " + it->dump();
        return false;
    }
    out = it->get<int>();
    return true;
}

inline bool Bool(const nlohmann::json& obj, const char* field, bool& out, const std::string& where,
                 std::string& error) {
    auto it = obj.find(field);
    if (it == obj.end())
        return true;
    if (!it->is_boolean()) {
        error = FieldPath(where, field) + ": expected true or false, got " + it->dump();
        return false;
    }
    out = it->get<bool>();
    return true;
}

inline bool String(const nlohmann::json& obj, const char* field, std::string& out, const std::string& where,
                   std::string& error) {
    auto it = obj.find(field);
    if (it == obj.end())
        return true;
    if (!it->is_string()) {
        error = FieldPath(where, field) + ": expected a string, got " + it->dump();
        return false;
    }
    out = it->get<std::string>();
    return true;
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
