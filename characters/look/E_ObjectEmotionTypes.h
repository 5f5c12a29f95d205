#pragma once
// The emotion a look-at marker carries; shown on Reduze's head while he looks at it.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_ObjectEmotionTypes, Neutral = 0, Scared = 1, Happy = 2, Angry = 3, Confused = 4, Surprised = 5,
            Bored = 6)

} // namespace brisal
