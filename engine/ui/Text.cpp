/*
 * Registers the label's data fields and counts its lines.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
    ENGINE_FIELD(text);
    ENGINE_FIELD(font);
    ENGINE_FIELD(fontSize);
    ENGINE_FIELD(fontStyle);
    ENGINE_FIELD(alignment);
    ENGINE_FIELD(lineSpacing);
    ENGINE_FIELD(supportRichText);
    ENGINE_HANDLER(SetText);
}

// An empty string has 0 lines; a closing break counts as one more, so "a\n" has 2.
int Text::LineCount() const {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace engine
