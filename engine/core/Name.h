#pragma once
// Interned names: every name used at run time (messages, delayed calls, animation events, UI
// bindings) is turned into a dense id once, so dispatch is an index, never a string compare.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Name {
public:
    Name() = default;
    /// Interns the text (one hash lookup under the table's lock).
    Name(std::string_view text); // NOLINT(google-explicit-constructor): names read like strings
    /// Text written at a call site (`SendMessage("OnHit")`): after its first use, each call finds
    /// its id in a per-thread cache keyed by the text's address, without a lock or a hash of the text.
    Name(const char* text); // NOLINT(google-explicit-constructor)
    Name(const std::string& text) : Name(std::string_view(text)) {}

    /// Dense id; 0 is the empty name.
    uint32_t Id() const { return id_; }
    /// The interned text; stays valid for the whole process.
    const std::string& Str() const;
    bool Empty() const { return id_ == 0; }
    /// Number of names interned so far (ids are below it).
    static uint32_t Count();

    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend bool operator!=(Name a, Name b) { return a.id_ != b.id_; }
    friend bool operator<(Name a, Name b) { return a.id_ < b.id_; }

private:
    uint32_t id_ = 0;
};

} // namespace engine

template <>
struct std::hash<engine::Name> {
    size_t operator()(engine::Name n) const noexcept { return n.Id(); }
};
