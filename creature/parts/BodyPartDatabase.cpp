/*
 * Builds one record per child part at creation, merges in the saved known animals and used flags,
 * then settles the start creature as the fallback for each slot. Known animals and worn parts are
 * kept apart: learning an animal saves the list at once, while a change of worn parts stays in
 * memory until OnSaveCurrentBodyPartsToDisk is called. Records are matched to worn parts by
 * pointer, so callers must hand in the catalogue's own objects. Awake restores the used flags but
 * not CurrentAbilities, which stays empty until OnSetCurrentBodyParts or OnGiveAllAbilities fills
 * it.
 */
#include "creature/parts/BodyPartDatabase.h"

#include "abilities/registry/AbilitiesDatabase.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/StoredList.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/parts/BodyPart.h"

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(BodyPartDatabase)

engine::SingletonRef<BodyPartDatabase> BodyPartDatabase::Instance;

namespace {
// Changing this text would leave the known animals of existing saves unread.
constexpr const char* kSavedKey = "savedKnownBodyParts";
} // namespace

void BodyPartDatabase::Reflect(engine::TypeBuilder<BodyPartDatabase>& t) {
    ENGINE_FIELD(StartCreature);
    ENGINE_FIELD(DefaultCreature);
}

void BodyPartDatabase::Awake() {
    Instance.Claim(this);

    // The progress store has read its file, and the ability registry exists, before the root's
    // other components are created.
    savedKnownBodyParts = Serializer::OnLoadString(kSavedKey);
    // Must come before the records are built: Listed searches this list to set each record's known
    // flag.
    knownBodyPartList = SplitStoredList(savedKnownBodyParts);

    // Copy the children first: switching a child off must not disturb the walk.
    const std::vector<engine::Transform*> children = transform()->Children();
    for (engine::Transform* child : children) {
        engine::GameObject* object = child->gameObject();
        BodyPart* part = object->GetComponent<BodyPart>();
        if (!part) {
            LogError("child '{}' has no BodyPart component; it is left out of the catalogue", object->name());
            // Such a child gets no record, yet the second loop still switches it off.
            continue;
        }
        BodyParts.push_back({part->Name, part, Listed(part->Name), Serializer::OnLoadInt(UsedKey(*part)) != 0});
    }
    // The catalogue's parts stay off: the builder wears active copies of them.
    for (engine::Transform* child : children)
        child->gameObject()->SetActive(false);

    // Needs the finished records, since it searches them for the start creature's parts.
    SetDefaultPreset();
}

void BodyPartDatabase::OnDestroy() {
    Instance.Release(this);
}

// The key is built from the animal's name and the enumerator's name, so renaming either one
// orphans the flags already saved.
std::string BodyPartDatabase::UsedKey(const BodyPart& part) {
    return part.Name + "_" + engine::EnumName(part.Type);
}

bool BodyPartDatabase::Listed(std::string_view name) const {
    return std::find(knownBodyPartList.begin(), knownBodyPartList.end(), name) != knownBodyPartList.end();
}

void BodyPartDatabase::SaveKnown() const {
    Serializer::OnSave(kSavedKey, JoinStoredList(knownBodyPartList));
}

void BodyPartDatabase::SetDefaultPreset() {
    for (E_BodyPart slot : {E_BodyPart::ArmLeft, E_BodyPart::ArmRight, E_BodyPart::Body, E_BodyPart::Head,
                            E_BodyPart::Legs}) {
        engine::Ref<engine::GameObject>* field = nullptr;
        switch (slot) {
        case E_BodyPart::ArmLeft: field = &DefaultArmLeft; break;
        case E_BodyPart::ArmRight: field = &DefaultArmRight; break;
        case E_BodyPart::Body: field = &DefaultBody; break;
        case E_BodyPart::Head: field = &DefaultHead; break;
        case E_BodyPart::Legs: field = &DefaultArmLegs; break;
        }
        // Copies of the records: OnAddKnown rewrites the list while this walks it.
        const std::vector<BodyPartInfo> entries = BodyParts;
        // The walk has no early exit: if two parts of the start creature fill the same slot, the
        // later child becomes the default.
        for (const BodyPartInfo& entry : entries) {
            const BodyPart* part = entry.BodyPart.Get();
            if (!part || entry.Name != StartCreature || part->Type != slot)
                continue;
            *field = part->gameObject();
            // Runs once for each slot found. For a start creature with five parts the first call
            // may list and save the name; the other four find it listed and only pass the
            // abilities on again.
            OnAddKnown(part->Name);
        }
    }
    // An empty catalogue has nothing to report; one without the whole start creature does.
    if (!BodyParts.empty() && (!DefaultArmLegs || !DefaultBody || !DefaultArmLeft || !DefaultArmRight || !DefaultHead))
        LogError("the start creature '{}' lacks a part in some slot; Reduze cannot be built whole", StartCreature);
    // A name that matches no record changes nothing, so this animal is listed only if the
    // catalogue has a part of it.
    OnAddKnown(DefaultCreature);
}

void BodyPartDatabase::MakeKnown(BodyPartInfo& entry) {
    entry = BodyPartInfo{entry.Name, entry.BodyPart, true, entry.Used};
    const BodyPart* part = entry.BodyPart.Get();
    AbilitiesDatabase* abilities = AbilitiesDatabase::Instance.Get();
    // The record is already marked known at this point; without a part or a registry only the
    // abilities are not passed on.
    if (!part || !abilities)
        return;
    for (E_ReduzeAbility ability : part->ReduzeAbilityList)
        abilities->OnAddKnown(engine::EnumName(ability));
}

void BodyPartDatabase::OnAddKnown(const std::string& _name) {
    for (BodyPartInfo& entry : BodyParts) {
        if (entry.Name != _name)
            continue;
        MakeKnown(entry);
        // Checked for each matching part: the first of an animal's five parts adds the name, and
        // the other four then find it, so the list is saved once at most.
        if (!Listed(_name)) {
            knownBodyPartList.push_back(_name);
            SaveKnown();
        }
    }
}

void BodyPartDatabase::OnAddAllAnimals() {
    for (BodyPartInfo& entry : BodyParts) {
        MakeKnown(entry);
        if (!Listed(entry.Name))
            knownBodyPartList.push_back(entry.Name);
    }
    // Saved after the loop, so the whole catalogue costs one write instead of one per new animal.
    SaveKnown();
}

engine::GameObject* BodyPartDatabase::OnGetCurrentBodyPart(E_BodyPart _bodyPart) const {
    for (const BodyPartInfo& entry : BodyParts) {
        const BodyPart* part = entry.BodyPart.Get();
        // The first used record in child order wins. With no used head, for example, the loop
        // finds nothing and the switch returns DefaultHead.
        if (entry.Used && part && part->Type == _bodyPart)
            return part->gameObject();
    }
    switch (_bodyPart) {
    case E_BodyPart::Legs: return DefaultArmLegs.Get();
    case E_BodyPart::Body: return DefaultBody.Get();
    case E_BodyPart::ArmLeft: return DefaultArmLeft.Get();
    case E_BodyPart::ArmRight: return DefaultArmRight.Get();
    case E_BodyPart::Head: return DefaultHead.Get();
    }
    return nullptr;
}

void BodyPartDatabase::OnSetCurrentBodyParts(BodyPart* _legs, BodyPart* _body, BodyPart* _armLeft,
                                             BodyPart* _armRight, BodyPart* _head) {
    // This order decides the order of CurrentAbilities. A null slot brings no abilities and leaves
    // no part of that slot used.
    const BodyPart* worn[] = {_legs, _body, _armLeft, _armRight, _head};
    CurrentAbilities.clear();
    for (const BodyPart* part : worn) {
        if (!part)
            continue;
        for (E_ReduzeAbility ability : part->ReduzeAbilityList)
            if (std::find(CurrentAbilities.begin(), CurrentAbilities.end(), ability) == CurrentAbilities.end())
                CurrentAbilities.push_back(ability);
    }
    for (BodyPartInfo& entry : BodyParts) {
        const BodyPart* part = entry.BodyPart.Get();
        // The null check on the record's part matters: a null in worn would otherwise match a
        // record whose part is gone and mark it used.
        const bool used = part && std::find(std::begin(worn), std::end(worn), part) != std::end(worn);
        entry = BodyPartInfo{entry.Name, entry.BodyPart, entry.Known, used};
    }
}

// Compares each flag with the stored one and writes only differences. Swapping one pair of legs
// for another writes two keys: 0 for the old pair and 1 for the new.
void BodyPartDatabase::OnSaveCurrentBodyPartsToDisk() const {
    for (const BodyPartInfo& entry : BodyParts) {
        const BodyPart* part = entry.BodyPart.Get();
        if (!part)
            continue;
        const std::string key = UsedKey(*part);
        const int stored = Serializer::OnLoadInt(key);
        if (stored == 0 && entry.Used)
            Serializer::OnSave(key, 1);
        else if (stored == 1 && !entry.Used)
            Serializer::OnSave(key, 0);
    }
}

// Leaves the used flags alone, so the added abilities last only until OnSetCurrentBodyParts next
// clears the list.
void BodyPartDatabase::OnGiveAllAbilities() {
    for (E_ReduzeAbility ability : {E_ReduzeAbility::Push, E_ReduzeAbility::Use, E_ReduzeAbility::Fly,
                                    E_ReduzeAbility::Jump, E_ReduzeAbility::Stamp, E_ReduzeAbility::Heavy,
                                    E_ReduzeAbility::PickUp, E_ReduzeAbility::Noise})
        CurrentAbilities.push_back(ability);
    // Comes after the list is filled, so that the buttons are rebuilt with the new abilities in
    // place.
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnUpdateReduzeAbilityButtons();
}

} // namespace brisal
