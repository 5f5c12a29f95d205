#pragma once
// Marks a world object that answers one of Reduze's abilities. The characters hub drives it; it
// relays each step of the ability as a message broadcast to its own object and children, where the
// responders carry the outcome: "GoToLocation", "OnActivateAbility" (or one of the three sing
// notes) and, when it re-arms itself, "OnDeactivateAbility".

#include "core/common/E_ReduzeAbility.h"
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

    /// When ready for `_ability`: asks the responders to walk Reduze to their mark. Stays ready.
    void GoTo(E_ReduzeAbility _ability);
    /// When ready for `_ability`: fires ("OnActivateAbility") and, with AutoReset, re-arms later.
    void Activate(E_ReduzeAbility _ability);
    /// As Activate for a sung note: `_id` 0, 1, 2 sends "OnActivateAbilitySing1" to "...Sing3";
    /// any other id sends nothing, but the marker is spent and re-armed all the same.
    void ActivateSing(E_ReduzeAbility _ability, int _id);
    /// Arms or disarms the marker (the message "OnSetIsReady").
    void OnSetIsReady(bool _value);
    /// The scheduled re-arm: ready again, and "OnDeactivateAbility" to the responders.
    void TimeOut();

protected:
    void Start() override;

private:
    bool Accepts(E_ReduzeAbility ability) const { return ability == AbilityNeeded && IsReady; }
    void Fire(const char* message);
};

} // namespace brisal
