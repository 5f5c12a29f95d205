#pragma once
// An animal button or slot blueprint on the knitting screen that blinks while the player points at
// an ability it grants. A blinking button cannot be pressed until its blink has faded back.

#include "characters/fronts/MachineScreens.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class Button;
class Image;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KnittingMachineAnimalBlueprint : public BlueprintCard {
    ENGINE_COMPONENT(KnittingMachineAnimalBlueprint, BlueprintCard)
public:
    engine::Ref<engine::Image> thisImage;
    engine::Ref<engine::Button> thisButton;
    /// The resting and the bright colour of a blink (set in the scene).
    engine::Color _grey{0.5f, 0.5f, 0.5f, 0.0f};
    engine::Color _white = engine::Color::White;
    /// The opacity under which a blink's fade-back ends.
    float reverseComplete = 0.05f;
    /// Blinks per two seconds, and the rate of the fade-back.
    float animationSpeed = 1.0f;
    float reverseAnimationSpeed = 8.0f;
    bool onHighlight = false;
    /// Game time at which the blink began.
    float startTime = 0.0f;

    void OnHighlight();
    void OnNormal();

    static void Reflect(engine::TypeBuilder<KnittingMachineAnimalBlueprint>& t);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace brisal
