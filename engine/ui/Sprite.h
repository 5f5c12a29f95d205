#pragma once
// A picture cut from a texture, as images show it. Asset files:
//   {"kind": "Sprite", "texture": "Textures/Icons", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//    "pixelsPerUnit": 100}
// Without "rect" the sprite covers the whole texture.

#include "engine/assets/Asset.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace engine {

class Texture2D;

class Sprite : public Asset {
public:
    const char* Kind() const override { return "Sprite"; }

    /// The texture it is cut from; null for a sprite made without one.
    std::shared_ptr<Texture2D> texture;
    /// The part of the texture in pixels.
    Rect rect;
    /// The picture's origin as a fraction of its size.
    Vector2 pivot{0.5f, 0.5f};
    /// Texture pixels per world unit.
    float pixelsPerUnit = 100.0f;

    /// A sprite over a texture part (the whole texture when `area` is empty).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect area = {},
                                          Vector2 pivot = Vector2(0.5f, 0.5f), float pixelsPerUnit = 100.0f);
    /// The alpha at (u, v) in 0..1 of the sprite (a picture's read from its file); 1 without a texture.
    float AlphaAt(Vector2 uv) const;
};

/// Makes "Sprite" records loadable; from RegisterEngineTypes.
void RegisterSpriteAssets();

} // namespace engine
