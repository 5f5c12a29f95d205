#include "creature/feedback/FeedbackUIController.h"

#include "creature/fabrics/Fabric.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FeedbackUIController)

void FeedbackUIController::Reflect(engine::TypeBuilder<FeedbackUIController>&) {}

void FeedbackUIController::OnCollectNewFabric(Fabric*) {}

void FeedbackUIController::OnCollectNewAnimal(std::string, std::shared_ptr<engine::Texture2D>) {}

void FeedbackUIController::OnCollectNewMemory(std::string) {}

void FeedbackUIController::OnCollectNewCave(std::string) {}

void FeedbackUIController::OnCollectNewSnake() {}

} // namespace brisal
