#pragma once
// Small readers for the animation assets' optional fields, read where the file's text was read
// (engine::DataValue) as nlohmann's parser reads it. Each returns false and sets `error` to
// "<where>.<field>: expected ..." when the field is present but of the wrong type.

#include "engine/assets/Assets.h"
#include "engine/core/DataValue.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::animation_json {

/// Where a value stands in its file ("layers[0].states[2]"), written out only when an error names
/// it: a reader passes each element's place down as a link to its parent's, so reading a whole
/// controller makes no text unless something in it is wrong. A place given as text is one already
/// written out (the top is ""). It views what it is made from, which must outlive it (a place
/// lives on the reader's stack while the element below it is read).
class Where {
public:
    Where() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a place already written out
    Where(const std::string& text) : text_(text) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    Where(const char* text) : text_(text) {}
    /// "<parent>.<field>", or just "<field>" at the top.
    Where(const Where& parent, const char* field) : parent_(&parent), field_(field) {}
    /// "<parent>[<index>]".
    Where(const Where& parent, std::size_t index) : parent_(&parent), index_(index) {}

    std::string Text() const {
        if (!parent_)
            return std::string(text_);
        std::string text = parent_->Text();
        if (field_) {
            if (!text.empty())
                text += '.';
            text += field_;
        } else {
            text += '[';
            text += std::to_string(index_);
            text += ']';
        }
        return text;
    }

private:
    std::string_view text_;
    const Where* parent_ = nullptr;
    const char* field_ = nullptr;
    std::size_t index_ = 0;
};

/// "<where>.<field>" or just "<field>" at the top level.
inline std::string FieldPath(const Where& where, const char* field) {
    return Where(where, field).Text();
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

// The readers below take the member's value already found (null: absent, which is no fault), or
// find it in `obj` first.

inline bool Float(const DataValue* v, const char* field, float& out, const Where& where, std::string& error) {
    if (!v)
        return true;
    if (!IsNumber(*v)) {
        error = FieldPath(where, field) + ": expected a number, got " + Dump(*v);
        return false;
    }
    out = AsFloat(*v);
    return true;
}

inline bool Int(const DataValue* v, const char* field, int& out, const Where& where, std::string& error) {
    if (!v)
        return true;
    if (!IsWhole(*v)) {
        error = FieldPath(where, field) + ": expected a whole number, got " + Dump(*v);
        return false;
    }
    out = AsInt(*v);
    return true;
}

inline bool Bool(const DataValue* v, const char* field, bool& out, const Where& where, std::string& error) {
    if (!v)
        return true;
    if (!IsBool(*v)) {
        error = FieldPath(where, field) + ": expected true or false, got " + Dump(*v);
        return false;
    }
    out = v->AsBool();
    return true;
}

/// Into a std::string (a copy), or a std::string_view viewing the text where it was read (valid
/// while the value's document lives: for a text looked at and let go, no copy is made).
template <typename Text>
    requires std::same_as<Text, std::string> || std::same_as<Text, std::string_view>
inline bool String(const DataValue* v, const char* field, Text& out, const Where& where, std::string& error) {
    if (!v)
        return true;
    if (!v->IsString()) {
        error = FieldPath(where, field) + ": expected a string, got " + Dump(*v);
        return false;
    }
    out = v->AsString();
    return true;
}

/// A field that must be there.
inline bool Required(const DataValue* v, const char* field, const Where& where, std::string& error) {
    if (v)
        return true;
    error = FieldPath(where, field) + ": missing";
    return false;
}

inline const DataValue* Found(const DataValue& obj, const char* field, DataValue& value) {
    return obj.Find(field, value) ? &value : nullptr;
}

inline bool Float(const DataValue& obj, const char* field, float& out, const Where& where,
                  std::string& error) {
    DataValue v;
    return Float(Found(obj, field, v), field, out, where, error);
}

inline bool Int(const DataValue& obj, const char* field, int& out, const Where& where, std::string& error) {
    DataValue v;
    return Int(Found(obj, field, v), field, out, where, error);
}

inline bool Bool(const DataValue& obj, const char* field, bool& out, const Where& where, std::string& error) {
    DataValue v;
    return Bool(Found(obj, field, v), field, out, where, error);
}

inline bool String(const DataValue& obj, const char* field, std::string& out, const Where& where,
                   std::string& error) {
    DataValue v;
    return String(Found(obj, field, v), field, out, where, error);
}

inline bool Required(const DataValue& obj, const char* field, const Where& where, std::string& error) {
    return Required(obj.Contains(field) ? &obj : nullptr, field, where, error);
}

} // namespace engine::animation_json
