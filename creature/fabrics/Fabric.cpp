#include "creature/fabrics/Fabric.h"

#include "engine/render/Texture2D.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Fabric)

void Fabric::Reflect(engine::TypeBuilder<Fabric>& t) {
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Type);
    ENGINE_FIELD(Albedo);
    ENGINE_FIELD(Normal);
    ENGINE_FIELD(Smoothness);
}

} // namespace brisal
