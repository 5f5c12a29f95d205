#include "engine/render/Light.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light)

void Light::Reflect(TypeBuilder<Light>& t) {
    // "type" names the component in scene data, so the light's kind is read as "lightType".
    t.Field("lightType", &Light::type);
    ENGINE_FIELD(intensity);
    ENGINE_FIELD(range);
    ENGINE_FIELD(color);
    ENGINE_FIELD(spotAngle);
    ENGINE_FIELD(shadowStrength);
    ENGINE_FIELD(shadows);
    ENGINE_FIELD(cullingMask);
    ENGINE_FIELD(bounceIntensity);
}

void Light::OnEnable() {
    RenderWorld::Get().lights.Add(this);
}

void Light::OnDisable() {
    RenderWorld::Get().lights.Remove(this);
}

} // namespace engine
