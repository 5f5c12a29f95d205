#pragma once
// A texture shown as it is on a canvas, through a UV window.

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace engine {

class Texture;

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage, Graphic)
public:
    static void Reflect(TypeBuilder<RawImage>& t);

    /// Any texture: 2D, array slice or render texture.
    std::shared_ptr<Texture> texture;
    /// The part of the texture shown, in 0..1.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
