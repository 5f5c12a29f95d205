/*
 * Passes icon requests made through the AbilityIcons front to the ability registry that is current
 * at the time of the call; while there is none, the icon is empty.
 */
#include "abilities/registry/RegistryAbilityIcons.h"

#include "abilities/registry/AbilitiesDatabase.h"
#include "characters/fronts/AbilityIcons.h"
#include "core/fronts/Front.h"

namespace brisal {

namespace {

/// Asks the registered registry (AbilitiesDatabase::Instance).
class RegistryAbilityIcons final : public AbilityIcons {
public:
    std::shared_ptr<engine::Sprite> OnGetIconReduze(E_ReduzeAbility ability) const override {
        const AbilitiesDatabase* registry = AbilitiesDatabase::Instance.Get();
        return registry ? registry->OnGetIconReduze(ability) : nullptr;
    }
    std::shared_ptr<engine::Sprite> OnGetIconRovuza(E_RovuzaAbility ability) const override {
        const AbilitiesDatabase* registry = AbilitiesDatabase::Instance.Get();
        return registry ? registry->OnGetIconRovuza(ability) : nullptr;
    }
};

} // namespace

void RegisterRegistryAbilityIcons() {
    // Static because Register receives only the address, so the object must outlive this call.
    // Calling again registers the same object.
    static RegistryAbilityIcons front;
    Front<AbilityIcons>::Register(&front);
}

} // namespace brisal
