#pragma once
// Marks a world object that answers one of Reduze's abilities. So far its fields, which the
// characters hub and the puzzles read; relaying the ability's steps to the object's responders
// comes with the ability registry.

#include "abilities/registry/E_ReduzeAbility.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeAbility_Object, engine::Behaviour)
public:
    /// The ability this object answers.
    E_ReduzeAbility AbilityNeeded = E_ReduzeAbility::Push;
    /// The marker can be driven; cleared when it fires, set again by its time-out or by others.
    bool IsReady = true;
    /// No hint icon for this marker; it works all the same.
    bool Secret = false;
    /// After firing, re-arm after TimeOutTime.
    bool AutoReset = true;
    /// Seconds until the re-arm.
    float TimeOutTime = 4.0f;

    static void Reflect(engine::TypeBuilder<ReduzeAbility_Object>& t);

    /// Sends the responders "GoToLocation" when this marker needs `_ability` and is ready.
    void GoTo(E_ReduzeAbility _ability);
    /// Fires the responders ("OnActivateAbility") and spends the marker, when it needs `_ability` and
    /// is ready; with AutoReset it re-arms after TimeOutTime.
    void Activate(E_ReduzeAbility _ability);
    /// As Activate, with "OnActivateAbilitySing1" to "OnActivateAbilitySing3" for notes 0 to 2.
    void ActivateSing(E_ReduzeAbility _ability, int _id);
    /// Re-arms the marker and tells the responders ("OnDeactivateAbility").
    void TimeOut();
};

} // namespace brisal
