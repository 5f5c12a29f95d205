#pragma once
// One pickup definition as a value, copied whole wherever it travels. The all-zero record (no name,
// type 0, colour (0, 0, 0, 0), no template, no icon) stands for no item.

#include "core/common/E_ReduzeAbility.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>

namespace engine {
class Prefab;
class Sprite;
} // namespace engine

namespace brisal {

struct PickupInfo {
    /// The name of the definition's child object.
    std::string PickupName;
    E_PickUpable PickupType = E_PickUpable::WoolRed;
    engine::Color PickupColor{0, 0, 0, 0};
    /// Template of the carried item.
    std::shared_ptr<engine::Prefab> PickupPrefab;
    std::shared_ptr<engine::Sprite> PickupIcon;
};

} // namespace brisal
