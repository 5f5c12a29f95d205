#pragma once
// The five kinds of fabric; the fabrics of kind Plain form the group Simple.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_FabricType, Plain = 0, Knitted = 1, Leather = 2, Pattern = 3, Other = 4)

} // namespace brisal
