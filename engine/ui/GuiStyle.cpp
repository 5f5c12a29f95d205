/*
 * Measures text by counting characters, so a result depends only on the text, the style and the
 * given width. CalcHeight multiplies the wrapped lines from LineCount by LineHeight, while
 * CalcSize leaves wrapping out and takes the longest explicit line.
 */
#include "engine/ui/GuiStyle.h"

#include <algorithm>
#include <cmath>

namespace engine {

float GUIStyle::LineHeight() const {
    // The default size of 14 gives 17.5, rounded up to 18.
    return std::ceil(EffectiveFontSize() * 1.25f);
}

int GUIStyle::LineCount(std::string_view text, float width) const {
    float usable = width - static_cast<float>(padding.horizontal());
    // In the default style a width of 74 leaves 70 after padding, or 10 characters of 7 pixels.
    // The minimum of 1 keeps the divisions below valid when padding uses up the width.
    int perLine = std::max(1, static_cast<int>(std::floor(usable / CharacterWidth())));
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!wordWrap) {
            ++lines;
        } else {
            // Greedy word wrap: words fill a line; a word longer than a line is cut into pieces.
            int used = 0;
            // Starts at 1 so that a blank line still counts.
            int count = 1;
            size_t i = 0;
            while (i < line.size()) {
                size_t wordEnd = line.find(' ', i);
                if (wordEnd == std::string_view::npos)
                    wordEnd = line.size();
                int word = static_cast<int>(wordEnd - i);
                int needed = used == 0 ? word : used + 1 + word;
                if (needed <= perLine) {
                    used = needed;
                } else if (word <= perLine) {
                    ++count;
                    used = word;
                } else {
                    if (used > 0)
                        ++count;
                    // At 10 per line, a word of 25 adds 24 / 10 = 2 further lines and leaves 5
                    // characters used.
                    count += (word - 1) / perLine;
                    // A word of 20 leaves a full line, not an empty one, so the next word starts a
                    // new line.
                    used = word % perLine == 0 ? perLine : word % perLine;
                }
                i = wordEnd + 1;
            }
            lines += count;
        }
        if (end == std::string_view::npos)
            break;
        // After a trailing break this equals the text's size, which still yields one last empty
        // line.
        start = end + 1;
    }
    return std::max(1, lines);
}

float GUIStyle::CalcHeight(std::string_view text, float width) const {
    return LineCount(text, width) * LineHeight() + static_cast<float>(padding.vertical());
}

Vector2 GUIStyle::CalcSize(std::string_view text) const {
    size_t longest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        size_t len = (end == std::string_view::npos ? text.size() : end) - start;
        longest = std::max(longest, len);
        ++lines;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return Vector2(static_cast<float>(longest) * CharacterWidth() + static_cast<float>(padding.horizontal()),
                   static_cast<float>(lines) * LineHeight() + static_cast<float>(padding.vertical()));
}

} // namespace engine
