#include "abilities/scan/ScanableObject.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ScanableObject)

void ScanableObject::Reflect(engine::TypeBuilder<ScanableObject>& t) {
    ENGINE_FIELD(Scanable);
    ENGINE_FIELD(FabricReward);
}

} // namespace brisal
