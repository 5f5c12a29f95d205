/*
 * Supplies puzzles with static steps for saving, animation, sound, camera shots and finding the
 * gate. The steps keep no state of their own: callers pass in their component, their references
 * and, for the gate, their own log flag. Shots and narration are handed on to StorySteps, with the
 * gameplay camera looked up afresh for each call.
 */
#include "puzzles/pattern/PuzzleSteps.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "puzzles/gate/Puzzle_Gate.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"

namespace brisal {

// Load and Save both build their key here, so a puzzle must pass the same saveObject to both or it
// will look for its outcome under a different key.
std::string PuzzleSteps::Key(const engine::Component& self, const engine::GameObject* saveObject) {
    return saveObject ? UniqueID::GetUniqueString(saveObject) : UniqueID::GetUniqueString(&self);
}

bool PuzzleSteps::Load(const engine::Component& self, const engine::GameObject* saveObject) {
    return Serializer::OnLoadBool(Key(self, saveObject));
}

void PuzzleSteps::Save(const engine::Component& self, bool value, const engine::GameObject* saveObject) {
    Serializer::OnSave(Key(self, saveObject), value);
}

void PuzzleSteps::Trigger(engine::Animator* animator, engine::Name trigger) {
    if (animator)
        animator->SetTrigger(trigger);
}

void PuzzleSteps::JumpToEnd(engine::Animator* animator, engine::Name trigger, float speed) {
    if (!animator)
        return;
    // The speed is raised first so that it already applies when the trigger takes effect. It stays
    // raised until the caller runs NormalSpeed.
    animator->speed = speed;
    animator->SetTrigger(trigger);
}

void PuzzleSteps::NormalSpeed(engine::Animator* animator) {
    if (animator)
        animator->speed = 1.0f;
}

void PuzzleSteps::Show(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void PuzzleSteps::Switch(engine::Collider* collider, bool on) {
    if (collider)
        collider->SetEnabled(on);
}

void PuzzleSteps::PlayAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::Vector3& position,
                         float volume, bool pitchShift) {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume, position, {.pitchShift = pitchShift});
}

void PuzzleSteps::Play2D(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume);
}

namespace {
// The gameplay camera; a puzzle played where there is none (a test, a tool) plays without its shots.
CameraController* GameCamera() {
    // Either a missing main camera or one without a CameraController gives null, so callers have a
    // single case to test.
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}
} // namespace

void PuzzleSteps::Shot(const engine::Component& self, engine::GameObject* mark, const char* field,
                       E_CameraTransitions transition, float seconds) {
    StorySteps::FixedShot(self, GameCamera(), mark, field, transition, seconds);
}

void PuzzleSteps::EndShot(const engine::Component& self, E_CameraTransitions transition) {
    StorySteps::EndShot(self, GameCamera(), transition);
}

void PuzzleSteps::Shake(const engine::Component&, float seconds) {
    if (CameraController* camera = GameCamera())
        camera->OnShakeSmall(seconds);
}

CameraController* PuzzleSteps::Camera() {
    return GameCamera();
}

void PuzzleSteps::Narrate(const engine::Component& self, const AudioFileObjectClass* asset, const char* field) {
    StorySteps::Narrate(self, asset, field);
}

float PuzzleSteps::NarrationLength(const AudioFileObjectClass* asset) {
    // Covers a missing asset as well as an asset without a clip; a caller that adds this length to
    // a delay then adds nothing.
    return asset && asset->AudioClip ? asset->AudioClip->length() : 0.0f;
}

Puzzle_Gate* PuzzleSteps::Gate(const engine::Component& self, bool& reported) {
    Puzzle_Gate* gate = Puzzle_Gate::Instance.Get();
    // The flag belongs to the caller, so each caller that keeps its own logs once. The gate itself
    // is looked up on every call, so one that registers later is still found.
    if (!gate && !reported) {
        reported = true;
        // The gate may be gone before its checks (a scene unloading): not a fault of the data.
        self.LogInfo("no Puzzle_Gate in this scene; the gate is not told of this check");
    }
    return gate;
}

engine::GameObject* PuzzleSteps::ReduzeRoot() {
    // Each link from hub to anchors to root may be missing, and a gap at any of them ends in null.
    const CharactersManager* hub = CharactersManager::Instance.Get();
    const ReduzeLocations* anchors = hub ? hub->ReduzeLocation.Get() : nullptr;
    return anchors ? anchors->Root.Get() : nullptr;
}

} // namespace brisal
