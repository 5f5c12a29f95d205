// Scene-data fields of the math types that scenes can hold. They live here, beside the field codecs,
// so that engine/math needs nothing of the core.

#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"

namespace engine {

void Bounds::Reflect(StructBuilder<Bounds>& s) {
    s.Field("center", &Bounds::center);
    s.Field("extents", &Bounds::extents);
}

} // namespace engine
