#include "engine/render/WindZone.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(WindZone)

void WindZone::Reflect(TypeBuilder<WindZone>& t) {
    t.Field("mode", &WindZone::mode);
    t.Field("radius", &WindZone::radius);
    t.Field("windMain", &WindZone::windMain);
    t.Field("windTurbulence", &WindZone::windTurbulence);
    t.Field("windPulseMagnitude", &WindZone::windPulseMagnitude);
    t.Field("windPulseFrequency", &WindZone::windPulseFrequency);
}

} // namespace engine
