#include "abilities/scan/ScannerEffect.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ScannerEffect)

void ScannerEffect::Reflect(engine::TypeBuilder<ScannerEffect>& t) {
    ENGINE_FIELD(Material);
}

} // namespace brisal
