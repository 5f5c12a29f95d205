#pragma once
// The layered music on the persistent root. Each region's music is six layers that play in step
// from the same start: the base pair (one of the two chosen at random every 5 to 24 s), mystic,
// interaction, awesome and action. One current set is audible, every other layer fades to silence.
// Requests move the current set: action overrides every other layer, awesome yields to action, and
// interaction and mystic take over only from the base pair. The manager also loads the region's six
// clips one at a time, halves the music while narration plays and fades it out for the credits.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonRef.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MusicManager : public engine::Behaviour {
    ENGINE_COMPONENT(MusicManager, engine::Behaviour)
public:
    /// Fade rate of the layers after a volume change.
    static constexpr float kVolumeChangeFadeSpeed = 5.0f;
    /// Normal fade rate of the layers.
    static constexpr float kNormalFadeSpeed = 0.3f;
    /// Fade rate while fading out for the credits, a new game or log-out.
    static constexpr float kFadeOutSpeed = 2.0f;
    /// musicVolume once a region's music plays.
    static constexpr float kPlayingVolume = 0.4f;
    /// Below this gradingValue the camera sees a dark place and the music turns mystic.
    static constexpr float kDarkGrading = -0.5f;
    /// Seconds of the awesome burst of an auto-stopping request.
    static constexpr float kAwesomeSeconds = 3.0f;

    /// The registered manager: the first one created.
    static engine::SingletonRef<MusicManager> Instance;

    /// Base fade rate of the layers.
    float fadeAudioSpeed = kNormalFadeSpeed;
    /// The gameplay camera's object, whose light (CameraLight) selects the mystic layer.
    engine::Ref<engine::GameObject> ThisCameraManager;
    /// True when the region's music plays; the level loader waits for it.
    bool IsLoaded = false;
    /// The six layer sources, each on a child object; the action and awesome objects' names contain
    /// "Action" and "Awesome".
    engine::Ref<engine::AudioSource> BaseMusicSource;
    engine::Ref<engine::AudioSource> BaseAlternativeMusicSource;
    engine::Ref<engine::AudioSource> MysticMusicSource;
    engine::Ref<engine::AudioSource> InteractionMusicSource;
    engine::Ref<engine::AudioSource> AwesomeMusicSource;
    engine::Ref<engine::AudioSource> ActionMusicSource;
    /// The current set: the base pair or one layer.
    std::vector<engine::Ref<engine::AudioSource>> CurrentMusicSources;
    /// The audio source of every child object, in child order (built at the first frame).
    std::vector<engine::Ref<engine::AudioSource>> AllMusicSources;
    /// The loaded clips, in the order of AudioNames (a slot is empty when its asset is missing).
    std::vector<std::shared_ptr<engine::AudioClip>> CurrentLevelMusic;
    /// The six clip names: base, alternative, mystic, interaction, awesome, action.
    std::vector<std::string> AudioNames;
    /// 0 while loading or fading out, 0.4 while a region's music plays.
    float musicVolume = 0.0f;
    /// Random volume variation, re-drawn at each base switch.
    float musicOffset = 1.0f;
    /// Index of the audible source in CurrentMusicSources.
    int musicChannel = 0;
    /// Seconds between base switches (re-drawn at each switch).
    float switchTime = 10.0f;
    /// Seconds since the last switch.
    float switchTimer = 0.0f;
    /// Which single layer has been requested.
    bool playingAwesome = false;
    bool playingAction = false;
    bool playingMystic = false;
    bool playingInteraction = false;
    /// Never changed: shot switches that wait for it never wait.
    bool perfectTimeToSwitch = true;
    /// Name of the progression state whose clips are loaded ("" when none).
    std::string currentLoaded;
    /// Narration ducking: the music plays at half volume while set.
    bool isLowVolume = false;
    /// Target volume of the audible source, computed every frame.
    float _currentVolume = 0.0f;

    static void Reflect(engine::TypeBuilder<MusicManager>& t);

    /// Loads the current region's six clips (unless loaded) and starts them; IsLoaded when they play.
    void OnLoadNewLevelMusic();
    /// Fades the music out and unloads it (credits, new game, log-out).
    void OnCreditsUnloadMusic();
    /// Stops the six sources and frees every loaded clip.
    void OnUnloadMusic();
    /// Objects to interact with are near (true) or gone (false).
    void OnInteractionMusic(bool _value);
    /// A short burst when an ability succeeds; `_autoStop` ends it after 3 s.
    void OnAwesomeMusic(bool _value, bool _autoStop);
    /// Chases and encounters; `_autoStop` > 0 ends it after that many seconds.
    void OnActionMusic(bool _value, float _autoStop);
    /// Dark places; the manager asks for it itself from the camera's grading.
    void OnMysticMusic(bool _value);
    /// Clears the four layer flags; the current set stays.
    void OnNormal();
    /// Sets isLowVolume.
    void OnLowerVolume(bool _value) { isLowVolume = _value; }
    /// perfectTimeToSwitch.
    bool OnGetPerfectTiming() const { return perfectTimeToSwitch; }
    /// A new music volume: the layers glide to it quickly for the next 2 s.
    void OnSetVolume();
    /// Puts the fade rate back to normal (a delayed call of OnSetVolume).
    void SetVolumeDelay();
    /// Ends an auto-stopping awesome burst (delayed call).
    void AutoStopAwesome();
    /// Ends an auto-stopping action layer (delayed call).
    void AutoStopAction();
    /// The base pair becomes current; a new base track is drawn at the next frame.
    void SetupDefaultBaseMusic();
    /// One layer becomes current.
    void SetupSingleMusic(engine::AudioSource* source);
    /// True when the current set is the base pair.
    bool IsBasePairCurrent() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<engine::AudioSource*> LayerSources() const;
    bool AnyLayerAudible() const;
    void UpdateVolumes(float dt);
    void UpdateSwitching(float dt);
    engine::Routine LoadLevelMusic();
    engine::Routine FadeOutMusic();

    engine::Coroutine musicRoutine_; // the running load or fade-out
};

} // namespace brisal
