/*
 * Keeps the catalogue's records, the list of known ids and the save store in step. Awake reads the
 * saved ids first and then builds one record per child that has a Fabric, since each record's
 * known flag is looked up in that list. Later additions set the flag, append the id and save the
 * whole list again. Look-ups compare the name of the fabric's object, not its shown name.
 */
#include "creature/fabrics/FabricDatabase.h"

#include "core/save/Serializer.h"
#include "core/save/StoredList.h"
#include "creature/fabrics/Fabric.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(FabricDatabase)

engine::SingletonRef<FabricDatabase> FabricDatabase::Instance;

namespace {
constexpr const char* kSavedKey = "savedKnownFabrics";
} // namespace

void FabricDatabase::Reflect(engine::TypeBuilder<FabricDatabase>&) {}

void FabricDatabase::Awake() {
    Instance.Claim(this);

    // The progress store has read its file before the root's other components are created.
    savedKnownFabrics = Serializer::OnLoadString(kSavedKey);
    knownFabricsList = SplitStoredList(savedKnownFabrics);

    for (engine::Transform* child : transform()->Children()) {
        engine::GameObject* object = child->gameObject();
        Fabric* fabric = object->GetComponent<Fabric>();
        if (!fabric) {
            LogError("child '{}' has no Fabric component; it is left out of the catalogue", object->name());
            continue;
        }
        // The shown name comes from the component, the known flag from the object's name: a child
        // named "Knitted12" starts known when the saved list holds "Knitted12", whatever its Name
        // says.
        Fabrics.push_back({fabric->Name, fabric, Listed(object->name())});
    }
}

void FabricDatabase::OnDestroy() {
    Instance.Release(this);
}

// The view borrows the object's name, so it holds only while that object and its name do.
std::string_view FabricDatabase::IdOf(const FabricInfo& info) {
    const Fabric* fabric = info.Fabric.Get();
    return fabric ? std::string_view(fabric->gameObject()->name()) : std::string_view();
}

bool FabricDatabase::Listed(std::string_view id) const {
    return std::find(knownFabricsList.begin(), knownFabricsList.end(), id) != knownFabricsList.end();
}

void FabricDatabase::SaveKnown() const {
    Serializer::OnSave(kSavedKey, JoinStoredList(knownFabricsList));
}

bool FabricDatabase::OnCheckKnown(std::string_view _name) const {
    if (_name.empty())
        return false;
    return std::any_of(Fabrics.begin(), Fabrics.end(),
                       [&](const FabricInfo& info) { return info.Known && IdOf(info) == _name; });
}

void FabricDatabase::OnAddKnown(std::string_view _name) {
    if (_name.empty())
        return;
    // Every record of that id turns known, as a reload would make them.
    bool found = false;
    for (FabricInfo& info : Fabrics) {
        if (IdOf(info) != _name)
            continue;
        info.Known = true;
        found = true;
    }
    // Keeps an id from being listed twice: adding "Knitted12" a second time sets the flags again
    // but neither appends nor saves.
    if (!found || Listed(_name))
        return;
    knownFabricsList.emplace_back(_name);
    SaveKnown();
}

FabricInfo FabricDatabase::OnReturnFabric(std::string_view _name) const {
    if (!_name.empty())
        for (const FabricInfo& info : Fabrics)
            if (IdOf(info) == _name)
                return info;
    return {};
}

std::vector<FabricInfo> FabricDatabase::OnReturnFabrics() const {
    std::vector<FabricInfo> known;
    for (const FabricInfo& info : Fabrics)
        if (info.Known)
            known.push_back(info);
    return known;
}

void FabricDatabase::OnAddAllFabrics() {
    for (FabricInfo& info : Fabrics) {
        info.Known = true;
        const std::string_view id = IdOf(info);
        // A record whose fabric is gone has an empty id and stays off the list. Two children of
        // one name are listed once, because the second finds the first's entry.
        if (!id.empty() && !Listed(id))
            knownFabricsList.emplace_back(id);
    }
    SaveKnown();
}

// The key is the two parts joined without a separator: "Legs" and "Red" give "LegsRed".
// OnSaveUsedFabrics must build it the same way, or stored choices are not found again.
std::string FabricDatabase::OnLoadUsedFabrics(std::string_view bodyPart, std::string_view RGBMask) const {
    return Serializer::OnLoadString(std::string(bodyPart) + std::string(RGBMask));
}

void FabricDatabase::OnSaveUsedFabrics(std::string_view bodyPart, std::string_view RGBMask,
                                       std::string_view fabricName) {
    Serializer::OnSave(std::string(bodyPart) + std::string(RGBMask), fabricName);
}

} // namespace brisal
