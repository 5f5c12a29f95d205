#pragma once
// Bit-for-bit equality of plain values made of 4-byte words, word by word: memcmp without the
// call. Kept results are reused only where working them out again would give the very same bits.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint32_t) == 0);
    constexpr size_t kWords = sizeof(T) / sizeof(std::uint32_t);
    std::uint32_t x[kWords], y[kWords];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    std::uint32_t differ = 0;
    for (size_t i = 0; i < kWords; ++i)
        differ |= x[i] ^ y[i];
    return differ == 0;
}

} // namespace engine
