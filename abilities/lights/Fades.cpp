/*
 * Changes a material's alpha or a light's intensity a little each frame. No fade keeps a timer:
 * the current value is read back from the material or light, stepped by the frame time and written
 * again, so a fade carries on from whatever value it finds. The material fades go through
 * OwnMaterial and skip the frame when it returns null.
 */
#include "abilities/lights/Fades.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FadeIn)
ENGINE_REGISTER_COMPONENT(FadeOut)
ENGINE_REGISTER_COMPONENT(FadeInMesh)
ENGINE_REGISTER_COMPONENT(FadeInLight)

namespace {

/// The renderer's own material; null (nothing to fade) without a renderer or material.
engine::Material* OwnMaterial(engine::MeshRenderer* renderer) {
    return renderer ? renderer->material().get() : nullptr;
}

} // namespace

void FadeIn::Reflect(engine::TypeBuilder<FadeIn>& t) {
    ENGINE_FIELD(speed);
}

void FadeIn::Start() {
    thisRenderer = GetComponent<engine::MeshRenderer>();
}

void FadeIn::Update() {
    engine::Material* material = OwnMaterial(thisRenderer.Get());
    if (!material)
        return;
    const float alpha = material->color().a;
    if (alpha >= 1.0f)
        return;
    // At speed 2 a frame of 0.02 s adds 0.04, so a fade from 0 to 1 takes half a second.
    const float next = alpha + speed * engine::Time::deltaTime();
    // Red, green and blue are written as 1, so any tint the material had turns white on the first
    // step.
    material->SetColor(engine::Color(1.0f, 1.0f, 1.0f, next));
    // Logged once per fade, because the next frame finds alpha at 1 or more and returns early.
    if (next >= 1.0f)
        LogInfo("faded in");
}

void FadeOut::Reflect(engine::TypeBuilder<FadeOut>& t) {
    ENGINE_FIELD(speed);
}

void FadeOut::Start() {
    thisRenderer = GetComponent<engine::MeshRenderer>();
}

void FadeOut::Update() {
    engine::Material* material = OwnMaterial(thisRenderer.Get());
    if (!material)
        return;
    const float alpha = material->color().a;
    if (alpha <= 0.0f)
        return;
    // Mirrors FadeIn with the sign reversed, again writing white with the new alpha.
    const float next = alpha - speed * engine::Time::deltaTime();
    material->SetColor(engine::Color(1.0f, 1.0f, 1.0f, next));
    if (next <= 0.0f)
        LogInfo("faded out");
}

void FadeInMesh::Update() {
    engine::Material* material = OwnMaterial(GetComponent<engine::MeshRenderer>());
    if (!material)
        return;
    float alpha = material->color().a;
    // Taken before the step, so the message below appears only on the frame that crosses 1,
    // although the colour goes on being written afterwards.
    const bool fading = alpha < 1.0f;
    if (fading)
        alpha += engine::Time::deltaTime();
    material->SetColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
    if (fading && alpha >= 1.0f)
        LogInfo("faded in");
}

void FadeInLight::Update() {
    if (engine::Light* light = GetComponent<engine::Light>())
        light->intensity += kRate * engine::Time::deltaTime();
}

} // namespace brisal
