/*
 * Builds small worlds in code for tests that load no scene. Child and Place are the base: Box is a
 * placed object with a collider, and MakeGameRoot hangs the game's managers under one root through
 * Child. Animators get a controller generated as JSON and read by the engine's own FromJson, so a
 * test names just the parameters and clips it needs.
 */
#include "tests/support/World.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "core/flow/GameManager.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

namespace brisal::test {

// The position is set after parenting and is an offset from the parent: local z 3 under an
// unrotated, unscaled parent at z 5 ends up at world z 8.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(local);
    return child;
}

// Unlike in Child, the position is in world space even with a parent: z 5 under an unrotated,
// unscaled parent at z 2 leaves a local z of 3.
engine::GameObject* Place(const std::string& name, const engine::Vector3& position, engine::GameObject* parent) {
    engine::GameObject* object = parent ? Child(parent, name) : engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    return object;
}

engine::GameObject* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                        int layer) {
    engine::GameObject* box = Place(name, position);
    box->SetLayer(layer);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    return box;
}

std::shared_ptr<engine::AnimatorController> TestAnimatorController(const std::vector<std::string>& parameters,
                                                                   const std::vector<std::string>& clips) {
    // The explicit empty array keeps the key present as an array when no parameters are given.
    nlohmann::json data = {{"parameters", nlohmann::json::array()}};
    for (const std::string& p : parameters) {
        // A parameter is written as a name or as name:type, split at the first colon: "Open"
        // becomes a Trigger, "Speed:Float" a Float named Speed.
        const size_t colon = p.find(':');
        if (colon == std::string::npos)
            data["parameters"].push_back({{"name", p}, {"type", "Trigger"}});
        else
            data["parameters"].push_back({{"name", p.substr(0, colon)}, {"type", p.substr(colon + 1)}});
    }
    // Idle has no clip and comes first in the list; each clip then adds a state of its own name,
    // so {"Walk"} gives the states Idle and Walk.
    nlohmann::json states = nlohmann::json::array({{{"name", "Idle"}}});
    if (!clips.empty()) {
        data["clips"] = nlohmann::json::array();
        for (const std::string& clip : clips) {
            data["clips"].push_back({{"name", clip}, {"length", 1}, {"loop", true}});
            states.push_back({{"name", clip}, {"clip", clip}});
        }
    }
    data["layers"] = nlohmann::json::array({{{"name", "Base Layer"}, {"states", states}}});
    std::string error;
    return engine::AnimatorController::FromJson(data, "test", error);
}

engine::Animator* TestAnimator(engine::GameObject* object, const std::vector<std::string>& parameters,
                               const std::vector<std::string>& clips) {
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(TestAnimatorController(parameters, clips));
    return animator;
}

// Clips are compared by pointer, so a second clip object with the same sound does not count.
int Playing(const std::shared_ptr<engine::AudioClip>& clip) {
    int count = 0;
    for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
        if (source->clip == clip && source->isPlaying())
            ++count;
    return count;
}

// The camera is a top-level object, while the managers sit under the root. Without a HUD no
// GameUIController is created, and the UIManager is handed whatever GameRoot holds in hud by
// default.
GameRoot MakeGameRoot(bool withHud) {
    GameRoot made;
    made.root = engine::GameObject::Create("DontDestroyOnLoad");
    made.game = Child(made.root, "Game")->AddComponent<GameManager>();
    made.game->SetEnabled(false);
    made.game->CurrentProgressionState = ProgressionState::Meadows;

    made.camera = engine::GameObject::Create("Main Camera");
    made.camera->SetTag("MainCamera");
    made.camera->AddComponent<engine::Camera>();

    made.hub = Child(made.root, "Characters")->AddComponent<CharactersManager>();
    if (withHud)
        made.hud = Child(made.root, "HUD")->AddComponent<GameUIController>();
    made.ui = Child(made.root, "UI")->AddComponent<UIManager>();
    made.ui->GameUIController = made.hud;
    return made;
}

} // namespace brisal::test
