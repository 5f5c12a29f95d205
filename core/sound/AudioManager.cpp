/*
 * Plays effects and narration and keeps their volumes in step with the options. Flat effects go
 * through one shared source; positional ones get a temporary copy of the template, which
 * AutoDestroy removes. Narration uses its own source, and a coroutine holds the music low for the
 * clip's length. Once Enable has run, Update eases the shared sources towards the chosen volumes
 * and the narration towards its base pitch.
 */
#include "core/sound/AudioManager.h"

#include "core/fronts/HubFront.h"
#include "core/sound/AutoDestroy.h"
#include "core/sound/MusicManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEchoFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AudioManager)

engine::SingletonRef<AudioManager> AudioManager::Instance;

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& t) {
    ENGINE_FIELD(SUPERPITCH);
    ENGINE_FIELD(SoundSFX3DSource).Required();
    ENGINE_FIELD(SoundFXSource).Required();
    ENGINE_FIELD(NarrationSource).Required();
    ENGINE_FIELD(soundFXVolume);
    ENGINE_FIELD(narrationVolume);
    ENGINE_FIELD(narrationPitch);
    ENGINE_FIELD(volumeSpeed);
    ENGINE_FIELD(pitchSpeed);
    ENGINE_HANDLER(Enable);
    ENGINE_HANDLER(OnStopNarration);
    ENGINE_HANDLER(OnClearAllSFX);
}

void AudioManager::Awake() {
    Instance.Claim(this);
    // The call goes by name, so the string has to match the handler listed in Reflect.
    Invoke("Enable", 1.0f);
}

void AudioManager::OnDestroy() {
    Instance.Release(this);
}

void AudioManager::Enable() {
    IsEnabled = true;
}

void AudioManager::OnPlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!clip)
        return; // scene data leaves optional sounds empty
    if (!SoundFXSource)
        return;
    // The effect volume is not multiplied in here because Update already eases the source's own
    // volume towards it.
    SoundFXSource->PlayOneShot(clip, volume);
}

engine::AudioSource* AudioManager::OnPlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                                             const engine::Vector3& position, SfxOptions options) {
    // Names bind by position, not by field name. Three of the fields are bool, so reordering
    // SfxOptions would still compile but swap their meaning.
    const auto [echo, alwaysPlay, pitchShift, parent] = options;
    if (!clip)
        return nullptr;
    if (!SoundSFX3DSource)
        return nullptr;
    // Cull before anything is made: most requests come from creatures far from the camera.
    if (!alwaysPlay && Hub().HasHub()) {
        // With a template maximum of 40 the limit is 50: a sound 45 away plays and one 55 away is
        // dropped. Without a main camera nothing is culled.
        if (engine::Camera* camera = engine::Camera::main()) {
            distance = glm::distance(position, camera->transform()->position());
            if (distance > SoundSFX3DSource->maxDistance + kCullMargin)
                return nullptr;
        }
    }
    engine::GameObject* copy =
        engine::Instantiate(SoundSFX3DSource->gameObject(), position, engine::QuaternionMath::Identity());
    if (!copy)
        return nullptr;
    // With a parent the copy sits exactly on it, so the given position only served the range test.
    // Otherwise it goes under the 2D source's object, where OnClearAllSFX looks for it.
    if (parent) {
        copy->transform()->SetParent(parent, false);
        copy->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    } else if (SoundFXSource) {
        copy->transform()->SetParent(SoundFXSource->transform(), true);
    }
    auto* source = copy->GetComponent<engine::AudioSource>();
    if (pitchShift)
        source->pitch = 1.0f + engine::Random::Global().Range(-kPitchShift, kPitchShift);
    copy->SetName("AudioSFX " + clip->name());
    source->clip = clip;
    // The effect volume is taken once, at the start; Update does not adjust copies that are
    // already playing.
    source->volume = soundFXVolume * volume;
    source->Play();

    // A zero or negative pitch would never end the clip: fall back to its nominal length.
    const float pitch = source->pitch > 0.0f ? source->pitch : 1.0f;
    // Pitch changes the playing time: a 3 s clip lasts about 3.53 s at pitch 0.85 and 2.61 s at
    // 1.15. With echo the first becomes about 7.06 s.
    const float life = clip->length() / pitch;
    auto* destroyer = copy->AddComponent<AutoDestroy>();
    auto* echoFilter = copy->GetComponent<engine::AudioEchoFilter>();
    if (echoFilter)
        echoFilter->SetEnabled(echo);
    destroyer->OnSetup(echo ? 2.0f * life : life);
    return source;
}

void AudioManager::OnStartNarration(const std::shared_ptr<engine::AudioClip>& clip) {
    // Must come first: a ducking routine left from the previous narration would raise the music in
    // the middle of the new one. It also means that a null clip still ends the current narration.
    OnStopNarration();
    if (!clip) {
        engine::Log::Warning("[AudioManager] OnStartNarration: no clip; nothing is narrated");
        return;
    }
    if (!NarrationSource)
        return;
    // With the default offset of 0.05 the pitch starts between 0.93 and 0.97, and Update then
    // draws it towards 0.95.
    NarrationSource->pitch = engine::Random::Global().Range(0.98f - SUPERPITCH, 1.02f - SUPERPITCH);
    NarrationSource->PlayOneShot(clip, 1.0f);
    currentAudioClip = clip;
    engine::Log::Info("[AudioManager] OnStartNarration {} ({:.2f} s)", clip->name(), clip->length());
    // The handle is kept so that OnStopNarration can cancel the routine before its time is up.
    narrationMusicVolumeControl = StartCoroutine(NarrationMusicVolume(clip->length()));
}

engine::Routine AudioManager::NarrationMusicVolume(float length) {
    if (MusicManager::Instance)
        MusicManager::Instance->isLowVolume = true;
    // The nominal length on scaled time: the lowered pitch is not taken into account.
    float counter = 0.0f;
    while (counter < length) {
        co_await engine::NextFrame();
        counter += engine::Time::deltaTime();
    }
    if (MusicManager::Instance)
        MusicManager::Instance->isLowVolume = false;
}

void AudioManager::OnStopNarration() {
    if (NarrationSource)
        NarrationSource->Stop();
    // A cancelled routine does not reach its own last step, so the music flag has to be cleared
    // here.
    if (MusicManager::Instance)
        MusicManager::Instance->isLowVolume = false;
    StopCoroutine(narrationMusicVolumeControl);
    narrationMusicVolumeControl = {};
}

void AudioManager::OnClearAllSFX() {
    if (!SoundFXSource)
        return;
    for (engine::Transform* child : SoundFXSource->transform()->Children())
        engine::Destroy(child->gameObject());
}

void AudioManager::Update() {
    if (!IsEnabled)
        return;
    // The step is a share of the remaining gap. At 0.02 s and speed 1, going from 1.0 to 0.5 takes
    // the effects to 0.98 in one frame and the narration to 0.99, as effects move at twice the
    // rate.
    const float dt = engine::Time::deltaTime();
    if (SoundFXSource && SoundFXSource->volume != soundFXVolume)
        SoundFXSource->volume =
            engine::Mathf::Lerp(SoundFXSource->volume, soundFXVolume, dt * volumeSpeed * 2.0f);
    if (NarrationSource) {
        if (NarrationSource->volume != narrationVolume)
            NarrationSource->volume =
                engine::Mathf::Lerp(NarrationSource->volume, narrationVolume, dt * volumeSpeed);
        if (NarrationSource->pitch != 1.0f - SUPERPITCH)
            NarrationSource->pitch =
                engine::Mathf::Lerp(NarrationSource->pitch, narrationPitch - SUPERPITCH, dt * pitchSpeed);
    }
}

} // namespace brisal
