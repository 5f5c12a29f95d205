#pragma once
// A light's settings as the scene and the game set them (nothing is lit).

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

namespace engine {

ENGINE_ENUM(LightType, Spot, Directional, Point, Area)
ENGINE_ENUM(LightShadows, None, Hard, Soft)

class Light : public Component {
    ENGINE_COMPONENT(Light, Component)
public:
    /// Scene data: "lightType", "intensity", "range", "color", "spotAngle", "shadowStrength", "shadows",
    /// "cullingMask", "bounceIntensity".
    static void Reflect(TypeBuilder<Light>& t);

    /// Spot, directional, point or area.
    LightType type = LightType::Point;
    /// Brightness multiplier.
    float intensity = 1.0f;
    /// Reach of point and spot lights in world units.
    float range = 10.0f;
    /// Colour of the light.
    Color color = Color::White;
    /// Full cone angle of a spot light in degrees.
    float spotAngle = 30.0f;
    /// How dark the shadows are (0..1).
    float shadowStrength = 1.0f;
    /// Shadows cast: none, hard or soft.
    LightShadows shadows = LightShadows::None;
    /// Bit mask of the layers it lights.
    int cullingMask = -1;
    /// Strength of the light bounced by global illumination.
    float bounceIntensity = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
