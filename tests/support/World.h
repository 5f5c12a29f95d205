#pragma once
// Building a test's world in code: children, placed objects, boxes, animators that know the
// parameters a test needs, and the persistent root most in-game fixtures start from.

#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Animator;
class AnimatorController;
class GameObject;
} // namespace engine

namespace brisal {
class CharactersManager;
class GameManager;
class GameUIController;
class UIManager;
} // namespace brisal

namespace brisal::test {

/// A new object under `parent` at local position `local` (its local rotation and scale as created).
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, const engine::Vector3& local = {0, 0, 0});

/// A new object at world position `position`, under `parent` when given.
engine::GameObject* Place(const std::string& name, const engine::Vector3& position = {0, 0, 0},
                          engine::GameObject* parent = nullptr);

/// A solid box collider of `size` centred on `position`, on `layer`.
engine::GameObject* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                        int layer = 0);

/// A controller with `parameters` (each a trigger, or "Name:Int", "Name:Float", "Name:Bool"), a
/// first state "Idle" and one looping clip of 1 s per name of `clips`, each a state of its own
/// after the first. Nothing consumes a trigger: it stays set (GetBool true) until reset.
std::shared_ptr<engine::AnimatorController> TestAnimatorController(const std::vector<std::string>& parameters,
                                                                   const std::vector<std::string>& clips = {});
/// An animator on `object` with such a controller.
engine::Animator* TestAnimator(engine::GameObject* object, const std::vector<std::string>& parameters,
                               const std::vector<std::string>& clips = {});

/// Sounds of `clip` playing now (a positional copy lasts the clip's length).
int Playing(const std::shared_ptr<engine::AudioClip>& clip);

/// The persistent root: "DontDestroyOnLoad" with the game manager (disabled, so that it is
/// registered but its start-up sequence stays out of the tests) in the Meadows, the characters hub,
/// the HUD mediator and, unless `withHud` is false, the HUD under it; a main camera at the origin
/// beside it.
struct GameRoot {
    engine::GameObject* root = nullptr;
    engine::GameObject* camera = nullptr;
    GameManager* game = nullptr;
    CharactersManager* hub = nullptr;
    GameUIController* hud = nullptr;
    UIManager* ui = nullptr;
};
GameRoot MakeGameRoot(bool withHud = true);

} // namespace brisal::test
