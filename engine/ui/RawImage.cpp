#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RawImage)

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
    t.Field("texture", &RawImage::texture);
    t.Field("uvRect", &RawImage::uvRect);
}

} // namespace engine
