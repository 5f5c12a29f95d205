/*
 * Puts fabric textures on the knitting screen's images and passes a click on a fabric button to
 * the knitting machine's controller. The button supplies its channel, its body part and itself,
 * and the controller's coroutine does the applying.
 */
#include "characters/hud/FabricTooltip.h"

#include "characters/fronts/MachineScreens.h"
#include "characters/hud/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FabricTooltip)
ENGINE_REGISTER_COMPONENT(FabricTooltipController)

void FabricTooltip::Reflect(engine::TypeBuilder<FabricTooltip>& t) {
    ENGINE_FIELD(AlbedoImage).Required();
}

void FabricTooltip::OnSetupToolTip(std::shared_ptr<engine::Texture2D> _albedo) {
    if (AlbedoImage)
        AlbedoImage->texture = std::move(_albedo);
}

void FabricTooltipController::Reflect(engine::TypeBuilder<FabricTooltipController>& t) {
    ENGINE_FIELD(ThisBodyPart);
    ENGINE_FIELD(RGB);
    ENGINE_FIELD(ThisRawImage).Required();
    ENGINE_HANDLER(OnClickButton);
}

// The test looks for the character 1 anywhere in the object's name, so a name with 10 or 21 in it
// also gets scale 1.7; other names get 1.45. Renaming these objects can change their size.
void FabricTooltipController::Start() {
    // The first slot's buttons are drawn larger.
    const float scale = gameObject()->name().find('1') != std::string::npos ? 1.7f : 1.45f;
    transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
}

void FabricTooltipController::OnUpdateToolTip(std::shared_ptr<engine::Texture> _texture) {
    if (ThisRawImage)
        ThisRawImage->texture = std::move(_texture);
}

void FabricTooltipController::OnClickButton() {
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui || !ui->KnittingMachineUIController) {
        LogError("no KnittingMachineUIController on the UIManager: the fabric is not applied");
        return;
    }
    // The coroutine is started on this button, not on the machine's controller.
    StartCoroutine(ui->KnittingMachineUIController->OnSetNewTextureController(RGB, ThisBodyPart, this));
}

} // namespace brisal
