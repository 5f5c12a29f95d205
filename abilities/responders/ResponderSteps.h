#pragma once
// The steps the ability responders share: walking Reduze to a mark so that his arrival answers
// with "OnTriggerAbility", showing an effect, and switching a scan target. A missing mark or place
// is reported naming the responder and the field, and that step is skipped.

#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Component;
class GameObject;
class Prefab;
} // namespace engine

namespace brisal {

class CharactersManager;
class PlayerMovementController;
class ReduzeAbility_Object;
class ScanableObject;

class ResponderSteps {
public:
    /// Sends Reduze to `mark`'s world pose and makes `marker` the pending ability object; when
    /// `mark` is missing, logs which `field` of `self` is empty and sends nobody.
    static void WalkTo(const engine::Component& self, const engine::GameObject* mark, const char* field,
                       engine::Component* marker);
    /// As WalkTo, to a pose.
    static void WalkTo(const engine::Component& self, const engine::Vector3& position,
                       const engine::Quaternion& rotation, engine::Component* marker);
    /// Makes `marker` the pending ability object without a walk (Reduze answers where he stands).
    static void Await(const engine::Component& self, engine::Component* marker);
    /// A copy of `effect` at `place`'s world position; a missing template is warned of, a missing
    /// place (with a template) reported as an error.
    static void SpawnEffect(const engine::Component& self, const std::shared_ptr<engine::Prefab>& effect,
                            const engine::GameObject* place, const char* placeField);
    /// A copy of `effect` at `position`.
    static void SpawnEffect(const engine::Component& self, const std::shared_ptr<engine::Prefab>& effect,
                            const engine::Vector3& position);
    /// The hub's answer to a marker on Reduze's arrival, by the marker's ability: the use for a use
    /// marker, the push for a push marker, nothing for any other (or no marker).
    static void PlayByMarkerAbility(const engine::Component& self, const ReduzeAbility_Object* marker);
    /// Enables or disables the scan target when there is one.
    static void SetScanTarget(ScanableObject* target, bool enabled);

    /// The hub, or null with an error naming `self`.
    static CharactersManager* Hub(const engine::Component& self);
    /// Reduze's movement controller, or null with an error naming `self`.
    static PlayerMovementController* Movement(const engine::Component& self);
};

} // namespace brisal
