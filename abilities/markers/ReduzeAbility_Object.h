#pragma once
// Marks a world object that answers one of Reduze's abilities. The characters hub drives it; it
// relays each step of the ability as a message broadcast to its own object and children, where the
// responders carry the outcome: "GoToLocation", "OnActivateAbility" (or one of the three sing
// notes) and, when it re-arms itself, "OnDeactivateAbility".

#include "characters/fronts/AbilityMarkers.h"
#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// AbilityNeeded, IsReady and Secret are the marker's (ReduzeAbilityMarker).
class ReduzeAbility_Object : public ReduzeAbilityMarker {
    ENGINE_COMPONENT(ReduzeAbility_Object, ReduzeAbilityMarker)
public:
    /// After firing, re-arm after TimeOutTime.
    bool AutoReset = true;
    /// Seconds until the re-arm.
    float TimeOutTime = 4.0f;

    static void Reflect(engine::TypeBuilder<ReduzeAbility_Object>& t);

    /// When ready for `_ability`: asks the responders to walk Reduze to their mark. Stays ready.
    void GoTo(E_ReduzeAbility _ability) override;
    /// When ready for `_ability`: fires ("OnActivateAbility") and, with AutoReset, re-arms later.
    void Activate(E_ReduzeAbility _ability) override;
    /// As Activate for a sung note: `_id` 0, 1, 2 sends "OnActivateAbilitySing1" to "...Sing3";
    /// any other id sends nothing, but the marker is spent and re-armed all the same.
    void ActivateSing(E_ReduzeAbility _ability, int _id) override;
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
