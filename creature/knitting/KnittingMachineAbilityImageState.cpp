/*
 * Fades an ability icon's background towards a target colour. OnSetState only records the target
 * and the order and rewinds time; Update then does the fading. OnSetOriginalState has to be called
 * before a preview replaces the state, because OnReverseState fades back to whatever it stored
 * last.
 */
#include "creature/knitting/KnittingMachineAbilityImageState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineAbilityImageState)

void KnittingMachineAbilityImageState::Reflect(engine::TypeBuilder<KnittingMachineAbilityImageState>& t) {
    ENGINE_FIELD(AniCurve);
    ENGINE_FIELD(lerpSpeed);
    ENGINE_FIELD(order);
}

void KnittingMachineAbilityImageState::Awake() {
    thisImage = gameObject()->GetComponent<engine::Image>();
    engine::Transform* self = gameObject()->transform();
    if (self->childCount() > 0)
        iconImage = self->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    // The icon still shows its state colour; only the picture on it cannot follow.
    if (!iconImage)
        LogWarning("no child image for the ability picture: the icon fades without it");
    if (engine::Image* image = thisImage)
        colorLerp = image->color;
}

void KnittingMachineAbilityImageState::OnSetOriginalState() {
    // Stores the target rather than the colour on screen, so a snapshot taken in mid-fade still
    // holds the final colour.
    originalColor = colorLerp;
    originalOrder = order;
}

void KnittingMachineAbilityImageState::OnSetState(engine::Color _color, int _order) {
    colorLerp = _color;
    time = 0.0f;
    order = _order;
}

void KnittingMachineAbilityImageState::OnReverseState() {
    colorLerp = originalColor;
    time = 0.0f;
    order = originalOrder;
}

void KnittingMachineAbilityImageState::Update() {
    // The frame that passes 1 still paints; later ones stop here. At a lerpSpeed of 7.5 a fade
    // takes about 0.13 s.
    if (time > 1.0f)
        return;
    time += engine::Time::deltaTime() * lerpSpeed;
    engine::Image* background = thisImage;
    if (!background)
        return;
    // Blends from the colour now shown, so no start colour is kept and the approach is faster than
    // the curve: with a linear curve, an opacity going from 0 to 1 is 0.25 at time 0.25, then
    // 0.625 at time 0.5.
    background->SetColor(engine::Color::Lerp(background->color, colorLerp, AniCurve.Evaluate(time)));
    // The picture keeps its own hue and follows the background's opacity.
    if (engine::Image* icon = iconImage) {
        engine::Color picture = icon->color;
        picture.a = background->color.a;
        icon->SetColor(picture);
    }
}

} // namespace brisal
