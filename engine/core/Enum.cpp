/*
 * Turns enumerator text into name and value pairs, counting on from the last number as an enum
 * does: "A, B = 4, C" gives A 0, B 4 and C 5.
 */
#include "engine/core/Enum.h"

#include "engine/base/Text.h"

#include <charconv>

namespace engine {

std::vector<EnumEntry> ParseEnumEntries(std::string_view list) {
    std::vector<EnumEntry> entries;
    int next = 0;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        // A blank item is dropped and uses up no number.
        if (item.empty())
            continue;
        size_t eq = item.find('=');
        std::string_view name = Trim(item.substr(0, eq));
        if (eq != std::string_view::npos) {
            std::string_view number = Trim(item.substr(eq + 1));
            int value = 0;
            if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc())
                next = value;
        }
        entries.push_back({std::string(name), next});
        ++next;
    }
    return entries;
}

} // namespace engine
