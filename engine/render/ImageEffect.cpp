/*
 * Keeps an effect in the render world's imageEffects list from OnEnable until OnDisable takes it
 * out.
 */
#include "engine/render/ImageEffect.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ImageEffect)

void ImageEffect::OnEnable() {
    RenderWorld::Get().imageEffects.Add(this);
}

void ImageEffect::OnDisable() {
    RenderWorld::Get().imageEffects.Remove(this);
}

} // namespace engine
