#pragma once
// The spine of the game flow, one on the persistent root: holds the game state and the story's
// progression, starts the game, runs the level-loading sequence between regions, the new-game and
// end-of-game sequences, and moves the audio listener after the camera.

#include "core/flow/GameState.h"
#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioListener;
class Material;
class SceneLoadOperation;
class SceneUnloadOperation;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FadeController;
class MenuController;

class GameManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameManager, engine::Behaviour)
public:
    /// Seconds the region load shows the loading screen at least.
    static constexpr float kMinimumLoadingSeconds = 1.0f;
    /// Seconds the completion routine waits at least (music loaded as well).
    static constexpr float kMusicWaitSeconds = 3.0f;
    /// Build index from which scenes are regions.
    static constexpr int kFirstRegionBuildIndex = 3;

    /// The first manager created (one whose object was destroyed counts as none).
    static engine::SingletonRef<GameManager> Instance;

    /// The game's only listener; follows the main camera.
    engine::Ref<engine::AudioListener> thisListener;
    /// What runs now.
    GameState CurrentGameState = GameState::IsLoading;
    /// The region the story has reached.
    ProgressionState CurrentProgressionState = ProgressionState::Loading;
    /// The full-screen black fade.
    engine::Ref<FadeController> ThisFadeController;
    /// The menus.
    engine::Ref<MenuController> ThisMenuController;
    /// The sky of each region, indexed by ProgressionState.
    std::vector<std::shared_ptr<engine::Material>> AllSkyboxes;
    /// The region load in progress.
    std::shared_ptr<engine::SceneLoadOperation> aSyncLoading;
    /// The region load is being watched.
    bool isLoading = false;
    /// Length of every fade this manager starts.
    float fadeTime = 2.0f;
    /// The loading scene.
    std::string loadingScene = "0. Loading";
    /// The region scene being loaded.
    std::string sceneName;
    /// Distance from the listener to the camera at the last frame.
    float listenerDistance = 0.0f;
    /// Time since the region load began (scaled time).
    float minimumLoadingTimer = 0.0f;

    /// Fields as above; the operations below as handlers (OnLoadCurrentLevel takes a bool).
    static void Reflect(engine::TypeBuilder<GameManager>& t);

    /// Begins loading the current progression's region (Continue, first start, new game button).
    void OnLoadCurrentLevel(bool _NewGameButton);
    /// Starts a game from the Introduction (New Game when there is nothing to continue).
    void OnStartGame();
    /// Confirmed New Game: wipes the progress and rebuilds the root, which starts the Introduction.
    void OnStartNewGame();
    /// Fades to black over fadeTime, with no callback (level-end scripts, before OnLoadNextLevel).
    void OnFadeToBlackPrep();
    /// Saves the next progression and loads its region.
    void OnLoadNextLevel();
    /// As OnLoadNextLevel with the previous progression.
    void OnLoadPreviousLevel();
    /// End of the credits: wipes the progress, saves the finished game and rebuilds the root.
    void OnEndGame();
    /// Rebuilds the root for another user; the progress stays in the store.
    void OnUserLogout();
    /// Reports the region to the rich-presence service.
    void SetRichPresense();

    /// True from the start of a level change until play begins (or the root is rebuilt).
    bool IsLevelChangeRunning() const { return levelChangeRunning_; }
    /// The wind type of a progression: progression − 2 (7 for the credits), none before the Introduction.
    static int WindTypeFor(ProgressionState progression);
    /// The rich-presence key of a progression, "" when it reports none.
    static std::string_view RichPresenceFor(ProgressionState progression);
    /// Whether a region of this progression plays its music and the normal HUD after the load.
    static bool HasRegionMusic(ProgressionState progression);
    /// The listener's follow factor per second for a distance to the camera.
    static float ListenerFollowRate(float distance);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool BeginLevelChange(std::string_view operation);
    void LoadRelativeLevel(int step);
    void FadeToBlackThenStartLoading();
    bool IsMusicReady() const;
    void ActionStartLoading();
    void LoadNextScene(const std::string& _sceneName);
    void ActionLoadingComplete();
    void StartNewGameFade();
    void NewUserLogin();
    void RebuildRoot();
    /// Fades to black, then runs `step` on this manager if it still exists.
    void FadeToBlackThen(void (GameManager::*step)());
    /// Leaves for the loading scene with the Continue button off (new game, end of game).
    void BackToLoadingSceneWithoutContinue(std::string_view step);
    void FollowCamera();
    engine::Routine ActionStartLoadingCo();
    engine::Routine ActionLoadingCompleteDelay();
    engine::Routine StartNewGameCoroutine();
    engine::Routine EndGameCoroutine();
    engine::Routine UserLogoutCoroutine();

    bool levelChangeRunning_ = false;
    std::shared_ptr<engine::SceneUnloadOperation> loadingUnload_;
};

} // namespace brisal
