#pragma once
// One button of an ability bar or radial menu. A press asks the characters hub to use the ability;
// the hub's button groups enable, disable and toggle it.

#include "characters/fronts/AbilityButtons.h"
#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Button : public ReduzeAbilityButton {
    ENGINE_COMPONENT(ReduzeAbility_Button, ReduzeAbilityButton)
public:
    /// The note, 0 to 2, of a sing button.
    int SingId = 0;
    /// Shown while the ability is toggled on.
    engine::Ref<engine::GameObject> ToggleEffect;
    /// The button ignores clicks where its image is almost transparent.
    bool singMouseException = false;

    static void Reflect(engine::TypeBuilder<ReduzeAbility_Button>& t);

    /// Uses the ability (bound to the button's click; also the message "OnPressButton").
    void OnPressButton();
    /// The button becomes interactable or not.
    void OnEnableButton() override;
    void OnDisableButton() override;
    /// Shows or hides the toggle mark.
    void OnToggle(bool _value) override;

protected:
    void Start() override;
};

class RovuzaAbility_Button : public RovuzaAbilityButton {
    ENGINE_COMPONENT(RovuzaAbility_Button, RovuzaAbilityButton)
public:
    engine::Ref<engine::GameObject> ToggleEffect;

    static void Reflect(engine::TypeBuilder<RovuzaAbility_Button>& t);

    void OnPressButton();
    void OnEnableButton() override;
    void OnDisableButton() override;
    void OnToggle(bool _value) override;
    /// The proximity pulse found Reduze near (a button placed in the world): saves his location.
    void TriggerEnter(engine::GameObject* _other);
};

} // namespace brisal
