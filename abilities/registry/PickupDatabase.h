#pragma once
// The table of carriable items: one child object per item definition, each with a PickupObjects
// component, copied into records at creation. Drop places, the wool dispenser and puzzles look
// items up by type.

#include "core/common/E_ReduzeAbility.h"
#include "core/common/PickupInfo.h"
#include "engine/core/Component.h"
#include "engine/core/SingletonRef.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Prefab;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// One item definition, on a child of the pickup table.
class PickupObjects : public engine::Behaviour {
    ENGINE_COMPONENT(PickupObjects, engine::Behaviour)
public:
    E_PickUpable ThisPickupable = E_PickUpable::WoolRed;
    std::shared_ptr<engine::Sprite> ThisIcon;
    engine::Color ThisColor{1, 1, 1, 1};
    /// Template of the carried item.
    std::shared_ptr<engine::Prefab> ThisPrefab;

    static void Reflect(engine::TypeBuilder<PickupObjects>& t);
};

class PickupDatabase : public engine::Behaviour {
    ENGINE_COMPONENT(PickupDatabase, engine::Behaviour)
public:
    /// The first table created.
    static engine::SingletonRef<PickupDatabase> Instance;

    /// One record per definition child, in child order.
    std::vector<PickupInfo> Pickups;

    static void Reflect(engine::TypeBuilder<PickupDatabase>& t);

    /// A copy of the first record of that type; the all-zero record (no item) when there is none.
    PickupInfo OnReturnPickupInfo(E_PickUpable _type) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
