/*
 * Answers questions about a fabric by turning the enum value into its name and passing that string
 * to the HUD badge, the creature or the fabric catalogue. The helpers hold no state and look their
 * source up on each call, falling back to false, 0 or an empty record when it is absent.
 */
#include "puzzles/guards/Camouflage.h"

#include "characters/hub/Hub.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/UIManager.h"
#include "creature/assembly/CreatureController.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/fabrics/FabricInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"

namespace brisal {

std::string Camouflage::Id(E_AllFabrics fabric) {
    return engine::EnumName(fabric);
}

bool Camouflage::Test(E_AllFabrics fabric) {
    const UIManager* ui = UIManager::Instance;
    const CamouflageUIController* badge = ui ? ui->CamouflageUIController.Get() : nullptr;
    return badge && badge->OnGetCamouflage(Id(fabric));
}

float Camouflage::Percentage(E_AllFabrics fabric) {
    const engine::GameObject* body = hub::ReduzeBody();
    const CreatureController* creature = body ? body->GetComponent<CreatureController>() : nullptr;
    return creature ? creature->OnGetFabricPercentage(Id(fabric)) : 0.0f;
}

FabricInfo Camouflage::Lookup(const engine::Component& self, E_AllFabrics fabric) {
    const FabricDatabase* database = FabricDatabase::Instance;
    FabricInfo info = database ? database->OnReturnFabric(Id(fabric)) : FabricInfo{};
    // A missing catalogue and a missing entry both end here, since both leave info.Fabric empty.
    // Callers can test that one member before using the record.
    if (!info.Fabric)
        self.LogError("field 'FabricNeeded': the fabric catalogue holds no '{}'; the fabric is not shown",
                      Id(fabric));
    return info;
}

} // namespace brisal
