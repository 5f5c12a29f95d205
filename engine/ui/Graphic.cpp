/*
 * Keeps the layout cache informed of what a pointer ray cast reads from a graphic, and works out
 * the colour it is drawn with. The setters and fades compare new with old before storing, so a
 * write that changes nothing leaves cached casts standing. Being enabled or disabled also marks
 * the layout, and adds the graphic to the UI module or removes it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflection.h"
#include "engine/render/SameBits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Graphic)

std::uint64_t Graphic::tintChanges_ = 0;

Graphic::Graphic() {
    RectTransform::PartsChanged();
}

Graphic::~Graphic() {
    RectTransform::PartsChanged();
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    ENGINE_FIELD(color);
    ENGINE_FIELD(raycastTarget);
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

RectTransform* Graphic::rectTransform() const {
    // A null result is kept too, so an object without a rectangle is not searched again until the
    // epoch moves.
    if (rectSeen_ != RectTransform::RectsEpoch()) {
        rect_ = GetComponent<RectTransform>();
        rectSeen_ = RectTransform::RectsEpoch();
    }
    return rect_;
}

void Graphic::TellLayout() const {
    if (RectTransform* rt = rectTransform())
        rt->MarkWritten();
}

void Graphic::SetColor(const Color& value) {
    // Only the alpha reaches the layout.
    if (!SameBits(color.a, value.a))
        TellLayout();
    color = value;
}

void Graphic::SetRaycastTarget(bool value) {
    if (raycastTarget != value)
        TellLayout();
    raycastTarget = value;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool, bool useAlpha) {
    if (useAlpha && !SameBits(tint_.a, target.a))
        TellLayout();
    // Without useAlpha the old tint alpha stays: a target alpha of 0 over a tint alpha of 1 gives
    // 1, so the layout need not be told.
    const Color tint = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
    if (!SameBits(tint_, tint) || !SameBits(fadeDuration_, duration))
        ++tintChanges_;
    tint_ = tint;
    fadeDuration_ = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool) {
    if (!SameBits(alpha_, alpha))
        TellLayout();
    alpha_ = alpha;
    fadeDuration_ = duration;
}

Color Graphic::DrawnColor() const {
    Color c = color * tint_;
    // Inside a layout pass the groups' effect is already known; otherwise walk up for it.
    const RectTransform* rt = rectTransform();
    const RectTransform::Placement* placed = rt ? rt->TrustedPlacement() : nullptr;
    // The alphas multiply: 0.8 so far, a fade of 0.5 and a group alpha of 0.5 give 0.2.
    c.a *= alpha_ * (placed ? placed->effect.alpha : CanvasGroup::Resolve(gameObject()).alpha);
    return c;
}

bool Graphic::Raycast(Vector2, const Camera*) const {
    return true;
}

void Graphic::OnEnable() {
    TellLayout();
    if (auto* ui = UiModule::Current())
        ui->Add(this);
}

void Graphic::OnDisable() {
    TellLayout();
    if (auto* ui = UiModule::Current())
        ui->Remove(this);
}

} // namespace engine
