/*
 * Swaps the overlay texture for one of the requested size; a width or height below 1 is logged and
 * leaves the current texture in place.
 */
#include "characters/camera/RandomPositionBehaviour.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderTexture.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RandomPositionBehaviour)

void RandomPositionBehaviour::Reflect(engine::TypeBuilder<RandomPositionBehaviour>& t) {
    ENGINE_FIELD(ThisRenderTexture);
}

void RandomPositionBehaviour::OnSetRenderTextureResolution(int width, int height) {
    if (width < 1 || height < 1) {
        LogError("OnSetRenderTextureResolution({}, {}) needs a size of at least 1 x 1; the overlay texture "
                 "is kept",
                 width, height);
        return;
    }
    // Assignment releases only this component's share of the old texture; another holder of it
    // keeps the old size.
    ThisRenderTexture = std::make_shared<engine::RenderTexture>(
        width, height, 0, engine::RenderTextureFormat::Default, engine::RenderTextureReadWrite::Linear);
    ThisRenderTexture->useDynamicScale = true;
}

} // namespace brisal
