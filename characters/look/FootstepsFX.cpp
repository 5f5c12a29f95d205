/*
 * Turns animation events into positioned sounds. Each event handler passes its clip set to
 * PlayOneOf, which asks SoundAllowed and then plays a random clip at Reduze's root. All three sets
 * share one timer, so a step can hold back a wing beat that follows too closely.
 */
#include "characters/look/FootstepsFX.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/flow/GameManager.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FootstepsFX)

void FootstepsFX::Reflect(engine::TypeBuilder<FootstepsFX>& t) {
    ENGINE_FIELD(walkFootsteps);
    ENGINE_FIELD(runFootsteps);
    ENGINE_FIELD(flyWings);
    ENGINE_HANDLER(OnWalkFootstepsFX);
    ENGINE_HANDLER(OnRunFootstepsFX);
    ENGINE_HANDLER(OnFlyWingsFX);
}

void FootstepsFX::OnSetup(std::vector<std::shared_ptr<engine::AudioClip>> _walkFootsteps,
                          std::vector<std::shared_ptr<engine::AudioClip>> _runFootsteps,
                          std::vector<std::shared_ptr<engine::AudioClip>> _flyWings) {
    walkFootsteps = std::move(_walkFootsteps);
    runFootsteps = std::move(_runFootsteps);
    flyWings = std::move(_flyWings);
    // Without a hub the agent is left as it was, and SoundAllowed looks for it again when it is
    // still unset.
    if (const CharactersManager* hub = CharactersManager::Instance.Get())
        agent = hub->ReduzeAgent();
}

void FootstepsFX::Update() {
    timer += engine::Time::deltaTime();
}

bool FootstepsFX::SoundAllowed() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub || hub->DisableReduzeSFX)
        return false;
    // Until Reduze is saved, he makes no step or wing sounds during the Jungle progression state.
    if (!hub->SavedReduze && GameManager::Instance &&
        GameManager::Instance->CurrentProgressionState == ProgressionState::Jungle)
        return false;
    if (!agent) // clips set in the scene, before the creature builder's OnSetup
        agent = hub->ReduzeAgent();
    // An agent that is disabled or off the navigation mesh keeps the sounds silent.
    if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh())
        return false;
    if (timer < kMinimumInterval)
        return false;
    // Restarted only after every other test has passed, so a refused event does not lengthen the
    // wait. With events 0.10 s and 0.16 s after the last sound, the first is dropped and the
    // second plays.
    timer = 0.0f;
    return true;
}

void FootstepsFX::PlayOneOf(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    // An event may come before OnSetup, or for a set the legs do not have: then it stays silent.
    if (clips.empty() || !SoundAllowed())
        return;
    // The upper end of the integer range has to be excluded, as the result is used directly as an
    // index: three clips give 0, 1 or 2.
    const std::shared_ptr<engine::AudioClip>& clip =
        clips[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(clips.size())))];
    AudioManager* audio = AudioManager::Instance.Get();
    // Used below without a null test because SoundAllowed returns true only when the hub exists.
    const CharactersManager* hub = CharactersManager::Instance.Get();
    // An empty slot in the set stays silent, yet the interval has already been restarted.
    if (!clip || !audio)
        return;
    engine::GameObject* root = hub->ReduzeLocation ? hub->ReduzeLocation->Root.Get() : nullptr;
    // Without a known root the sound comes from this object's own position.
    const engine::Vector3 at = root ? root->transform()->position() : transform()->position();
    audio->OnPlaySFX(clip, 0.1f, at, {.pitchShift = true});
}

void FootstepsFX::OnWalkFootstepsFX() {
    PlayOneOf(walkFootsteps);
}

void FootstepsFX::OnRunFootstepsFX() {
    PlayOneOf(runFootsteps);
}

void FootstepsFX::OnFlyWingsFX() {
    PlayOneOf(flyWings);
}

} // namespace brisal
