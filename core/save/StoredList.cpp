/*
 * Converts between a list of names and one text with ';' after each name; a name must not hold ';'
 * itself, since splitting would cut it there.
 */
#include "core/save/StoredList.h"

namespace brisal {

std::vector<std::string> SplitStoredList(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            names.emplace_back(text.substr(start, end - start));
        // After the last piece this is size + 1, which ends the loop: "a;;b" gives "a" and "b",
        // then start is 5.
        start = end + 1;
    }
    return names;
}

std::string JoinStoredList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        text += name;
        text += ';';
    }
    return text;
}

} // namespace brisal
