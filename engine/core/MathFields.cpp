// Scene-data fields of the math types that scenes can hold. They live here, beside the field codecs,
// so that engine/math needs nothing of the core.

#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"

namespace engine {

void Bounds::Reflect(StructBuilder<Bounds>& s) {
    ENGINE_STRUCT_FIELD(center);
    ENGINE_STRUCT_FIELD(extents);
}

} // namespace engine
