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
};

} // namespace brisal
