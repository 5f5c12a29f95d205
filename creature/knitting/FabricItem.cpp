/*
 * Fills a list entry from a FabricInfo and gives its stored copy of that info back to the screen
 * on a click. OnSetInfo has to come before a click can select anything, as it supplies both the
 * screen and the info.
 */
#include "creature/knitting/FabricItem.h"

#include "creature/fabrics/Fabric.h"
#include "creature/knitting/KnittingMachineUIController.h"

#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FabricItem)

void FabricItem::Reflect(engine::TypeBuilder<FabricItem>& t) {
    ENGINE_FIELD(thisImage);
    ENGINE_FIELD(thisText);
    ENGINE_HANDLER(OnClickButton);
}

void FabricItem::OnSetInfo(KnittingMachineUIController* _screen, const FabricInfo& _info) {
    thisKnittingMachineController = _screen;
    thisFabricInfo = _info;
    // An info without a fabric clears the picture, so a refilled entry does not keep its previous
    // one.
    if (engine::RawImage* image = thisImage)
        image->texture = _info.Fabric ? _info.Fabric->Albedo : nullptr;
    if (engine::Text* text = thisText)
        text->text = _info.Name;
}

void FabricItem::OnClickButton() {
    if (KnittingMachineUIController* screen = thisKnittingMachineController)
        screen->OnSelectFabricItem(thisFabricInfo);
}

} // namespace brisal
