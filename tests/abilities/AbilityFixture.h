/*
 * Lets a test stand a marker in the world, set it off and read back what its object was told.
 * ProtocolProbe appends one entry per message in order of arrival, and Take hands over the names
 * and empties that list, so a check sees just what came since the last Take. Drop pairs go to a
 * list of their own, which Take leaves alone. AbilityTest builds its markers, animators and effect
 * templates in code and runs no frame while doing so, which leaves a test free to finish the
 * wiring before it steps the engine.
 */
#pragma once
// The characters hub with Reduze (HubTest) plus what the ability tests build on: markers on world
// objects, a probe that records the ability messages its object receives, animators with the
// responders' triggers, and effect templates.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/registry/E_ReduzeAbility.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Reflection.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace brisal::test {

class ProtocolProbe : public engine::Behaviour {
    ENGINE_COMPONENT(ProtocolProbe, engine::Behaviour)
public:
    struct Received {
        std::string message;
        // Points at the component passed with the message and does not own it; null for messages
        // that carry none, such as OnPush and OnUse.
        engine::Component* marker = nullptr;
    };
    std::vector<Received> received;
    std::vector<std::array<E_PickUpable, 2>> drops;

    // A new message needs a line here as well as a method below that records it, both under the
    // same name.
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
    void GoToLocation(engine::Component* m) { received.push_back({"GoToLocation", m}); }
    void OnActivateAbility(engine::Component* m) { received.push_back({"OnActivateAbility", m}); }
    void OnActivateAbilitySing1(engine::Component* m) { received.push_back({"OnActivateAbilitySing1", m}); }
    void OnActivateAbilitySing2(engine::Component* m) { received.push_back({"OnActivateAbilitySing2", m}); }
    void OnActivateAbilitySing3(engine::Component* m) { received.push_back({"OnActivateAbilitySing3", m}); }
    void OnDeactivateAbility() { received.push_back({"OnDeactivateAbility", nullptr}); }
    void OnDropPickup(std::array<E_PickUpable, 2> pair) { drops.push_back(pair); }
    void OnPush() { received.push_back({"OnPush", nullptr}); }
    void OnUse() { received.push_back({"OnUse", nullptr}); }

    /// The message names received so far, then forgets them.
    std::vector<std::string> Take() {
        // The names are copied out before the clear, which drops the marker pointers too, so a
        // test that cares who sent a message reads `received` before it calls Take. After OnPush
        // and OnUse the result is {"OnPush", "OnUse"}; a second call gives an empty list.
        std::vector<std::string> names;
        for (const Received& r : received)
            names.push_back(r.message);
        received.clear();
        return names;
    }
};

class AbilityTest : public HubTest {
protected:
    using Names = std::vector<std::string>;

    /// A world object at `position` carrying a Reduze marker for `ability`.
    ReduzeAbility_Object* Marker(const std::string& name, E_ReduzeAbility ability,
                                 const engine::Vector3& position = {5, 0, 5}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* marker = object->AddComponent<ReduzeAbility_Object>();
        marker->AbilityNeeded = ability;
        return marker;
    }
    RovuzaAbility_Object* RovuzaMarker(const std::string& name, E_RovuzaAbility ability,
                                       const engine::Vector3& position = {5, 0, 5}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* marker = object->AddComponent<RovuzaAbility_Object>();
        marker->AbilityNeeded = ability;
        return marker;
    }
    /// An animator on `object` whose controller knows the responders' triggers.
    static engine::Animator* TriggerAnimator(engine::GameObject* object) {
        // The one state has no transitions, so none can use up a trigger once it is set, and a
        // test can still read it later.
        static const char* kText = R"({"parameters": [
            {"name": "Push", "type": "Trigger"}, {"name": "Use", "type": "Trigger"},
            {"name": "Stamp", "type": "Trigger"}, {"name": "Activate", "type": "Trigger"},
            {"name": "DeActivate", "type": "Trigger"}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})";
        std::string error;
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(
            engine::AnimatorController::FromJson(nlohmann::json::parse(kText), "triggers", error));
        return animator;
    }
    /// An effect template; its copies carry the tag "Effect".
    static std::shared_ptr<engine::Prefab> EffectTemplate() {
        // Effects() searches by this tag, so both must use the same string.
        return std::make_shared<engine::Prefab>(nlohmann::json{{"name", "Spark"}, {"tag", "Effect"}}, "effect");
    }
    /// The effect copies alive.
    static std::vector<engine::GameObject*> Effects() { return engine::GameObject::FindGameObjectsWithTag("Effect"); }
};

} // namespace brisal::test
