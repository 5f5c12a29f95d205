/*
 * Registers the component and lists the fields that reflection can reach, texture and UV window.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RawImage)

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
    ENGINE_FIELD(texture);
    ENGINE_FIELD(uvRect);
}

} // namespace engine
