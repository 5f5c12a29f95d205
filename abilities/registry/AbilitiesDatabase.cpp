#include "abilities/registry/AbilitiesDatabase.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilitiesDatabase)

engine::SingletonRef<AbilitiesDatabase> AbilitiesDatabase::Instance;

void AbilitiesDatabase::Reflect(engine::TypeBuilder<AbilitiesDatabase>&) {}

void AbilitiesDatabase::Awake() {
    Instance.Claim(this);
}

void AbilitiesDatabase::OnDestroy() {
    Instance.Release(this);
}

std::shared_ptr<engine::Sprite> AbilitiesDatabase::OnGetIconReduze(E_ReduzeAbility ability) const {
    std::shared_ptr<engine::Sprite> icon;
    for (const ReduzeAbilityInfo& info : ReduzeAbilities)
        if (info.Name == ability)
            icon = info.Icon;
    return icon;
}

std::shared_ptr<engine::Sprite> AbilitiesDatabase::OnGetIconRovuza(E_RovuzaAbility ability) const {
    std::shared_ptr<engine::Sprite> icon;
    for (const RovuzaAbilityInfo& info : RovuzaAbilities)
        if (info.Name == ability)
            icon = info.Icon;
    return icon;
}

} // namespace brisal
