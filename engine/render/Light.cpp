#include "engine/render/Light.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light)

void Light::Reflect(TypeBuilder<Light>& t) {
    // "type" names the component in scene data, so the light's kind is read as "lightType".
    t.Field("lightType", &Light::type);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("color", &Light::color);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadowStrength", &Light::shadowStrength);
    t.Field("shadows", &Light::shadows);
    t.Field("cullingMask", &Light::cullingMask);
    t.Field("bounceIntensity", &Light::bounceIntensity);
}

} // namespace engine
