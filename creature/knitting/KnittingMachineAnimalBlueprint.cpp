#include "creature/knitting/KnittingMachineAnimalBlueprint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineAnimalBlueprint)

namespace {

// Close enough to the resting colour for the fade-back to count as done, whatever its opacity.
constexpr float kRestTolerance = 0.01f;

bool Near(const engine::Color& a, const engine::Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) <
           kRestTolerance;
}

} // namespace

void KnittingMachineAnimalBlueprint::Reflect(engine::TypeBuilder<KnittingMachineAnimalBlueprint>& t) {
    ENGINE_FIELD(_grey);
    ENGINE_FIELD(_white);
    ENGINE_FIELD(reverseComplete);
    ENGINE_FIELD(animationSpeed);
    ENGINE_FIELD(reverseAnimationSpeed);
}

void KnittingMachineAnimalBlueprint::Awake() {
    thisImage = gameObject()->GetComponent<engine::Image>();
    thisButton = gameObject()->GetComponent<engine::Button>();
}

void KnittingMachineAnimalBlueprint::OnHighlight() {
    startTime = engine::Time::time();
    onHighlight = true;
    if (engine::Image* image = thisImage)
        image->SetColor(_grey);
    if (engine::Button* button = thisButton)
        button->SetEnabled(false);
}

void KnittingMachineAnimalBlueprint::OnNormal() {
    onHighlight = false;
}

void KnittingMachineAnimalBlueprint::Update() {
    engine::Image* image = thisImage;
    engine::Button* button = thisButton;
    if (onHighlight) {
        if (image)
            image->SetColor(engine::Color::Lerp(
                _grey, _white,
                engine::Mathf::PingPong((engine::Time::time() - startTime) * animationSpeed, 1.0f)));
        return;
    }
    if (!button || button->enabled())
        return;
    // A blink has just ended: fade back to rest, then the button can be pressed again. A resting
    // colour at or above the opacity threshold would never get under it, so nearness ends it too.
    if (image) {
        image->SetColor(
            engine::Color::Lerp(image->color, _grey, engine::Time::deltaTime() * reverseAnimationSpeed));
        if (image->color.a >= reverseComplete && !Near(image->color, _grey))
            return;
        image->SetColor(_grey);
    }
    button->SetEnabled(true);
}

} // namespace brisal
