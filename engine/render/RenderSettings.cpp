/*
 * Gives static access to one set of fog, sky and ambient values held by the render world. Setters
 * store what they are given, with no range checks. A SceneLighting component writes its whole set
 * over those values when it wakes, so whichever wrote last, component or setter, decides the look.
 * The environment update counter lives in the same state.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SceneLighting)

RenderSettingsState& RenderSettings::State() {
    // Returns a reference to the live state, so a write through it takes effect for every getter
    // here.
    return RenderWorld::Get().renderSettings;
}

bool RenderSettings::fog() {
    return State().fog;
}
void RenderSettings::SetFog(bool value) {
    State().fog = value;
}
Color RenderSettings::fogColor() {
    return State().fogColor;
}
void RenderSettings::SetFogColor(const Color& value) {
    State().fogColor = value;
}
float RenderSettings::fogDensity() {
    return State().fogDensity;
}
void RenderSettings::SetFogDensity(float value) {
    State().fogDensity = value;
}
FogMode RenderSettings::fogMode() {
    return State().fogMode;
}
void RenderSettings::SetFogMode(FogMode value) {
    State().fogMode = value;
}
float RenderSettings::fogStartDistance() {
    return State().fogStartDistance;
}
void RenderSettings::SetFogStartDistance(float value) {
    State().fogStartDistance = value;
}
float RenderSettings::fogEndDistance() {
    return State().fogEndDistance;
}
void RenderSettings::SetFogEndDistance(float value) {
    State().fogEndDistance = value;
}
std::shared_ptr<Material> RenderSettings::skybox() {
    return State().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    // A null material clears the sky.
    State().skybox = std::move(material);
}
Color RenderSettings::ambientLight() {
    return State().ambientLight;
}
void RenderSettings::SetAmbientLight(const Color& value) {
    State().ambientLight = value;
}
float RenderSettings::ambientIntensity() {
    return State().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float value) {
    State().ambientIntensity = value;
}
float RenderSettings::reflectionIntensity() {
    return State().reflectionIntensity;
}
void RenderSettings::SetReflectionIntensity(float value) {
    State().reflectionIntensity = value;
}

void DynamicGI::UpdateEnvironment() {
    // No lighting is computed here; the counter is the only effect.
    ++RenderSettings::State().environmentUpdates;
}
int DynamicGI::updateEnvironmentCount() {
    return RenderSettings::State().environmentUpdates;
}

// Lists the same ten values that Awake copies. A new lighting value needs a line in both, besides
// its member in the component and in RenderSettingsState.
void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    ENGINE_FIELD(fog);
    ENGINE_FIELD(fogColor);
    ENGINE_FIELD(fogDensity);
    ENGINE_FIELD(fogMode);
    ENGINE_FIELD(fogStartDistance);
    ENGINE_FIELD(fogEndDistance);
    ENGINE_FIELD(skybox);
    ENGINE_FIELD(ambientLight);
    ENGINE_FIELD(ambientIntensity);
    ENGINE_FIELD(reflectionIntensity);
}

// Copies one way and only at waking, so later edits to the component's fields do not reach the
// settings by themselves. Fields left at their defaults are copied too: fog left false turns fog
// off, and a null skybox removes the current one. The environment update count is left alone and
// runs on.
void SceneLighting::Awake() {
    RenderSettingsState& s = RenderSettings::State();
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogDensity = fogDensity;
    s.fogMode = fogMode;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    s.skybox = skybox;
    s.ambientLight = ambientLight;
    s.ambientIntensity = ambientIntensity;
    s.reflectionIntensity = reflectionIntensity;
}

} // namespace engine
