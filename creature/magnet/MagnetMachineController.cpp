#include "creature/magnet/MagnetMachineController.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachineController)

void MagnetMachineController::Reflect(engine::TypeBuilder<MagnetMachineController>& t) {
    ENGINE_FIELD(ReduzeEnterObject);
    ENGINE_FIELD(ReduzeExitObject);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_FIELD(MagnetMachineBehaviour);
}

// Out of the pointer's ray queries; the marks keep their heading alone, so Reduze stands upright
// whatever their tilt.
void MagnetMachineController::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    for (engine::GameObject* mark : {ReduzeEnterObject.Get(), ReduzeExitObject.Get()}) {
        if (!mark)
            continue;
        engine::Transform* transform = mark->transform();
        const glm::vec3 forward = transform->rotation() * glm::vec3(0, 0, 1);
        transform->SetRotation(glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0)));
    }
}

} // namespace brisal
