#pragma once
// Bit-for-bit equality of plain values made of 4-byte words: memcmp without the call. Kept
// results are reused only where working them out again would give the very same bits.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint32_t) == 0);
    // Eight bytes at a time, loaded straight from the values: copied whole into arrays first, the
    // words went through the stack, which cost a box's compare three times as much.
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    std::uint64_t differ = 0;
    size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= sizeof(T); i += sizeof(std::uint64_t)) {
        std::uint64_t u, v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        differ |= u ^ v;
    }
    if (i < sizeof(T)) {
        std::uint32_t u, v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        differ |= u ^ v;
    }
    return differ == 0;
}

} // namespace engine
