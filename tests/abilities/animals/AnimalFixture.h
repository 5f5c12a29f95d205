#pragma once
// What the puzzle-animal tests build on: the hub with Reduze (AbilityTest), plain objects placed in
// the world, animators that know any triggers asked for, clips whose positional copies can be found
// by name, and a walkable ground for the animals that walk.

#include "tests/abilities/AbilityFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <string>

namespace brisal::test {

class AnimalTest : public AbilityTest {
protected:
    /// A plain object at `position`, under `parent` when given.
    static engine::GameObject* Place(const std::string& name, const engine::Vector3& position,
                                     engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name);
        if (parent)
            object->transform()->SetParent(parent->transform());
        object->transform()->SetPosition(position);
        return object;
    }
    /// An animator on `object` whose controller has one state and the given triggers; a trigger
    /// stays set (GetBool true) until reset, as nothing consumes it.
    static engine::Animator* Animated(engine::GameObject* object,
                                      std::initializer_list<const char*> triggers) {
        nlohmann::json parameters = nlohmann::json::array();
        for (const char* trigger : triggers)
            parameters.push_back({{"name", trigger}, {"type", "Trigger"}});
        const nlohmann::json text = {
            {"parameters", parameters},
            {"layers", {{{"name", "Base Layer"}, {"states", {{{"name", "Idle"}}}}}}}};
        std::string error;
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(engine::AnimatorController::FromJson(text, "animal", error));
        return animator;
    }
    /// A clip long enough that its positional copy ("AudioSFX <name>") lives through a test step.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::Create(name, 30.0);
    }
    /// The positional copies alive of the clip named `name`.
    static int Sounding(const std::string& name) {
        int count = 0;
        for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
            if (source->gameObject()->name() == "AudioSFX " + name)
                ++count;
        return count;
    }
    /// A 60 × 60 walkable ground on layer 8 with its top at y 0, around the origin.
    static void Ground() {
        engine::GameObject* ground = Place("Ground", {0, -0.5f, 0});
        ground->SetLayer(8);
        ground->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
        ground->AddComponent<engine::NavMeshSource>();
    }
    /// Reduze's body placed at `position` (his head 1 unit above).
    void PutReduze(const engine::Vector3& position) { reduze_->transform()->SetPosition(position); }
};

} // namespace brisal::test
