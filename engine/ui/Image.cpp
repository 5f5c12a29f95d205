/*
 * Registers the image's fields with reflection, reports changes of the sprite and the hit
 * threshold to the layout, and decides whether a pointer hit counts. The hit test multiplies the
 * drawn colour's alpha by the sprite's alpha under the point and compares the product with the
 * threshold.
 */
#include "engine/ui/Image.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <glm/geometric.hpp>

#include <bit>
#include <cstdint>

namespace engine {

ENGINE_REGISTER_COMPONENT(Image)

void Image::Reflect(TypeBuilder<Image>& t) {
    ENGINE_FIELD(sprite);
    ENGINE_FIELD(type);
    ENGINE_FIELD(fillMethod);
    t.Field("fillAmount", &Image::fillAmount_);
    ENGINE_FIELD(fillOrigin);
    ENGINE_FIELD(fillClockwise);
    ENGINE_FIELD(preserveAspect);
    ENGINE_FIELD(alphaHitTestMinimumThreshold);
    ENGINE_HANDLER(SetFillAmount);
}

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    // Compared before the move below, which empties the argument.
    if (value != sprite)
        TellLayout();
    sprite = std::move(value);
}

void Image::SetAlphaHitTestMinimumThreshold(float value) {
    // Compares bits, so setting the same NaN again is no change, while 0 and -0 differ.
    if (std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(alphaHitTestMinimumThreshold))
        TellLayout();
    alphaHitTestMinimumThreshold = value;
}

bool Image::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (alphaHitTestMinimumThreshold <= 0.0f)
        return true;
    float alpha = DrawnColor().a;
    RectTransform* rt = rectTransform();
    if (sprite && rt) {
        // Where the point lies in the rectangle, as 0..1 along its bottom and left edges.
        auto c = rt->GetWorldCorners();
        Vector2 p = screenPoint;
        Vector2 origin, right, up;
        if (eventCamera) {
            Vector3 s0 = eventCamera->WorldToScreenPoint(c[0]);
            origin = Vector2(s0);
            right = Vector2(eventCamera->WorldToScreenPoint(c[3])) - origin;
            up = Vector2(eventCamera->WorldToScreenPoint(c[1])) - origin;
        } else {
            // Without a camera the world corners are taken as screen pixels.
            origin = Vector2(c[0]);
            right = Vector2(c[3]) - origin;
            up = Vector2(c[1]) - origin;
        }
        float rr = glm::dot(right, right), uu = glm::dot(up, up);
        // Projects the point onto each edge, which also works for a rotated rectangle: 50 pixels
        // along a 200 pixel edge gives 50 * 200 / 40000 = 0.25. An edge of no length gives 0
        // instead of dividing by zero.
        Vector2 uv(rr > 0 ? glm::dot(p - origin, right) / rr : 0.0f,
                   uu > 0 ? glm::dot(p - origin, up) / uu : 0.0f);
        alpha *= sprite->AlphaAt(uv);
    }
    return alpha >= alphaHitTestMinimumThreshold;
}

} // namespace engine
