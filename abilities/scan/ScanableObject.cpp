#include "abilities/scan/ScanableObject.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ScanableObject)

void ScanableObject::Reflect(engine::TypeBuilder<ScanableObject>& t) {
    ENGINE_FIELD(thisRenderer);
    ENGINE_FIELD(ObjectSize);
    ENGINE_FIELD(Scanable);
    ENGINE_FIELD(FabricReward);
}

void ScanableObject::OnScanningComplete() {
    isComplete = true;
}

void ScanableObject::RemoveLookat() {}

} // namespace brisal
