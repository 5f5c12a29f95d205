/*
 * Moves the game from one region to the next. A request claims levelChangeRunning_, sets the
 * progression, fades to black and replaces the old region with the loading scene, after which the
 * new region loads additively. Update watches that load and hands over to
 * ActionLoadingCompleteDelay, which activates the region, unloads the loading scene and sets
 * IsGame. New game, end of game and logout take the same claim but finish in RebuildRoot, which
 * discards the persistent root and this manager with it. The steps run as fade callbacks and
 * coroutines, so they share CurrentProgressionState, sceneName and aSyncLoading instead of passing
 * them along.
 */
#include "core/flow/GameManager.h"

#include "core/flow/DontDestroyOnLoad.h"
#include "core/flow/FadeController.h"
#include "core/flow/ReduzeBuild.h"
#include "core/flow/SceneUtilityEx.h"
#include "core/fronts/Front.h"
#include "core/fronts/HubFront.h"
#include "core/fronts/RegionWind.h"
#include "core/menus/MenuController.h"
#include "core/options/DynamicResolutionController.h"
#include "core/options/GraphicsOptions.h"
#include "core/platform/RichPresenceAPI.h"
#include "core/save/SaveFeedback.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"
#include "core/sound/SubtitleManager.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GameManager)

engine::SingletonRef<GameManager> GameManager::Instance;

namespace {

// Overwrites the stored "PlayerLocation" on a region change, because a position from the region
// being left means nothing in the next one.
const engine::Vector3 kNoSavedLocation{-9999.0f, -9999.0f, -9999.0f};

// Looked up afresh on each call, since the main camera changes with the scenes. Null covers both a
// missing camera and a camera without the component, and the callers then do nothing.
DynamicResolutionController* MainResolutionController() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->GetComponent<DynamicResolutionController>() : nullptr;
}

void InitHighResolution() {
    if (DynamicResolutionController* resolution = MainResolutionController())
        resolution->OnInitHigh();
}

void InitMobileResolution() {
    if (DynamicResolutionController* resolution = MainResolutionController())
        resolution->OnInitMobile(2.0f);
}


void UnloadMusic() {
    if (MusicManager::Instance)
        MusicManager::Instance->OnCreditsUnloadMusic();
}

// Both ends count, so 0 to 9 pass. This guards the casts from a saved number and from a step:
// Credits (9) plus one gives 10 and is refused, as is Loading (0) minus one.
bool IsValidProgression(int value) {
    return value >= static_cast<int>(ProgressionState::Loading) &&
           value <= static_cast<int>(ProgressionState::Credits);
}

} // namespace

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    ENGINE_FIELD(thisListener);
    ENGINE_FIELD(CurrentGameState);
    ENGINE_FIELD(CurrentProgressionState);
    ENGINE_FIELD(ThisFadeController);
    ENGINE_FIELD(ThisMenuController);
    ENGINE_FIELD(AllSkyboxes);
    ENGINE_FIELD(fadeTime);
    ENGINE_FIELD(loadingScene);
    ENGINE_HANDLER(OnLoadCurrentLevel);
    ENGINE_HANDLER(OnStartGame);
    ENGINE_HANDLER(OnStartNewGame);
    ENGINE_HANDLER(OnFadeToBlackPrep);
    ENGINE_HANDLER(OnLoadNextLevel);
    ENGINE_HANDLER(OnLoadPreviousLevel);
    ENGINE_HANDLER(OnEndGame);
    ENGINE_HANDLER(OnUserLogout);
    ENGINE_HANDLER(SetRichPresense);
}

// Meadows (3) gives 1 and MachineWorld (8) gives 6. Only the low end is clamped: Loading (0) would
// give -2 and is raised to none.
int GameManager::WindTypeFor(ProgressionState progression) {
    int wind = static_cast<int>(progression) - 2;
    // The credits give 7, one past the last region: the wind manager keeps the streaks it had.
    // Below the Introduction nothing is loaded, so no wind either.
    return wind < static_cast<int>(WindTypes::none) ? static_cast<int>(WindTypes::none) : wind;
}

// SetRichPresense looks these strings up as RichPresenceID names, so they must match that enum's
// spelling and not ProgressionState's: PinkHills reports "Hills".
std::string_view GameManager::RichPresenceFor(ProgressionState progression) {
    switch (progression) {
    case ProgressionState::Meadows:
        return "Meadows";
    case ProgressionState::PinkHills:
        return "Hills";
    case ProgressionState::Beach:
        return "Beach";
    case ProgressionState::Jungle:
        return "Jungle";
    case ProgressionState::Desert:
        return "Desert";
    default:
        return "";
    }
}

// Relies on the numeric order of ProgressionState: 3 to 8 pass, while the Introduction (2) and the
// Credits (9) fall outside. A new region must be numbered inside this range to get music and the
// HUD.
bool GameManager::HasRegionMusic(ProgressionState progression) {
    return progression >= ProgressionState::Meadows && progression <= ProgressionState::MachineWorld;
}

// A distance of exactly 20 still gets the slow rate. The fast one lets the listener catch up after
// the camera has jumped far away.
float GameManager::ListenerFollowRate(float distance) {
    return distance > 20.0f ? 10.0f : 2.0f;
}

void GameManager::Awake() {
    Instance.Claim(this);
}

void GameManager::OnDestroy() {
    Instance.Release(this);
}

// Restores the saved progression in whatever scene is active, but acts on it only when that
// scene's name contains "MainMenu".
void GameManager::Start() {
    Hub().SetGameplayCameraEnabled(false);
    int saved = Serializer::OnLoadInt("CurrentGameState");
    // Checked before the cast, because the scene lookup and the skybox index later take the
    // progression as a real enumerator. A stored 12 is logged and becomes 0, which counts as no
    // saved game.
    if (!IsValidProgression(saved)) {
        engine::Log::Error("[GameManager] Saved \"CurrentGameState\" {} is no progression; "
                           "starting as if nothing was saved",
                           saved);
        saved = 0;
    }
    CurrentProgressionState = static_cast<ProgressionState>(saved);
    engine::Log::Info("[GameManager] Start() progression {}", engine::EnumName(CurrentProgressionState));

    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active || active->name().find("MainMenu") == std::string::npos)
        return;
    // With nothing saved there is no choice to offer, so the Introduction starts without waiting
    // for a button.
    if (CurrentProgressionState == ProgressionState::Loading) {
        engine::Log::Info("[GameManager] No saved progression: starting the Introduction");
        OnLoadCurrentLevel(true);
        if (ThisMenuController)
            ThisMenuController->OnToggleContinueButton(true);
    } else if (Serializer::OnLoadBool("FinishedGame") || !Serializer::OnLoadBool("FinishedIntroVideo")) {
        // Progress exists but cannot be continued: the game was finished or the intro video was
        // not. The finished case follows EndGameCoroutine, which saves MainMenu (1) and so avoids
        // the branch above.
        if (ThisMenuController)
            ThisMenuController->OnToggleContinueButton(false);
    }
}

void GameManager::Update() {
    if (isLoading) {
        // Written on each frame of the watch, so a state set elsewhere during the load does not
        // last.
        CurrentGameState = GameState::IsLoading;
        minimumLoadingTimer += engine::Time::deltaTime();
        // LoadNextScene holds activation back, so 0.9 is taken as ready here; isDone is waited for
        // later, once activation is allowed. The timer keeps a fast load from flashing the loading
        // screen by.
        if (aSyncLoading && aSyncLoading->progress() >= 0.9f &&
            minimumLoadingTimer >= kMinimumLoadingSeconds) {
            // Cleared before the fade starts; otherwise the next frame would pass the same test
            // and start a second completion routine.
            isLoading = false;
            engine::Log::Info("[GameManager] '{}' loaded to 90 % after {:.2f} s", sceneName,
                              minimumLoadingTimer);
            engine::Ref<GameManager> self(this);
            if (ThisFadeController)
                ThisFadeController->OnFadeToGame(2.0f, [self] {
                    if (self)
                        self->ActionLoadingComplete();
                });
            else
                ActionLoadingComplete();
        }
    }
    FollowCamera();
}

void GameManager::FollowCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !thisListener)
        return;
    engine::Transform* listener = thisListener->transform();
    engine::Transform* target = camera->transform();
    // Measured before the move, since the distance selects the rate for this frame.
    listenerDistance = engine::VectorMath::Distance(listener->position(), target->position());
    // The share of the remaining gap closed this frame. At 0.02 s a listener 30 units away gets 10
    // × 0.02 = 0.2 and moves 6 units; at 5 units it gets 0.04 and moves 0.2. The rotation uses the
    // same share.
    float factor = engine::Time::deltaTime() * ListenerFollowRate(listenerDistance);
    listener->SetPosition(engine::VectorMath::Lerp(listener->position(), target->position(), factor));
    listener->SetRotation(engine::QuaternionMath::Lerp(listener->rotation(), target->rotation(), factor));
}

// Claims the single level-change slot; on true the caller must see the change through.
// ActionLoadingCompleteDelay gives the slot back, or the root is rebuilt and a new manager starts
// with it free. Callers test their target before claiming, because returning early afterwards
// would leave later requests refused.
bool GameManager::BeginLevelChange(std::string_view operation) {
    if (levelChangeRunning_) {
        // A second change would advance the progression twice or start a load inside a load.
        engine::Log::Warning("[GameManager] {}() ignored: a level change is running", operation);
        return false;
    }
    levelChangeRunning_ = true;
    return true;
}

// With true it starts the Introduction whatever the progression is. With false it loads the
// current progression, and does nothing when the active scene is already a region.
void GameManager::OnLoadCurrentLevel(bool _NewGameButton) {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->buildIndex() >= kFirstRegionBuildIndex && !_NewGameButton)
        return;
    ProgressionState target = _NewGameButton ? ProgressionState::Introduction : CurrentProgressionState;
    // The scene is found by the enumerator's name inside the scene name. Testing it before the
    // claim and before the progression changes means a refused request leaves the state as it was.
    if (SceneUtilityEx::GetSceneNameContaining(engine::EnumName(target)).empty()) {
        engine::Log::Error("[GameManager] OnLoadCurrentLevel() ignored: no build scene for progression {}",
                           engine::EnumName(target));
        return;
    }
    if (!BeginLevelChange("OnLoadCurrentLevel"))
        return;
    // Changed in memory only; unlike LoadRelativeLevel, this path writes nothing to the store.
    CurrentProgressionState = target;
    if (CurrentProgressionState == ProgressionState::Introduction) {
        Hub().ForceHideGameUI();
        Hub().SetCurrentCameraState(E_CameraStates::Reduze);
    }
    engine::Log::Info("[GameManager] OnLoadCurrentLevel() {}", engine::EnumName(CurrentProgressionState));
    CurrentGameState = GameState::IsLoading;
    Hub().SetGameplayCameraEnabled(false);
    FadeToBlackThenStartLoading();
}

void GameManager::OnStartGame() {
    OnLoadCurrentLevel(true);
    if (ThisMenuController)
        ThisMenuController->OnToggleContinueButton(true);
}

void GameManager::OnFadeToBlackPrep() {
    if (ThisFadeController)
        ThisFadeController->OnFadeToBlack(fadeTime);
}

void GameManager::OnLoadNextLevel() {
    LoadRelativeLevel(+1);
}

void GameManager::OnLoadPreviousLevel() {
    LoadRelativeLevel(-1);
}

void GameManager::LoadRelativeLevel(int step) {
    const char* operation = step > 0 ? "OnLoadNextLevel" : "OnLoadPreviousLevel";
    int next = static_cast<int>(CurrentProgressionState) + step;
    // The range test comes first so that the cast in the lookup sees only real enumerators. From
    // Desert (7) a step of +1 gives MachineWorld (8); from Credits the result 10 stops here.
    if (!IsValidProgression(next) ||
        SceneUtilityEx::GetSceneNameContaining(engine::EnumName(static_cast<ProgressionState>(next)))
            .empty()) {
        engine::Log::Error("[GameManager] {}() ignored: no build scene for progression {}", operation, next);
        return;
    }
    if (!BeginLevelChange(operation))
        return;
    CurrentGameState = GameState::IsLoading;
    CurrentProgressionState = static_cast<ProgressionState>(next);
    engine::Log::Info("[GameManager] {}() {}", operation, engine::EnumName(CurrentProgressionState));
    // Saved when the change begins, not when the region is ready, so the store already names the
    // new region during the load. ActionStartLoadingCo waits for the write to end.
    Serializer::OnSave("CurrentGameState", next);
    Serializer::OnSave("PlayerLocation", kNoSavedLocation);
    FadeToBlackThenStartLoading();
}

void GameManager::FadeToBlackThenStartLoading() { FadeToBlackThen(&GameManager::ActionStartLoading); }

// `step` is a private method of this class, run as the fade's callback. Without a fade controller
// it runs at once, inside this call, so callers must have finished their own work first.
void GameManager::FadeToBlackThen(void (GameManager::*step)()) {
    // The manager may be gone by the time the cover is black (a new game rebuilds the root).
    engine::Ref<GameManager> self(this);
    auto next = [self, step] {
        if (GameManager* manager = self.Get())
            (manager->*step)();
    };
    if (ThisFadeController)
        ThisFadeController->OnFadeToBlack(fadeTime, next);
    else
        next();
}

// Runs once the screen is black, so clearing the old region's hub flags and sounds and moving the
// characters to the origin goes unseen. The high resolution set here lasts until
// ActionLoadingCompleteDelay switches to the mobile one.
void GameManager::ActionStartLoading() {
    Hub().SetInDarkPlace(false);
    Hub().SetInEscapeRoom(false);
    Hub().SetIsCaptured(false);
    Hub().SetGameplayCameraEnabled(false);
    if (AudioManager::Instance)
        AudioManager::Instance->OnClearAllSFX();
    if (Hub().HasHub()) {
        if (engine::GameObject* holder = Hub().CharacterHolder())
            holder->transform()->SetPosition(engine::Vector3{0.0f});
        Hub().TeleportReduze(engine::Vector3{0.0f});
    }
    InitHighResolution();
    StartCoroutine(ActionStartLoadingCo());
}

engine::Routine GameManager::ActionStartLoadingCo() {
    engine::Log::Info("[GameManager] ActionStartLoadingCo() IsSaving {}", SaveFeedback::IsSaving());
    // A write takes the writer thread's time, which has nothing to do with the game clock: frames
    // waited here would make a scripted run start its load on a different frame from one run to
    // the next (a slow disk, or a busy machine). So the write is waited out on this thread, until
    // it ends.
    SaveFeedback::WaitWhileSaving();
    // Single mode replaces the old region before the next one is read, so both need not be in
    // memory together. This routine survives the swap because the manager sits on the persistent
    // root.
    auto loading = engine::SceneManager::LoadSceneAsync(loadingScene, engine::LoadSceneMode::Single);
    if (!loading) {
        engine::Log::Error("[GameManager] The loading scene '{}' is not in the build", loadingScene);
        co_return;
    }
    while (!loading->isDone())
        co_await engine::NextFrame();
    if (ThisFadeController)
        ThisFadeController->OnFadeToGame(fadeTime);
    // The name is derived again from the progression; the request that led here has already
    // checked that it exists.
    LoadNextScene(SceneUtilityEx::GetSceneNameContaining(engine::EnumName(CurrentProgressionState)));
}

void GameManager::LoadNextScene(const std::string& _sceneName) {
    sceneName = _sceneName;
    Hub().ForceHideGameUI();
    // Asked for together with the region, so both load in parallel; IsMusicReady later holds the
    // completion until the music is there.
    if (HasRegionMusic(CurrentProgressionState) && MusicManager::Instance) {
        MusicManager::Instance->OnNormal();
        MusicManager::Instance->OnLoadNewLevelMusic();
    }
    if (RegionWind* wind = Front<RegionWind>::Get())
        wind->SetRegionWind(static_cast<WindTypes>(WindTypeFor(CurrentProgressionState)));
    engine::Log::Info("[GameManager] LoadNextScene() '{}'", sceneName);
    // Additive keeps the loading scene on screen while the region is read.
    aSyncLoading = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    if (!aSyncLoading) {
        engine::Log::Error("[GameManager] The region scene '{}' is not in the build", sceneName);
        return;
    }
    // Held until the completion routine has faded to black, so the region does not appear behind
    // the loading screen. isLoading is set only once an operation exists, and the timer restarts
    // for each load.
    aSyncLoading->SetAllowSceneActivation(false);
    isLoading = true;
    minimumLoadingTimer = 0.0f;
}

void GameManager::ActionLoadingComplete() {
    StartCoroutine(ActionLoadingCompleteDelay());
}

// A missing music manager counts as ready; otherwise the completion routine would wait forever.
bool GameManager::IsMusicReady() const {
    return !MusicManager::Instance || MusicManager::Instance->IsLoaded;
}

// Takes a loaded but inactive region to play. Update starts it only with an operation in
// aSyncLoading, which it uses unchecked. The order matters: black screen, activation, placing the
// characters, unloading the loading scene, then sky and cleanup, and the state turns to IsGame
// near the end.
engine::Routine GameManager::ActionLoadingCompleteDelay() {
    // Step 0.
    CurrentGameState = GameState::IsLoading;
    if (SubtitleManager::Instance)
        SubtitleManager::Instance->OnDisableCinematicBars();
    Hub().SetCurrentCameraState(E_CameraStates::Reduze);
    // The Introduction starts with the full 3 s, so it waits for its music alone. Elsewhere both
    // conditions count: music ready after 1 s still waits 2 s more, and slower music extends the
    // wait.
    float timer = CurrentProgressionState == ProgressionState::Introduction ? kMusicWaitSeconds : 0.0f;
    if (CurrentProgressionState == ProgressionState::Credits)
        UnloadMusic();

    // Step 1: the music is ready and the loading screen has shown long enough.
    while (!IsMusicReady() || timer < kMusicWaitSeconds) {
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(0.5f);

    // Step 2.
    if (ThisFadeController)
        ThisFadeController->OnFadeToBlack(fadeTime);
    // Waits exactly the length of the fade, so the activation below happens under full black.
    co_await engine::WaitForSeconds(fadeTime);

    // Step 3: the region activates; the characters go to its start.
    aSyncLoading->SetAllowSceneActivation(true);
    while (!aSyncLoading->isDone())
        co_await engine::NextFrame();
    engine::Log::Info("[GameManager] '{}' is active", sceneName);
    if (Hub().HasHub()) {
        if (engine::GameObject* holder = Hub().CharacterHolder())
            holder->SetActive(true);
        Hub().OnPlayerPosition();
    }
    // Started only after the region is active, so a loaded scene remains throughout.
    auto unload = engine::SceneManager::UnloadSceneAsync(loadingScene);

    // Step 4.
    while (unload && !unload->isDone())
        co_await engine::NextFrame();
    if (Hub().HasHub()) {
        // PinkHills (4) and later, the Credits included, just show the characters; the
        // Introduction and Meadows go through the hub's new-game setup.
        if (CurrentProgressionState >= ProgressionState::PinkHills) {
            Hub().ShowCharacters();
        } else {
            Hub().OnStartNewGame();
        }
    }
    // Indexed by the raw progression, so Meadows uses entry 3. A short list or an empty entry
    // leaves the current sky in place.
    auto sky = static_cast<size_t>(CurrentProgressionState);
    if (sky < AllSkyboxes.size() && AllSkyboxes[sky])
        engine::RenderSettings::SetSkybox(AllSkyboxes[sky]);
    // An additive load does not make its scene the active one. OnLoadCurrentLevel reads the active
    // scene's build index to tell whether a region is already running.
    if (engine::Scene* region = engine::SceneManager::GetSceneByName(sceneName))
        engine::SceneManager::SetActiveScene(region);
    // Follows the sky change, so that the ambient light is computed from the new sky.
    engine::DynamicGI::UpdateEnvironment();
    Hub().ResetGameplayCamera();
    engine::Assets::UnloadUnusedAssets();
    co_await engine::NextFrame();

    // Steps 5 and 6: garbage is the engine's own business here; the assets go once more.
    co_await engine::NextFrame();
    engine::Assets::UnloadUnusedAssets();
    co_await engine::NextFrame();

    // Step 7: play begins only once Reduze is built.
    co_await engine::WaitWhile(ReduzeIsBeingBuilt);
    SetRichPresense();
    InitMobileResolution();
    co_await engine::WaitForSeconds(0.5f);

    // Step 8.
    if (GraphicsOptions::Instance)
        GraphicsOptions::Instance->OnOptimize();
    // The state and the claim are released together, so a new level change is accepted from here
    // on, even while the screen is still fading in.
    CurrentGameState = GameState::IsGame;
    levelChangeRunning_ = false;
    engine::Log::Info("[GameManager] Level '{}' ready: IsGame", sceneName);
    // Twice the usual length, 4 s with the default fadeTime; play is already on meanwhile.
    if (ThisFadeController)
        ThisFadeController->OnFadeToGame(fadeTime * 2.0f);
    // The Introduction and the Credits keep the HUD hidden, as LoadNextScene left it.
    if (HasRegionMusic(CurrentProgressionState))
        Hub().ForceNormalGameUI();
}

void GameManager::OnStartNewGame() {
    if (!BeginLevelChange("OnStartNewGame"))
        return;
    // Play stays off until the wipe has ended, so nothing saves into the store being emptied.
    CurrentGameState = GameState::IsLoading;
    engine::Log::Info("[GameManager] OnStartNewGame() wiping the progress");
    StartCoroutine(StartNewGameCoroutine());
}

// Waits for the wipe before touching anything else. After the root is rebuilt, the new manager's
// Start finds no saved progression and begins the Introduction.
engine::Routine GameManager::StartNewGameCoroutine() {
    Hub().ForceHideGameUI();
    co_await Serializer::NewGame();
    engine::Log::Info("[GameManager] StartNewGameCoroutine() progress wiped");
    Hub().EndFixedShot();
    Hub().ForceHideGameUI();
    UnloadMusic();
    co_await engine::WaitForSeconds(1.0f);
    FadeToBlackThen(&GameManager::StartNewGameFade);
}

void GameManager::StartNewGameFade() {
    BackToLoadingSceneWithoutContinue("StartNewGameFade");
}

void GameManager::OnEndGame() {
    if (!BeginLevelChange("OnEndGame"))
        return;
    // As for a new game: play stays off until the wipe and its wait have ended, so nothing saves
    // into the store being emptied.
    CurrentGameState = GameState::IsLoading;
    engine::Log::Info("[GameManager] OnEndGame() wiping the progress");
    StartCoroutine(EndGameCoroutine());
}

engine::Routine GameManager::EndGameCoroutine() {
    Hub().ForceHideGameUI();
    co_await Serializer::NewGame();
    co_await engine::WaitForSeconds(1.0f);
    // Must follow the wipe, which would erase both values. MainMenu (1) instead of Loading (0)
    // keeps the next Start from launching the Introduction; FinishedGame makes it switch Continue
    // off.
    Serializer::OnSave("CurrentGameState", static_cast<int>(ProgressionState::MainMenu));
    Serializer::OnSave("FinishedGame", true);
    BackToLoadingSceneWithoutContinue("EndGameCoroutine");
}

void GameManager::OnUserLogout() {
    if (!BeginLevelChange("OnUserLogout"))
        return;
    StartCoroutine(UserLogoutCoroutine());
}

// Same ending as a new game but without the wipe, so the store is left as it is for the next
// manager to read.
engine::Routine GameManager::UserLogoutCoroutine() {
    Hub().EndFixedShot();
    Hub().ForceHideGameUI();
    UnloadMusic();
    co_await engine::WaitForSeconds(1.0f);
    FadeToBlackThen(&GameManager::NewUserLogin);
}

void GameManager::NewUserLogin() {
    InitHighResolution();
    CurrentGameState = GameState::IsLoading;
    engine::Log::Info("[GameManager] NewUserLogin() Loading scene {}..", loadingScene);
    RebuildRoot();
}

void GameManager::BackToLoadingSceneWithoutContinue(std::string_view step) {
    InitHighResolution();
    if (ThisMenuController)
        ThisMenuController->OnToggleContinueButton(false);
    CurrentGameState = GameState::IsLoading;
    engine::Log::Info("[GameManager] {}() Loading scene {}", step, loadingScene);
    RebuildRoot();
}

void GameManager::RebuildRoot() {
    // The root goes at the end of this frame, before the loading scene is read, so no caller on
    // it (a fade callback, a routine of this manager) runs on a destroyed object.
    engine::SceneManager::LoadScene(loadingScene, engine::LoadSceneMode::Single);
    // The old root has to go: LoadingManager::OnEnable opens the main menu only when it finds
    // none, and a fresh manager starts from there.
    if (auto* root = engine::FindObjectOfType<DontDestroyOnLoad>(true))
        root->OnDestroyThis();
    else
        engine::Log::Error("[GameManager] No persistent root to destroy");
}

// When the key matches no RichPresenceID, no call is made.
void GameManager::SetRichPresense() {
    std::string_view key = RichPresenceFor(CurrentProgressionState);
    if (auto id = engine::EnumFromName<RichPresenceID>(key))
        RichPresenceAPI::SetRichPresence(*id);
}

} // namespace brisal
