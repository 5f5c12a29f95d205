#pragma once
// The ability buttons as the hub's button groups drive them: the buttons live with the abilities
// above this folder and derive from these component types, which the hub's button lists hold.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"

namespace brisal {

class ReduzeAbilityButton : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeAbilityButton, engine::Behaviour)
public:
    /// The ability a press uses; the groups pick their buttons by it.
    E_ReduzeAbility Ability = E_ReduzeAbility::Push;

    /// The button becomes interactable or not.
    virtual void OnEnableButton() = 0;
    virtual void OnDisableButton() = 0;
    /// Shows or hides the toggle mark.
    virtual void OnToggle(bool _value) = 0;
};

class RovuzaAbilityButton : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaAbilityButton, engine::Behaviour)
public:
    E_RovuzaAbility Ability = E_RovuzaAbility::Scan;

    virtual void OnEnableButton() = 0;
    virtual void OnDisableButton() = 0;
    virtual void OnToggle(bool _value) = 0;
};

} // namespace brisal
