#include "engine/input/KeyCode.h"

#include <cctype>

namespace engine {

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (auto exact = EnumFromName<KeyCode>(name))
        return exact;
    // Scripts are typed by hand: a single lower-case letter means its key.
    if (name.size() == 1 && std::islower(static_cast<unsigned char>(name[0])))
        return static_cast<KeyCode>(name[0]);
    return std::nullopt;
}

} // namespace engine
