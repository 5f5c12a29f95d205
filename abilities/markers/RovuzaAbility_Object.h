#pragma once
// Marks a world object that answers one of Rovuza's abilities (scan, big light, the machines).
// So far its fields, which the characters hub reads; driving the object comes with the ability
// registry.

#include "abilities/registry/E_ReduzeAbility.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RovuzaAbility_Object : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaAbility_Object, engine::Behaviour)
public:
    /// The ability this object answers.
    E_RovuzaAbility AbilityNeeded = E_RovuzaAbility::Scan;
    /// The marker can be driven.
    bool IsReady = true;
    /// No hint icon for this marker.
    bool Secret = false;
    /// Re-arm after TimeOutTime; when false the firing is saved.
    bool AutoReset = false;
    /// Seconds until the re-arm.
    float TimeOutTime = 1.5f;
    /// On "TriggerEnter" the hub saves the player location.
    bool SavePlayerLocation = true;

    static void Reflect(engine::TypeBuilder<RovuzaAbility_Object>& t);
};

} // namespace brisal
