#pragma once
// The kinds of music request; only CinematicMusicTrigger stores one.

#include "engine/core/Enum.h"

namespace brisal {

/// Base: the base pair; the others name one single layer.
ENGINE_ENUM(E_MusicTypes, Base = 0, Interaction = 1, Awesome = 2, Mystic = 3, Action = 4)

} // namespace brisal
