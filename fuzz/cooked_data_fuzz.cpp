// libFuzzer target for cooked documents: any words and string bytes are either refused with a
// reason or make a document every value of which can be walked without reading outside its
// buffers (AddressSanitizer watches the walk). The input's first four bytes give the number of
// words taken from what follows; the bytes after the words are the string bytes.

#include "engine/core/DataValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t asked = 0;
    if (size < sizeof asked)
        return 0;
    std::memcpy(&asked, data, sizeof asked);
    data += sizeof asked;
    size -= sizeof asked;
    const std::size_t words = std::min<std::size_t>(asked, size / 8);
    const std::size_t bytes = size - words * 8;
    // Buffers of exactly their sizes, so that a read beyond either is caught.
    auto tape = std::make_unique<std::uint64_t[]>(words);
    std::memcpy(tape.get(), data, words * 8);
    auto strings = std::make_unique<std::uint8_t[]>(bytes);
    std::memcpy(strings.get(), data + words * 8, bytes);
    std::string why;
    const auto document = engine::DataDocument::FromTape(std::move(tape), words, std::move(strings), bytes, why);
    if (!document) {
        if (why.empty()) {
            std::fprintf(stderr, "cooked data: refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    // Every value, key and string of it, as the readers reach them.
    const nlohmann::json whole = document->Root().ToJson();
    // Strings of any bytes: a byte that is no UTF-8 is replaced rather than thrown at.
    if (whole.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).empty())
        std::abort();
    return 0;
}
