/*
 * Runs the loading scene's camera and title art. OnEnable adapts the field of view to wide screens
 * and leaves for the main menu when there is no persistent root. Start needs a GameManager, whose
 * progression picks the title image and decides on the logo and the culling mask. The static
 * helpers return quietly on null.
 */
#include "core/flow/LoadingManager.h"

#include "core/flow/GameManager.h"
#include "core/fronts/HubFront.h"
#include "core/options/DynamicResolutionController.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LoadingManager)

void LoadingManager::Reflect(engine::TypeBuilder<LoadingManager>& t) {
    ENGINE_FIELD(ThisCamera);
    ENGINE_FIELD(TitleScreens);
    ENGINE_FIELD(TitleScreenImage);
    ENGINE_FIELD(LogoImage);
}

float LoadingManager::WideScreenFieldOfView(float fieldOfView, float aspect) {
    // Above 16:9 the incoming angle is replaced, not scaled, so applying the rule twice changes
    // nothing. An aspect of 2.333 gives 60 / 2.333 × 1.78, about 45.8 degrees.
    return aspect > 1.778f ? 60.0f / aspect * 1.78f : fieldOfView;
}

void LoadingManager::ApplyWideScreen(engine::Camera* camera) {
    // A height of zero would divide by zero below.
    if (!camera || engine::Screen::height() <= 0)
        return;
    float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    camera->fieldOfView = WideScreenFieldOfView(camera->fieldOfView, aspect);
}

void LoadingManager::DisableTemporalAntialiasing(engine::Camera* camera) {
    if (!camera)
        return;
    if (auto* layer = camera->GetComponent<engine::PostProcessLayer>())
        if (layer->antialiasingMode == engine::AntialiasingMode::TemporalAntialiasing)
            layer->antialiasingMode = engine::AntialiasingMode::None;
}

void LoadingManager::ShowTitleImage(const std::vector<std::shared_ptr<engine::Sprite>>& titleScreens,
                                    engine::Image* image) {
    if (!GameManager::Instance || !image)
        return;
    // The Introduction (2) uses entry 0 and Meadows entry 1; Loading and MainMenu come out
    // negative and show nothing.
    int entry = static_cast<int>(GameManager::Instance->CurrentProgressionState) - 2;
    // No images at all is a screen without title art; a short list is a data fault.
    if (entry < 0 || titleScreens.empty())
        return;
    if (entry >= static_cast<int>(titleScreens.size())) {
        engine::Log::Warning("[LoadingManager] '{}': no title image {} in TitleScreens",
                             image->gameObject()->name(), entry);
        return;
    }
    image->SetSprite(titleScreens[static_cast<size_t>(entry)]);
}

void LoadingManager::OnEnable() {
    ApplyWideScreen(ThisCamera);
    // True on a first start and again after GameManager::RebuildRoot has destroyed the root.
    if (!engine::GameObject::Find("DontDestroyOnLoad")) {
        engine::Log::Info("[LoadingManager] No persistent root: loading {}", kMainMenuScene);
        engine::SceneManager::LoadScene(kMainMenuScene, engine::LoadSceneMode::Single);
    }
}

void LoadingManager::Start() {
    if (!GameManager::Instance)
        return;
    ShowTitleImage(TitleScreens, TitleScreenImage);
    ProgressionState progression = GameManager::Instance->CurrentProgressionState;
    const bool hasHub = Hub().HasHub();
    // Copies the gameplay camera's mask first; the Credits and Introduction case below may then
    // replace it, so this order must stay.
    if (ThisCamera && Hub().MainCamera())
        ThisCamera->cullingMask = Hub().MainCamera()->cullingMask;
    if (progression == ProgressionState::Credits || progression == ProgressionState::Introduction) {
        if (LogoImage)
            LogoImage->gameObject()->SetActive(false);
        if (ThisCamera && hasHub)
            ThisCamera->cullingMask = Hub().CameraHideReduzeRovuza();
    }
    DisableTemporalAntialiasing(ThisCamera);
    if (engine::Camera* main = engine::Camera::main())
        if (auto* resolution = main->GetComponent<DynamicResolutionController>())
            resolution->OnInitMobile(2.0f);
}

} // namespace brisal
