/*
 * Brings the menu scene up in stages. Awake makes sure a persistent root exists, Start adjusts the
 * cameras and schedules two delayed handlers, and those handlers set the title image, the game
 * state and the camera's culling mask. The title state is set only when a GameManager exists and
 * no level change is running.
 */
#include "core/flow/MainMenuManager.h"

#include "core/options/DynamicResolutionController.h"
#include "core/flow/GameManager.h"
#include "core/flow/LoadingManager.h"
#include "core/sound/MusicManager.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MainMenuManager)

void MainMenuManager::Reflect(engine::TypeBuilder<MainMenuManager>& t) {
    ENGINE_FIELD(TitleScreens);
    ENGINE_FIELD(TitleScreenImage);
    ENGINE_FIELD(ThisCamera);
    ENGINE_HANDLER(LateStart1);
    ENGINE_HANDLER(LateStart2);
}

void MainMenuManager::Awake() {
    // The root is looked up by name, so a return to the menu with the root still alive skips both
    // the build and the music call.
    if (!engine::GameObject::Find(kRootAsset)) {
        engine::Assets::UnloadUnusedAssets();
        if (auto prefab = engine::Assets::Load<engine::Prefab>(kRootAsset)) {
            engine::Log::Info("[MainMenuManager] Building the persistent root");
            engine::GameObject* root =
                engine::Instantiate(*prefab, engine::Vector3{0.0f}, engine::QuaternionMath::Identity());
            // Gives the root exactly the name the Find above looks for, so the next Awake does not
            // build a second one.
            root->SetName(kRootAsset);
            if (MusicManager::Instance)
                MusicManager::Instance->OnLoadNewLevelMusic();
        } else {
            LogError("no prefab asset '{}'; the game has no persistent root", kRootAsset);
        }
    }
    LoadingManager::ApplyWideScreen(ThisCamera);
}

void MainMenuManager::Start() {
    // The strings must match the handler names registered in Reflect.
    Invoke("LateStart1", 0.1f);
    Invoke("LateStart2", 0.5f);
    LoadingManager::DisableTemporalAntialiasing(ThisCamera);
    if (engine::Camera* main = engine::Camera::main())
        if (auto* resolution = main->GetComponent<DynamicResolutionController>())
            resolution->OnInitMobile(2.0f);
}

void MainMenuManager::LateStart1() {
    if (!GameManager::Instance)
        return;
    // Set before the load check, so the image is chosen even when a running load keeps the state
    // unchanged.
    LoadingManager::ShowTitleImage(TitleScreens, TitleScreenImage);
    // The first start is already loading the Introduction; a title screen now would let Continue
    // start a second load.
    if (GameManager::Instance->IsLevelChangeRunning())
        return;
    GameManager::Instance->CurrentGameState = GameState::IsTitleScreen;
    engine::Log::Info("[MainMenuManager] Title screen");
}

void MainMenuManager::LateStart2() {
    // The mask -21 is ~20, and 20 is 4 + 16, so exactly bits 2 and 4 are cleared.
    if (ThisCamera)
        ThisCamera->cullingMask = kMenuCullingMask;
}

} // namespace brisal
