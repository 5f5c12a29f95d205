#pragma once
// Small readers for the animation assets' optional fields, read where the file's text was read
// (engine::DataValue) as nlohmann's parser reads it. Each returns false and sets `error` to
// "<where>.<field>: expected ..." when the field is present but of the wrong type.

#include "engine/core/DataValue.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace engine::animation_json {

/// "<where>.<field>" or just "<field>" at the top level.
inline std::string FieldPath(const std::string& where, const char* field) {
    return where.empty() ? std::string(field) : where + "." + field;
}

/// The value as the file writes it, for an error (nlohmann's text of it).
inline std::string Dump(const DataValue& value) {
    return value.ToJson().dump();
}

inline bool IsNumber(const DataValue& v) {
    const detail::JsonType t = v.type();
    return t == detail::JsonType::Int || t == detail::JsonType::Unsigned || t == detail::JsonType::Float;
}

inline bool IsWhole(const DataValue& v) {
    const detail::JsonType t = v.type();
    return t == detail::JsonType::Int || t == detail::JsonType::Unsigned;
}

inline bool IsBool(const DataValue& v) {
    return v.type() == detail::JsonType::Bool;
}

/// A number as a float, converted from the kind it was read as (as nlohmann's get<float>).
inline float AsFloat(const DataValue& v) {
    switch (v.type()) {
    case detail::JsonType::Int:
        return static_cast<float>(v.AsInt());
    case detail::JsonType::Unsigned:
        return static_cast<float>(v.AsUnsigned());
    default:
        return static_cast<float>(v.AsNumber());
    }
}

/// A whole number as an int (as nlohmann's get<int>).
inline int AsInt(const DataValue& v) {
    return v.type() == detail::JsonType::Unsigned ? static_cast<int>(v.AsUnsigned()) : static_cast<int>(v.AsInt());
}

inline bool Float(const DataValue& obj, const char* field, float& out, const std::string& where,
                  std::string& error) {
    DataValue v;
    if (!obj.Find(field, v))
        return true;
    if (!IsNumber(v)) {
        error = FieldPath(where, field) + ": expected a number, got " + Dump(v);
        return false;
    }
    out = AsFloat(v);
    return true;
}

inline bool Int(const DataValue& obj, const char* field, int& out, const std::string& where, std::string& error) {
    DataValue v;
    if (!obj.Find(field, v))
        return true;
    if (!IsWhole(v)) {
        error = FieldPath(where, field) + ": expected a whole number, got " + Dump(v);
        return false;
    }
    out = AsInt(v);
    return true;
}

inline bool Bool(const DataValue& obj, const char* field, bool& out, const std::string& where, std::string& error) {
    DataValue v;
    if (!obj.Find(field, v))
        return true;
    if (!IsBool(v)) {
        error = FieldPath(where, field) + ": expected true or false, got " + Dump(v);
        return false;
    }
    out = v.AsBool();
    return true;
}

inline bool String(const DataValue& obj, const char* field, std::string& out, const std::string& where,
                   std::string& error) {
    DataValue v;
    if (!obj.Find(field, v))
        return true;
    if (!v.IsString()) {
        error = FieldPath(where, field) + ": expected a string, got " + Dump(v);
        return false;
    }
    out = v.AsString();
    return true;
}

/// A field that must be there.
inline bool Required(const DataValue& obj, const char* field, const std::string& where, std::string& error) {
    if (obj.Contains(field))
        return true;
    error = FieldPath(where, field) + ": missing";
    return false;
}

} // namespace engine::animation_json
