#pragma once
// Wind settings that trees, grass and particles with external forces would follow.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace engine {

ENGINE_ENUM(WindZoneMode, Directional, Spherical)

class WindZone : public Component {
    ENGINE_COMPONENT(WindZone, Component)
public:
    static void Reflect(TypeBuilder<WindZone>& t);

    /// Directional wind blows along the object's forward; spherical wind blows out from it.
    WindZoneMode mode = WindZoneMode::Directional;
    /// Reach of spherical wind.
    float radius = 20.0f;
    /// Base strength.
    float windMain = 1.0f;
    /// Strength of the random variation.
    float windTurbulence = 1.0f;
    /// Strength of the gusts.
    float windPulseMagnitude = 0.5f;
    /// Gusts per second.
    float windPulseFrequency = 0.01f;
};

} // namespace engine
