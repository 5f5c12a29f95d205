#pragma once
// The registry of both characters' abilities and of the Reduze abilities known so far. At creation it
// reads the known list from the progress store and copies its children's definitions into records;
// the body-part registry adds to the known list as parts are found.

#include "characters/fronts/AbilityIcons.h"
#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/SingletonRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AbilitiesDatabase : public engine::Behaviour {
    ENGINE_COMPONENT(AbilitiesDatabase, engine::Behaviour)
public:
    /// The first database created.
    static engine::SingletonRef<AbilitiesDatabase> Instance;

    std::vector<ReduzeAbilityInfo> ReduzeAbilities;
    std::vector<RovuzaAbilityInfo> RovuzaAbilities;
    /// The known list exactly as read from "savedKnownAbilities" at creation; not updated afterwards.
    std::string savedKnownAbilities;
    /// The names of the known Reduze abilities, in the order learned.
    std::vector<std::string> knownAbilities;

    static void Reflect(engine::TypeBuilder<AbilitiesDatabase>& t);

    /// The icon of the last record of that name; none when there is none.
    std::shared_ptr<engine::Sprite> OnGetIconReduze(E_ReduzeAbility ability) const;
    std::shared_ptr<engine::Sprite> OnGetIconRovuza(E_RovuzaAbility ability) const;

    /// Marks the Reduze ability of that value name known; the first time, appends it to the known
    /// list and saves the list. A name no record has changes nothing.
    void OnAddKnown(const std::string& _name);


protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
