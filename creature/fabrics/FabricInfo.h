#pragma once
// One record of the fabric catalogue, copied whole. The empty record (no name, no fabric, not
// known) stands for a fabric the catalogue does not hold.

#include "engine/core/Object.h"

#include <string>

namespace brisal {

class Fabric;

struct FabricInfo {
    /// The fabric's shown name.
    std::string Name;
    /// The catalogue's fabric definition.
    engine::Ref<::brisal::Fabric> Fabric;
    bool Known = false;
};

} // namespace brisal
