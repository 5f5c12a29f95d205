/*
 * Plays one looping ambience chosen by the progression state and varies its volume over time.
 * Start launches the LoadAmbiance coroutine, which loads the clip, hands it to the source and
 * raises isLoaded. Until then Update returns at once, so the two share the fields without further
 * locking. After that Update picks a random target, eases CurrentVolume towards it and writes the
 * result to the source.
 */
#include "core/sound/AmbianceSFXController.h"

#include "core/flow/GameManager.h"
#include "core/fronts/HubFront.h"
#include "core/sound/AudioManager.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AmbianceSFXController)

void AmbianceSFXController::Reflect(engine::TypeBuilder<AmbianceSFXController>& t) {
    ENGINE_FIELD(ThisSource).Required();
}

void AmbianceSFXController::Start() {
    if (!ThisSource)
        return;
    StartCoroutine(LoadAmbiance());
}

engine::Routine AmbianceSFXController::LoadAmbiance() {
    // The state is read once, a frame after Start; a later change of state does not swap the clip.
    co_await engine::NextFrame();
    const ProgressionState state =
        GameManager::Instance ? GameManager::Instance->CurrentProgressionState : ProgressionState::Loading;
    const std::string path = "Ambiance/" + engine::EnumName(state);
    // States without an ambience stay silent; that is region data, not a fault.
    if (engine::Engine::Current().Assets().Exists(path)) {
        auto request = engine::Assets::LoadAsync<engine::AudioClip>(path);
        while (!request->isDone())
            co_await engine::NextFrame();
        thisClip = engine::Assets::Result<engine::AudioClip>(*request);
    }
    // The load can span many frames, so the source is tested again before it is used.
    if (!ThisSource)
        co_return;
    ThisSource->clip = thisClip;
    ThisSource->Play();
    // Raised even when no clip was found; Update then still runs its timer and volume.
    isLoaded = true;
    if (thisClip)
        engine::Log::Info("[AmbianceSFXController] playing {}", path);
}

void AmbianceSFXController::Update() {
    if (!isLoaded || !ThisSource)
        return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    // The first 4 s run with a multiplier of 0, so the target is silence. Later, an effect volume
    // of 0.8 and a draw of 0.5 give a target of 0.4.
    if (timer > timerEnd) {
        engine::Random& random = engine::Random::Global();
        timer = 0.0f;
        timerEnd = random.Range(5.0f, 10.0f);
        randomVolumeMultiplier = random.Range(0.25f, 0.75f);
    }
    // The frame time is the blend factor: at 0.02 s, a volume of 1.0 with target 0.4 moves 2% of
    // the gap, to 0.988.
    if (AudioManager::Instance)
        CurrentVolume = std::max(
            0.0f, engine::Mathf::Lerp(CurrentVolume,
                                      AudioManager::Instance->soundFXVolume * randomVolumeMultiplier, dt));
    // Clearing the stored value, not just the source's, makes the ambience rise gradually from
    // zero after the escape room.
    if (Hub().InEscapeRoom())
        CurrentVolume = 0.0f;
    if (engine::Camera* camera = engine::Camera::main())
        transform()->SetPosition(camera->transform()->position());
    ThisSource->volume = CurrentVolume;
}

} // namespace brisal
