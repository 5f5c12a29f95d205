#include "characters/hud/CamouflageUIController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CamouflageUIController)

void CamouflageUIController::Reflect(engine::TypeBuilder<CamouflageUIController>&) {}

void CamouflageUIController::OnShowCamouflage(std::shared_ptr<engine::Texture>, std::string, std::string) {}

void CamouflageUIController::OnHideCamouflage() {}

} // namespace brisal
