#pragma once
// The world's ability markers as the hub's proximity pulse finds them and its sequences drive
// them: the markers live with the abilities above this folder and derive from these component
// types, so the pulse's type tests and the sequences' calls include nothing above.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"

namespace brisal {

class ReduzeAbilityMarker : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeAbilityMarker, engine::Behaviour)
public:
    /// The ability this object answers.
    E_ReduzeAbility AbilityNeeded = E_ReduzeAbility::Push;
    /// The marker can be driven; cleared when it fires, set again by its time-out or by others.
    bool IsReady = true;
    /// No hint icon for this marker; it works all the same.
    bool Secret = false;

    /// When ready for `_ability`: asks the responders to walk Reduze to their mark.
    virtual void GoTo(E_ReduzeAbility _ability) = 0;
    /// When ready for `_ability`: fires.
    virtual void Activate(E_ReduzeAbility _ability) = 0;
    /// As Activate for the sung note `_id`.
    virtual void ActivateSing(E_ReduzeAbility _ability, int _id) = 0;
};

class RovuzaAbilityMarker : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaAbilityMarker, engine::Behaviour)
public:
    E_RovuzaAbility AbilityNeeded = E_RovuzaAbility::Scan;
    bool IsReady = true;
    bool Secret = false;

    /// When ready for `_ability`: fires.
    virtual void Activate(E_RovuzaAbility _ability) = 0;
};

} // namespace brisal
