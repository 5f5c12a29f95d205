#pragma once
// The abilities, stored and compared by value; Reduze's are also saved by their value names.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_ReduzeAbility, Push = 0, Use = 1, Fly = 2, Jump = 3, Stamp = 4, Run = 5, Heavy = 6, PickUp = 7,
            Noise = 8, Sing = 9, Sing1 = 10, Sing2 = 11, Sing3 = 12)

ENGINE_ENUM(E_RovuzaAbility, Scan = 0, BigLight = 1, Activate = 2)

ENGINE_ENUM(E_PickUpable, WoolRed = 0, WoolOrange = 1, WoolYellow = 2, WoolGreen = 3, WoolBlue = 4,
            WoolPurple = 5, WoolPink = 6, WoolBlack = 7, WoolWhite = 8, Gear = 9)

} // namespace brisal
