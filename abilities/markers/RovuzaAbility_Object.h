#pragma once
// Marks a world object that answers one of Rovuza's abilities (scan, big light, the machines). Its
// firing relays "OnActivateAbility" to its own object and children; without AutoReset the firing is
// saved under the object's key and replayed at the next load, so the responders show their end
// state again.

#include "characters/fronts/AbilityMarkers.h"
#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// AbilityNeeded, IsReady and Secret are the marker's (RovuzaAbilityMarker).
class RovuzaAbility_Object : public RovuzaAbilityMarker {
    ENGINE_COMPONENT(RovuzaAbility_Object, RovuzaAbilityMarker)
public:
    /// Re-arm after TimeOutTime; when false the firing is saved.
    bool AutoReset = false;
    /// Seconds until the re-arm.
    float TimeOutTime = 1.5f;
    /// On "TriggerEnter" the hub saves the player location.
    bool SavePlayerLocation = true;

    static void Reflect(engine::TypeBuilder<RovuzaAbility_Object>& t);

    /// When ready for `_ability`: fires; then re-arms after TimeOutTime with AutoReset, otherwise
    /// saves the firing under the object's key.
    void Activate(E_RovuzaAbility _ability) override;
    /// When ready for `_ability`: "GoToLocation" to the responders.
    void GoTo(E_RovuzaAbility _ability);
    /// The scheduled re-arm; sends nothing.
    void TimeOut();
    /// The proximity pulse found Reduze near.
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

} // namespace brisal
