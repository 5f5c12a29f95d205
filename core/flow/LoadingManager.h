#pragma once
// The loading screen of "0. Loading": opens the main menu when no persistent root exists yet, and
// otherwise shows the title image of the region being loaded.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class Image;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LoadingManager : public engine::Behaviour {
    ENGINE_COMPONENT(LoadingManager, engine::Behaviour)
public:
    /// The main menu, opened when the game starts without a root.
    static constexpr const char* kMainMenuScene = "1. MainMenu";

    /// The loading scene's camera.
    engine::Ref<engine::Camera> ThisCamera;
    /// One title image per progression from the Introduction on.
    std::vector<std::shared_ptr<engine::Sprite>> TitleScreens;
    /// The image widget that shows it.
    engine::Ref<engine::Image> TitleScreenImage;
    /// The logo widget.
    engine::Ref<engine::Image> LogoImage;

    /// Fields as above.
    static void Reflect(engine::TypeBuilder<LoadingManager>& t);

    /// The vertical field of view for a screen of `aspect`: 60 / aspect × 1.78 above 1.778.
    static float WideScreenFieldOfView(float fieldOfView, float aspect);
    /// Applies the wide-screen rule to `camera` for the current screen.
    static void ApplyWideScreen(engine::Camera* camera);
    /// Switches the camera's temporal anti-aliasing off.
    static void DisableTemporalAntialiasing(engine::Camera* camera);
    /// Shows the title image of the current progression (entry progression − 2); nothing outside.
    static void ShowTitleImage(const std::vector<std::shared_ptr<engine::Sprite>>& titleScreens,
                               engine::Image* image);

protected:
    void OnEnable() override;
    void Start() override;
};

} // namespace brisal
