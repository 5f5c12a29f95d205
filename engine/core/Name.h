#pragma once
// Interned names: every name used at run time (messages, delayed calls, animation events, UI
// bindings) is turned into a dense id once, so dispatch is an index, never a string compare.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace detail {
/// One remembered text of a thread's name cache (see Name's constructors from text).
struct NameSlot {
    const char* address = nullptr;
    const char* interned = nullptr;
    size_t length = 0;
    uint32_t id = 0;
};
/// One thread's memory of the texts it has seen by address. A literal keeps its address for the
/// whole run, so after its first use it is found here; the text is compared too, as the same
/// address may hold other text later (a reused buffer), which then takes the locked path.
struct NameCache {
    static constexpr size_t kSlots = 1024;
    NameSlot slots[kSlots];

    NameSlot& SlotOf(const char* address) {
        auto bits = reinterpret_cast<uintptr_t>(address);
        return slots[static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 54) & (kSlots - 1)];
    }
};
constinit inline thread_local NameCache nameCache{};
} // namespace detail

class Name {
public:
    Name() = default;
    /// Interns the text (one hash lookup under the table's lock).
    Name(std::string_view text); // NOLINT(google-explicit-constructor): names read like strings
    /// Text written at a call site (`SendMessage("OnHit")`): after its first use, each call finds
    /// its id in a per-thread cache keyed by the text's address, without a lock or a hash of the
    /// text. The array's length is known here, so checking that the address still holds the same
    /// text is a compare of a few bytes, inlined at the call.
    template <size_t N>
    Name(const char (&text)[N]) { // NOLINT(google-explicit-constructor)
        const detail::NameSlot& slot = detail::nameCache.SlotOf(text);
        if (slot.address == text && slot.length == N - 1 && std::memcmp(slot.interned, text, N - 1) == 0)
            [[likely]]
            id_ = slot.id;
        else
            id_ = FromText(text, N);
    }
    /// Text in a buffer that may change: read at every call (cached by address as above).
    template <size_t N>
    Name(char (&text)[N]) : id_(FromText(text, N)) {} // NOLINT(google-explicit-constructor)
    /// Text behind a pointer, of unknown length: cached by address as above.
    template <class P>
        requires std::is_same_v<P, const char*> || std::is_same_v<P, char*>
    Name(P text) : id_(FromText(text, ~size_t{0})) {} // NOLINT(google-explicit-constructor)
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
    /// The id of the text at `text` (at most `capacity` characters, or up to its end), through
    /// this thread's cache.
    static uint32_t FromText(const char* text, size_t capacity);

    uint32_t id_ = 0;
};

} // namespace engine

template <>
struct std::hash<engine::Name> {
    size_t operator()(engine::Name n) const noexcept { return n.Id(); }
};
