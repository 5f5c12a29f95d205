#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("supportRichText", &Text::supportRichText);
    t.Handler("SetText", &Text::SetText);
}

int Text::LineCount() const {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace engine
