#pragma once
// Enumerations whose names scene data can use: ENGINE_ENUM(E_Kind, A, B = 4, C) declares
// `enum class E_Kind { A, B = 4, C }` and its name table, found by argument-dependent lookup.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct EnumEntry {
    std::string name;
    int value;
};

/// Splits the enumerator list text "A, B = 4, C" into names and values.
std::vector<EnumEntry> ParseEnumEntries(std::string_view list);

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumEntriesOf(e);
};

/// The name of a value; its number when the value has no name.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const EnumEntry& entry : EnumEntriesOf(E{}))
        if (entry.value == static_cast<int>(value))
            return entry.name;
    return std::to_string(static_cast<int>(value));
}

/// The value of a name; nullopt when no enumerator has it.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumEntry& entry : EnumEntriesOf(E{}))
        if (entry.name == name)
            return static_cast<E>(entry.value);
    return std::nullopt;
}

} // namespace engine

#define ENGINE_ENUM(EnumType, ...)                                                                           \
    enum class EnumType { __VA_ARGS__ };                                                                     \
    inline std::span<const ::engine::EnumEntry> EnumEntriesOf(EnumType) {                                    \
        static const std::vector<::engine::EnumEntry> entries = ::engine::ParseEnumEntries(#__VA_ARGS__);    \
        return entries;                                                                                      \
    }
