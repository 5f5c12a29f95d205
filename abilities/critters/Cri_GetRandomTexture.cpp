/*
 * Picks one texture at random when it starts and sets it as the main texture of the target's
 * renderer.
 */
#include "abilities/critters/Cri_GetRandomTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Cri_GetRandomTexture)

void Cri_GetRandomTexture::Reflect(engine::TypeBuilder<Cri_GetRandomTexture>& t) {
    ENGINE_FIELD(textures);
    ENGINE_FIELD(targetGameObject);
}

void Cri_GetRandomTexture::Start() {
    // The fallback to the own object means target is set before the renderer is looked up.
    engine::GameObject* target = targetGameObject ? targetGameObject.Get() : gameObject();
    myRenderer = target->GetComponent<engine::Renderer>();
    const std::shared_ptr<engine::Texture>* chosen = engine::Random::Global().PickOrNull(textures);
    // A null pick means the list is empty; the material is not touched then.
    if (!chosen || !myRenderer)
        return;
    if (std::shared_ptr<engine::Material> material = myRenderer->material())
        material->SetMainTexture(*chosen);
}

} // namespace brisal
