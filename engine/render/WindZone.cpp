/*
 * Registers the wind settings as a component and exposes them to reflection by field name; it
 * computes no wind.
 */
#include "engine/render/WindZone.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(WindZone)

void WindZone::Reflect(TypeBuilder<WindZone>& t) {
    ENGINE_FIELD(mode);
    ENGINE_FIELD(radius);
    ENGINE_FIELD(windMain);
    ENGINE_FIELD(windTurbulence);
    ENGINE_FIELD(windPulseMagnitude);
    ENGINE_FIELD(windPulseFrequency);
}

} // namespace engine
