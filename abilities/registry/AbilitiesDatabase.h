#pragma once
// The registry of both characters' abilities and of the Reduze abilities known so far. So far the
// records and the icon lookups; filling them from the children and the known list's saving come with
// the registry itself.

#include "abilities/registry/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/SingletonRef.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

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

class AbilitiesDatabase : public engine::Behaviour {
    ENGINE_COMPONENT(AbilitiesDatabase, engine::Behaviour)
public:
    /// The first database created.
    static engine::SingletonRef<AbilitiesDatabase> Instance;

    std::vector<ReduzeAbilityInfo> ReduzeAbilities;
    std::vector<RovuzaAbilityInfo> RovuzaAbilities;
    /// The names of the known Reduze abilities, in the order learned.
    std::vector<std::string> knownAbilities;

    static void Reflect(engine::TypeBuilder<AbilitiesDatabase>& t);

    /// The icon of the last record of that name; none when there is none.
    std::shared_ptr<engine::Sprite> OnGetIconReduze(E_ReduzeAbility ability) const;
    std::shared_ptr<engine::Sprite> OnGetIconRovuza(E_RovuzaAbility ability) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
