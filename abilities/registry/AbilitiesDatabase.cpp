/*
 * Builds the ability records from the child objects at creation and answers icon lookups from
 * them. The stored list of known names has to be read before the children are walked, because each
 * Reduze record takes its known flag from that list. Later additions change the records and the
 * list together, then save the whole list under the key that the load used.
 */
#include "abilities/registry/AbilitiesDatabase.h"

#include "abilities/registry/ReduzeAbility.h"
#include "core/save/Serializer.h"
#include "core/save/StoredList.h"

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilitiesDatabase)

engine::SingletonRef<AbilitiesDatabase> AbilitiesDatabase::Instance;

namespace {
constexpr const char* kSavedKey = "savedKnownAbilities";
} // namespace

void AbilitiesDatabase::Reflect(engine::TypeBuilder<AbilitiesDatabase>&) {}

void AbilitiesDatabase::Awake() {
    Instance.Claim(this);

    savedKnownAbilities = Serializer::OnLoadString(kSavedKey);
    knownAbilities = SplitStoredList(savedKnownAbilities);

    // Copy the children first: switching a child off must not disturb the walk.
    const std::vector<engine::Transform*> children = transform()->Children();
    for (engine::Transform* child : children) {
        engine::GameObject* object = child->gameObject();
        if (auto* reduze = object->GetComponent<ReduzeAbility>()) {
            const std::string name = engine::EnumName(reduze->Name);
            // The stored list holds enum value names, so the match is by text. A stored name that
            // no child defines stays in the list and is written back with the next save.
            const bool known = std::find(knownAbilities.begin(), knownAbilities.end(), name) != knownAbilities.end();
            ReduzeAbilities.push_back({reduze->Name, reduze->Icon, known});
        } else if (auto* rovuza = object->GetComponent<RovuzaAbility>()) {
            RovuzaAbilities.push_back({rovuza->Name, rovuza->Icon, false, false});
        }
    }
    // Covers every child, including those that gave no record.
    for (engine::Transform* child : children)
        child->gameObject()->SetActive(false);
}

void AbilitiesDatabase::OnDestroy() {
    Instance.Release(this);
}

void AbilitiesDatabase::OnAddKnown(const std::string& _name) {
    // Every record of that name becomes known, so that a second definition of the same ability
    // agrees with the first (as it does after a reload).
    bool found = false;
    for (ReduzeAbilityInfo& info : ReduzeAbilities) {
        if (engine::EnumName(info.Name) == _name) {
            info.Known = true;
            found = true;
        }
    }
    // Saves only on a real change: a name without a record is not stored, and a name already
    // listed is not stored twice.
    if (!found || std::find(knownAbilities.begin(), knownAbilities.end(), _name) != knownAbilities.end())
        return;
    knownAbilities.push_back(_name);
    Serializer::OnSave(kSavedKey, JoinStoredList(knownAbilities));
}

std::shared_ptr<engine::Sprite> AbilitiesDatabase::OnGetIconReduze(E_ReduzeAbility ability) const {
    std::shared_ptr<engine::Sprite> icon;
    // There is no early exit, so when two records share a name the later one decides, even if its
    // icon is empty.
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
