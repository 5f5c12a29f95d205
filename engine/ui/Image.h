#pragma once
// A sprite on a canvas, simple, sliced, tiled or filled (a fill amount cuts it), with an
// optional alpha threshold below which pointer hits pass through.

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UnitFloat.h"

#include <memory>

namespace engine {

class Sprite;

ENGINE_ENUM(ImageType, Simple, Sliced, Tiled, Filled)
ENGINE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)
public:
    static void Reflect(TypeBuilder<Image>& t);

    // The sprite and the hit threshold are written through their setters, which tell the layout
    // (see RectTransform).
    /// The picture; null draws a plain rectangle.
    std::shared_ptr<Sprite> sprite;
    void SetSprite(std::shared_ptr<Sprite> value);
    /// How the sprite fills the rectangle.
    ImageType type = ImageType::Simple;
    /// How a filled image is cut, from which side, and which way round.
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's shape inside the rectangle.
    bool preserveAspect = false;
    /// Pointer hits need at least this alpha (sprite alpha x colour alpha x groups' alpha); 0 takes every
    /// hit.
    float alphaHitTestMinimumThreshold = 0.0f;
    void SetAlphaHitTestMinimumThreshold(float value);

    /// How much of a filled image shows, 0..1.
    float fillAmount() const { return fillAmount_.value; }
    /// Sets the fill, clamped to 0..1.
    void SetFillAmount(float value) { fillAmount_.value = UnitFloat::Clamp(value); }

    /// Tests the alpha at the point against the threshold.
    bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const override;
    /// The threshold and the sprite the alpha test reads.
    HitInputs RaycastInputs() const override { return {alphaHitTestMinimumThreshold, sprite.get()}; }

private:
    UnitFloat fillAmount_;
};

} // namespace engine
