#pragma once
// The abilities' records and icons as the hub and the HUD show them. The registry that holds them
// (abilities/registry/AbilitiesDatabase) lives above this folder and registers this front,
// Front<AbilityIcons>, at startup.

#include "core/common/E_ReduzeAbility.h"

#include <memory>

namespace engine {
class Sprite;
}

namespace brisal {

struct ReduzeAbilityInfo {
    E_ReduzeAbility Name = E_ReduzeAbility::Push;
    std::shared_ptr<engine::Sprite> Icon;
    /// The ability is in the known list.
    bool Known = false;
};

struct RovuzaAbilityInfo {
    E_RovuzaAbility Name = E_RovuzaAbility::Scan;
    std::shared_ptr<engine::Sprite> Icon;
    bool Used = false;
    bool Enabled = false;
};

class AbilityIcons {
public:
    virtual ~AbilityIcons() = default;
    /// The registry's icon of the ability; null without a registry or a record of it.
    virtual std::shared_ptr<engine::Sprite> OnGetIconReduze(E_ReduzeAbility ability) const = 0;
    virtual std::shared_ptr<engine::Sprite> OnGetIconRovuza(E_RovuzaAbility ability) const = 0;
};

} // namespace brisal
