/*
 * Turns the children that carry an item definition into records at creation and finds those
 * records by item type afterwards. A lookup made before Awake meets an empty table and gets the
 * empty record.
 */
#include "abilities/registry/PickupDatabase.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PickupObjects)
ENGINE_REGISTER_COMPONENT(PickupDatabase)

engine::SingletonRef<PickupDatabase> PickupDatabase::Instance;

void PickupObjects::Reflect(engine::TypeBuilder<PickupObjects>& t) {
    ENGINE_FIELD(ThisPickupable);
    ENGINE_FIELD(ThisIcon);
    ENGINE_FIELD(ThisColor);
    ENGINE_FIELD(ThisPrefab);
}

void PickupDatabase::Reflect(engine::TypeBuilder<PickupDatabase>&) {}

void PickupDatabase::Awake() {
    Instance.Claim(this);
    for (engine::Transform* child : transform()->Children()) {
        engine::GameObject* object = child->gameObject();
        const PickupObjects* definition = object->GetComponent<PickupObjects>();
        if (!definition) {
            // A stray child (a folder, a note) is no item; it must not become an all-zero record
            // that would read as "no item" under a real name.
            LogWarning("child '{}' has no PickupObjects; skipped", object->name());
            continue;
        }
        // The child object's own name goes into the record, so renaming the child in the scene
        // changes the item's recorded name.
        Pickups.push_back({object->name(), definition->ThisPickupable, definition->ThisColor, definition->ThisPrefab,
                           definition->ThisIcon});
    }
}

void PickupDatabase::OnDestroy() {
    Instance.Release(this);
}

PickupInfo PickupDatabase::OnReturnPickupInfo(E_PickUpable _type) const {
    // Stops at the first match, so of two children with the same type the earlier one is returned
    // and the later one is not reachable through this lookup.
    for (const PickupInfo& info : Pickups)
        if (info.PickupType == _type)
            return info;
    return {};
}

} // namespace brisal
