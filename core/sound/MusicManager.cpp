/*
 * Mixes a region's music layers by moving their volumes, never by starting or stopping a single
 * layer. Requests set a flag and replace CurrentMusicSources; Update then fades the source at
 * musicChannel towards _currentVolume and the others towards 0, and afterwards handles the random
 * switches and the camera's darkness. Loading and fade-out run as coroutines that share
 * musicRoutine_, so starting one stops the other. They steer the same mix through musicVolume,
 * fadeAudioSpeed and switchTime, and AnyLayerAudible tells them when the layers are silent and
 * clips can be freed.
 */
#include "core/sound/MusicManager.h"

#include "core/flow/GameManager.h"
#include "core/fronts/CameraLight.h"
#include "core/options/AudioOptions.h"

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

#include <limits>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MusicManager)

engine::SingletonRef<MusicManager> MusicManager::Instance;

namespace {

/// Volumes this low are set to 0 so the fades end.
constexpr float kSilent = 0.0005f;

bool NameContains(const engine::AudioSource& source, std::string_view part) {
    // Case-sensitive on purpose: "Interaction" contains "action" but is no action layer.
    return source.gameObject()->name().find(part) != std::string::npos;
}

std::string CurrentProgressionName() {
    if (!GameManager::Instance) {
        engine::Log::Warning("[MusicManager] no GameManager: the music of the Loading state is used");
        return engine::EnumName(ProgressionState::Loading);
    }
    return engine::EnumName(GameManager::Instance->CurrentProgressionState);
}

} // namespace

void MusicManager::Reflect(engine::TypeBuilder<MusicManager>& t) {
    ENGINE_FIELD(fadeAudioSpeed);
    ENGINE_FIELD(ThisCameraManager);
    ENGINE_FIELD(BaseMusicSource);
    ENGINE_FIELD(BaseAlternativeMusicSource);
    ENGINE_FIELD(MysticMusicSource);
    ENGINE_FIELD(InteractionMusicSource);
    ENGINE_FIELD(AwesomeMusicSource);
    ENGINE_FIELD(ActionMusicSource);
    ENGINE_FIELD(AudioNames);
    ENGINE_FIELD(musicVolume);
    ENGINE_FIELD(switchTime);
    ENGINE_HANDLER(OnLoadNewLevelMusic);
    ENGINE_HANDLER(OnCreditsUnloadMusic);
    ENGINE_HANDLER(OnUnloadMusic);
    ENGINE_HANDLER(OnInteractionMusic);
    ENGINE_HANDLER(OnMysticMusic);
    ENGINE_HANDLER(OnNormal);
    ENGINE_HANDLER(OnLowerVolume);
    ENGINE_HANDLER(OnSetVolume);
    // Invoke names this handler and the two AutoStop handlers by string, so a rename has to change
    // the strings in the Invoke calls as well.
    ENGINE_HANDLER(SetVolumeDelay);
    ENGINE_HANDLER(AutoStopAwesome);
    ENGINE_HANDLER(AutoStopAction);
    ENGINE_HANDLER(SetupDefaultBaseMusic);
}

void MusicManager::Awake() {
    Instance.Claim(this);
}

void MusicManager::Start() {
    SetupDefaultBaseMusic();
    // UpdateVolumes fades only the sources gathered here, so a layer's source has to sit on a
    // child object; FadeOutMusic would otherwise wait for a volume that nothing lowers.
    AllMusicSources.clear();
    for (engine::Transform* child : transform()->Children())
        if (auto* source = child->GetComponent<engine::AudioSource>())
            AllMusicSources.emplace_back(source);
}

void MusicManager::OnDestroy() {
    Instance.Release(this);
}

// ---- per frame ----

void MusicManager::Update() {
    const float dt = engine::Time::deltaTime();
    UpdateVolumes(dt);
    UpdateSwitching(dt);
}

void MusicManager::UpdateVolumes(float dt) {
    const float option = AudioOptions::Instance ? AudioOptions::Instance->OnGetMusicVolume() : 1.0f;
    // With an offset of 1, musicVolume 0.4 and the option at 1 the result is 0.4, or 0.2 during
    // narration. Without AudioOptions the option counts as 1.
    _currentVolume = musicOffset * musicVolume * option;
    if (isLowVolume)
        _currentVolume *= 0.5f;

    // Stays null when musicChannel lies outside the current set; no source matches then and all of
    // them fade to silence.
    engine::AudioSource* audible = nullptr;
    if (musicChannel >= 0 && static_cast<size_t>(musicChannel) < CurrentMusicSources.size())
        audible = CurrentMusicSources[static_cast<size_t>(musicChannel)].Get();
    for (const auto& ref : AllMusicSources) {
        engine::AudioSource* source = ref.Get();
        if (!source)
            continue;
        float target = 0.0f;
        // The rate is the fraction of the gap closed this frame: at 0.02 s and fade speed 0.3 it
        // is 0.006, and 0.03 for an audible action layer. The faster rates apply only to the
        // audible source, so these layers come in quickly but leave at the base rate.
        float rate = dt * fadeAudioSpeed;
        if (source == audible) {
            target = _currentVolume;
            if (NameContains(*source, "Action")) {
                target *= 1.2f;
                rate *= 5.0f;
            } else if (NameContains(*source, "Awesome")) {
                target *= 1.2f;
                rate *= 2.5f;
            }
        }
        source->volume = engine::Mathf::Lerp(source->volume, target, rate);
        if (source->volume < kSilent)
            source->volume = 0.0f;
    }
}

void MusicManager::UpdateSwitching(float dt) {
    if (musicChannel >= 0 && static_cast<size_t>(musicChannel) < CurrentMusicSources.size()) {
        switchTimer += dt;
        // The integer draws exclude their upper bound, so the channel is a valid index. With a
        // single layer current the draw can only give 0, but the volume offset still changes.
        if (switchTimer >= switchTime) {
            engine::Random& random = engine::Random::Global();
            switchTimer = 0.0f;
            musicOffset = random.Range(0.75f, 1.1f);
            switchTime = static_cast<float>(random.Range(5, 25));
            musicChannel = random.Range(0, static_cast<int>(CurrentMusicSources.size()));
        }
    }
    const CameraLight* light = ThisCameraManager ? ThisCameraManager->GetComponent<CameraLight>() : nullptr;
    // In the dark this asks again every frame; once mystic is current the request's own guard
    // turns it down. In the light a set flag is cleared and the base pair returns, so a mystic
    // request made elsewhere lasts only until the next Update.
    if (light && light->OnGetCameraLight() < kDarkGrading) {
        OnMysticMusic(true);
    } else if (playingMystic) {
        playingMystic = false;
        SetupDefaultBaseMusic();
    }
}

// ---- current set ----

void MusicManager::SetupDefaultBaseMusic() {
    CurrentMusicSources = {BaseMusicSource, BaseAlternativeMusicSource};
    musicChannel = 0;
    // Putting the timer at its limit makes the next UpdateSwitching draw a track at once, so
    // channel 0 holds only until then.
    switchTimer = switchTime;
}

void MusicManager::SetupSingleMusic(engine::AudioSource* source) {
    CurrentMusicSources = {engine::Ref<engine::AudioSource>(source)};
    // The set has one entry now; an index of 1 left from the base pair would match no source and
    // mute everything.
    musicChannel = 0;
}

bool MusicManager::IsBasePairCurrent() const {
    // Looks at the set itself because the flags can outlast it: a level load restores the base
    // pair without clearing them, and requests must still be accepted then.
    return CurrentMusicSources.size() == 2 && CurrentMusicSources[0].Get() == BaseMusicSource.Get() &&
           CurrentMusicSources[1].Get() == BaseAlternativeMusicSource.Get();
}

// ---- requests ----

void MusicManager::OnInteractionMusic(bool _value) {
    if (_value) {
        const bool noFlag = !playingInteraction && !playingAwesome && !playingMystic && !playingAction;
        // A refused request does not set the flag, so the end call that belongs to it cannot
        // disturb the layer that was playing.
        if (noFlag || IsBasePairCurrent()) {
            playingInteraction = true;
            SetupSingleMusic(InteractionMusicSource.Get());
        }
        return;
    }
    if (!playingInteraction)
        return;
    playingInteraction = false;
    // Awesome and action keep the current set here; the base pair returns when they end.
    if (!playingAwesome && !playingAction)
        SetupDefaultBaseMusic();
}

void MusicManager::OnMysticMusic(bool _value) {
    if (_value) {
        const bool noFlag = !playingInteraction && !playingAwesome && !playingMystic && !playingAction;
        if (noFlag || IsBasePairCurrent()) {
            playingMystic = true;
            SetupSingleMusic(MysticMusicSource.Get());
        }
        return;
    }
    if (!playingMystic)
        return;
    playingMystic = false;
    SetupDefaultBaseMusic();
}

void MusicManager::OnAwesomeMusic(bool _value, bool _autoStop) {
    // While action plays, a true request falls through to the ending part and returns there, since
    // OnActionMusic has already cleared playingAwesome.
    if (_value && !playingAction) {
        if (!playingAwesome || IsBasePairCurrent()) {
            playingAwesome = true;
            // Earlier pending stops stay: a burst ends 3 s after the first request of a series.
            if (_autoStop)
                Invoke("AutoStopAwesome", kAwesomeSeconds);
            SetupSingleMusic(AwesomeMusicSource.Get());
        }
        return;
    }
    if (!playingAwesome)
        return;
    playingAwesome = false;
    if (!playingAction)
        SetupDefaultBaseMusic();
}

void MusicManager::OnActionMusic(bool _value, float _autoStop) {
    if (_value) {
        // A repeat while the action layer is current returns before Invoke, so its _autoStop
        // neither extends nor shortens the running one.
        if (playingAction && CurrentMusicSources.size() == 1)
            return;
        // With the other flags cleared, later end calls for those layers return early and cannot
        // replace the action layer by the base pair.
        playingInteraction = playingAwesome = playingMystic = false;
        playingAction = true;
        if (_autoStop > 0.0f)
            Invoke("AutoStopAction", _autoStop);
        SetupSingleMusic(ActionMusicSource.Get());
        return;
    }
    if (!playingAction)
        return;
    playingAction = false;
    SetupDefaultBaseMusic();
}

void MusicManager::OnNormal() {
    // With all flags clear the next start request of any kind is accepted, while an end request
    // returns without restoring the base pair.
    playingInteraction = playingAwesome = playingMystic = playingAction = false;
}

void MusicManager::AutoStopAwesome() {
    OnAwesomeMusic(false, false);
}

void MusicManager::AutoStopAction() {
    OnActionMusic(false, 0.0f);
}

void MusicManager::OnSetVolume() {
    fadeAudioSpeed = kVolumeChangeFadeSpeed;
    static const engine::Name kSetVolumeDelay("SetVolumeDelay");
    // Dropping the pending reset restarts the 2 s: changes at 0 s and 1.5 s bring the normal rate
    // back at 3.5 s, not at 2 s.
    CancelInvoke(kSetVolumeDelay);
    Invoke(kSetVolumeDelay, 2.0f);
}

void MusicManager::SetVolumeDelay() {
    fadeAudioSpeed = kNormalFadeSpeed;
}

// ---- loading ----

std::vector<engine::AudioSource*> MusicManager::LayerSources() const {
    // The order must match AudioNames, because LoadLevelMusic hands out the clips by index.
    // Entries can be null, so callers test each one.
    return {BaseMusicSource.Get(),        BaseAlternativeMusicSource.Get(), MysticMusicSource.Get(),
            InteractionMusicSource.Get(), AwesomeMusicSource.Get(),         ActionMusicSource.Get()};
}

bool MusicManager::AnyLayerAudible() const {
    for (engine::AudioSource* source : LayerSources())
        if (source && source->volume > 0.0f)
            return true;
    return false;
}

void MusicManager::OnLoadNewLevelMusic() {
    // The main menu and the level loader may ask in quick succession: the newest request wins, so
    // two loads never free each other's clips.
    StopCoroutine(musicRoutine_);
    musicRoutine_ = StartCoroutine(LoadLevelMusic());
}

void MusicManager::OnCreditsUnloadMusic() {
    // A load still running would later raise musicVolume to 0.4 again, and the fade-out would not
    // reach silence.
    StopCoroutine(musicRoutine_);
    musicRoutine_ = StartCoroutine(FadeOutMusic());
}

void MusicManager::OnUnloadMusic() {
    for (auto& clip : CurrentLevelMusic) {
        if (!clip)
            continue;
        // Any layer may be playing this clip, so all six stop before its sample data is freed.
        for (engine::AudioSource* source : LayerSources())
            if (source)
                source->Stop();
        if (clip->loadState() == engine::AudioDataLoadState::Loaded)
            clip->UnloadAudioData();
        clip.reset();
    }
    // The slots are empty now: a later load of the same region must read the clips again.
    currentLoaded.clear();
}

// New clips go into a local list while the old ones are still in place. The old ones are freed
// once every layer is silent, and no wait lies between freeing, replacing and updating
// currentLoaded. A load stopped before that point leaves the three consistent.
engine::Routine MusicManager::LoadLevelMusic() {
    co_await engine::NextFrame();
    IsLoaded = false;
    musicVolume = 0.0f;
    fadeAudioSpeed = kNormalFadeSpeed;
    // A finite timer never reaches infinity, which holds back the random switches until
    // SetupDefaultBaseMusic copies the value into the timer.
    switchTime = std::numeric_limits<float>::infinity();
    // Read once and kept, so a change of state during the load cannot mix the clips of two
    // regions.
    const std::string region = CurrentProgressionName();

    // For a region already loaded this part is skipped and the same clips simply start again from
    // the code below.
    if (currentLoaded != region) {
        std::vector<std::shared_ptr<engine::AudioClip>> loaded;
        engine::AssetCache& assets = engine::Engine::Current().Assets();
        for (const std::string& name : AudioNames) {
            const std::string path = "Music/" + region + "/" + name;
            std::shared_ptr<engine::AudioClip> clip;
            // A missing clip leaves its slot empty; that is region data, not a fault.
            if (assets.Exists(path)) {
                engine::Log::Info("[MusicManager] Loading {}", path);
                auto request = engine::Assets::LoadAsync<engine::AudioClip>(path);
                // Either signal ends the wait, so a request that is done without reaching full
                // progress does not hang the load.
                while (request->progress() < 1.0f && !request->isDone())
                    co_await engine::NextFrame();
                clip = engine::Assets::Result<engine::AudioClip>(*request);
            }
            loaded.push_back(std::move(clip));
        }
        // The fade is linear here, one unit per second on top of the one in UpdateVolumes: a layer
        // at 0.4 is silent after at most 0.4 s.
        while (AnyLayerAudible()) {
            const float dt = engine::Time::deltaTime();
            for (engine::AudioSource* source : LayerSources())
                if (source)
                    source->volume = std::max(0.0f, source->volume - dt);
            co_await engine::NextFrame();
        }
        OnUnloadMusic();
        CurrentLevelMusic = std::move(loaded);
        currentLoaded = region;
    }

    SetupDefaultBaseMusic();
    for (engine::AudioSource* source : LayerSources())
        if (source)
            source->SetEnabled(false);
    co_await engine::NextFrame();

    musicVolume = kPlayingVolume;
    // The closing SetupDefaultBaseMusic copies this 0 into the timer, so the next Update draws a
    // track and a real interval.
    switchTime = 0.0f;
    const std::vector<engine::AudioSource*> layers = LayerSources();
    for (size_t i = 0; i < layers.size(); ++i) {
        engine::AudioSource* source = layers[i];
        if (!source)
            continue;
        // The layer gets null when the list is shorter than six, which also replaces a clip from
        // an earlier region.
        source->clip = i < CurrentLevelMusic.size() ? CurrentLevelMusic[i] : nullptr;
        source->SetEnabled(true);
    }
    // All six start in the same frame so the layers stay in step.
    for (engine::AudioSource* source : layers)
        if (source)
            source->Play();
    SetupDefaultBaseMusic();
    IsLoaded = true;
    engine::Log::Info("[MusicManager] {} music playing", region);
}

engine::Routine MusicManager::FadeOutMusic() {
    musicVolume = 0.0f;
    fadeAudioSpeed = kFadeOutSpeed;
    // The volumes fall in UpdateVolumes, whose target is 0 now; this loop only watches them.
    while (AnyLayerAudible())
        co_await engine::NextFrame();
    IsLoaded = true;
    OnUnloadMusic();
}

} // namespace brisal
