#pragma once
// The characters hub with Reduze (HubTest) plus what the ability tests build on: markers on world
// objects, a probe that records the ability messages its object receives (and the marker that sent each), animators with the
// responders' triggers, and effect templates.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/markers/RovuzaAbility_Object.h"
#include "core/common/E_ReduzeAbility.h"
#include "tests/characters/hub/HubFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/World.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Reflection.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace brisal::test {

class ProtocolProbe : public engine::Behaviour, public MessageRecorder<engine::Component*> {
    ENGINE_COMPONENT(ProtocolProbe, engine::Behaviour)
public:
    std::vector<std::array<E_PickUpable, 2>> drops;

    static void Reflect(engine::TypeBuilder<ProtocolProbe>& t) {
        ENGINE_HANDLER(GoToLocation);
        ENGINE_HANDLER(OnActivateAbility);
        ENGINE_HANDLER(OnActivateAbilitySing1);
        ENGINE_HANDLER(OnActivateAbilitySing2);
        ENGINE_HANDLER(OnActivateAbilitySing3);
        ENGINE_HANDLER(OnDeactivateAbility);
        ENGINE_HANDLER(OnDropPickup);
        ENGINE_HANDLER(OnPush);
        ENGINE_HANDLER(OnUse);
    }
    // The marker that sent each message is its argument.
    void GoToLocation(engine::Component* m) { Record("GoToLocation", m); }
    void OnActivateAbility(engine::Component* m) { Record("OnActivateAbility", m); }
    void OnActivateAbilitySing1(engine::Component* m) { Record("OnActivateAbilitySing1", m); }
    void OnActivateAbilitySing2(engine::Component* m) { Record("OnActivateAbilitySing2", m); }
    void OnActivateAbilitySing3(engine::Component* m) { Record("OnActivateAbilitySing3", m); }
    void OnDeactivateAbility() { Record("OnDeactivateAbility"); }
    void OnDropPickup(std::array<E_PickUpable, 2> pair) { drops.push_back(pair); }
    void OnPush() { Record("OnPush"); }
    void OnUse() { Record("OnUse"); }
};

class AbilityMarkerTest : public HubTest {
protected:
    using Names = std::vector<std::string>;

    /// A world object at `position` carrying a Reduze marker for `ability`.
    ReduzeAbility_Object* Marker(const std::string& name, E_ReduzeAbility ability,
                                 const engine::Vector3& position = {5, 0, 5}) {
        engine::GameObject* object = Place(name, position);
        auto* marker = object->AddComponent<ReduzeAbility_Object>();
        marker->AbilityNeeded = ability;
        return marker;
    }
    RovuzaAbility_Object* RovuzaMarker(const std::string& name, E_RovuzaAbility ability,
                                       const engine::Vector3& position = {5, 0, 5}) {
        engine::GameObject* object = Place(name, position);
        auto* marker = object->AddComponent<RovuzaAbility_Object>();
        marker->AbilityNeeded = ability;
        return marker;
    }
    /// An animator on `object` whose controller knows the responders' triggers.
    static engine::Animator* TriggerAnimator(engine::GameObject* object) {
        return TestAnimator(object, {"Push", "Use", "Stamp", "Activate", "DeActivate"});
    }
    /// An effect template; its copies carry the tag "Effect".
    static std::shared_ptr<engine::Prefab> EffectTemplate() {
        return std::make_shared<engine::Prefab>(nlohmann::json{{"name", "Spark"}, {"tag", "Effect"}}, "effect");
    }
    /// The effect copies alive.
    static std::vector<engine::GameObject*> Effects() { return engine::GameObject::FindGameObjectsWithTag("Effect"); }
};

} // namespace brisal::test
