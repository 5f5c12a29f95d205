#pragma once
// What the parts Reduze wears let him do, as the HUD shows his ability buttons. The part catalogue
// lives with the machines above this folder and registers Front<PartAbilities> at startup.

#include "core/common/E_ReduzeAbility.h"

#include <vector>

namespace brisal {

class PartAbilities {
public:
    virtual ~PartAbilities() = default;
    /// The abilities of the parts in use, each once; null without a part catalogue.
    virtual const std::vector<E_ReduzeAbility>* OnGetCurrentAbilities() const = 0;
};

} // namespace brisal
