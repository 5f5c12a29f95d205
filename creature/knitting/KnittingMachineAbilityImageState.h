#pragma once
// An ability icon on the knitting screen: one of five states (current, would be added, would be
// removed, known but not worn, unknown and hidden), each with its colour, faded in over a short
// curve after every change. The state before a hover preview is remembered to go back to.

#include "characters/fronts/MachineScreens.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {
class Image;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KnittingMachineAbilityImageState : public AbilityCard {
    ENGINE_COMPONENT(KnittingMachineAbilityImageState, AbilityCard)
public:
    /// The states an icon can be in (its `order`).
    static constexpr int kCurrent = 0;
    static constexpr int kToActivate = 1;
    static constexpr int kToDeActivate = 2;
    static constexpr int kInactive = 3;
    static constexpr int kHidden = 4;

    /// The shape of a colour fade over 0..1 (set in the scene).
    engine::AnimationCurve AniCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    /// Position of the running fade; 0 at a state change.
    float time = 0.0f;
    int order = kInactive;
    /// The icon's background (on this object) and its picture (the first child's image).
    engine::Ref<engine::Image> thisImage;
    engine::Ref<engine::Image> iconImage;
    /// The state's colour, the fade's target.
    engine::Color colorLerp = engine::Color::White;
    /// Fades per second.
    float lerpSpeed = 7.5f;
    /// The state of the last rebuild, gone back to when a hover preview ends.
    engine::Color originalColor = engine::Color::White;
    int originalOrder = kInactive;

    void OnSetOriginalState();
    void OnSetState(engine::Color _color, int _order);
    void OnReverseState();
    int OnGetOrder() const { return order; }

    static void Reflect(engine::TypeBuilder<KnittingMachineAbilityImageState>& t);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace brisal
