#pragma once
// The two save stores. The value indexes the store table, so it must stay 0 and 1.

#include "engine/core/Enum.h"

#include <string>

namespace brisal {

/// GAME holds the progress, SETTINGS the option pages.
ENGINE_ENUM(SaveFileType, GAME = 0, SETTINGS = 1)

/// Number of stores (one per SaveFileType value).
inline constexpr int kSaveFileTypeCount = 2;

/// "GAME" or "SETTINGS".
inline std::string ToString(SaveFileType type) {
    return engine::EnumName(type);
}

} // namespace brisal
