#pragma once
// The self-checking value that the crash writer saves again and again: a counter, a filler derived
// from it and the MD5 of both, so that a reader can tell a whole value from a torn or mixed one.

#include "engine/math/Format.h"
#include "engine/platform/Md5.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace brisal::test {

/// "<counter>;<filler of `size` bytes>;<md5 of the part before>".
inline std::string MakeCrashRecord(int counter, std::size_t size) {
    std::string seed = fmt::format("{}x", counter);
    std::string filler;
    filler.reserve(size + seed.size());
    while (filler.size() < size)
        filler += seed;
    filler.resize(size);
    std::string head = fmt::format("{};{}", counter, filler);
    return head + ";" + engine::Md5Hex(head);
}

/// The counter of a whole record; -1 when `record` is not one.
inline int CheckCrashRecord(std::string_view record) {
    std::size_t digestAt = record.rfind(';');
    std::size_t counterEnd = record.find(';');
    if (digestAt == std::string_view::npos || counterEnd == digestAt)
        return -1;
    std::string_view head = record.substr(0, digestAt);
    if (engine::Md5Hex(head) != record.substr(digestAt + 1))
        return -1;
    int counter = -1;
    if (!engine::ParseInt(record.substr(0, counterEnd), counter))
        return -1;
    return counter;
}

} // namespace brisal::test
