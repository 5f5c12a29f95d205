#include "core/save/LogExcerpt.h"

#include <fmt/format.h>

namespace brisal {

std::string WithThousands(std::size_t value) {
    std::string digits = fmt::format("{}", value);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::string LogExcerpt(std::string_view text) {
    if (text.size() <= kLogExcerptBytes)
        return std::string(text);
    std::size_t cut = kLogExcerptBytes;
    // Back to the first byte of a UTF-8 character, so the line stays valid text.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format("{}… {} bytes", text.substr(0, cut), WithThousands(text.size()));
}

} // namespace brisal
