#pragma once
// The main menu scene "1. MainMenu": builds the persistent root when none exists, then shows the
// title screen.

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

class MainMenuManager : public engine::Behaviour {
    ENGINE_COMPONENT(MainMenuManager, engine::Behaviour)
public:
    /// The asset the persistent root is built from, and the root's name.
    static constexpr const char* kRootAsset = "DontDestroyOnLoad";
    /// The menu camera draws every layer but 2 and 4.
    static constexpr int kMenuCullingMask = -21;

    /// One title image per progression from the Introduction on.
    std::vector<std::shared_ptr<engine::Sprite>> TitleScreens;
    /// The image widget that shows it.
    engine::Ref<engine::Image> TitleScreenImage;
    /// The menu scene's camera.
    engine::Ref<engine::Camera> ThisCamera;

    /// Fields as above; handlers "LateStart1", "LateStart2".
    static void Reflect(engine::TypeBuilder<MainMenuManager>& t);

    /// 0.1 s after the first frame: the title image, and the title screen unless a load runs.
    void LateStart1();
    /// 0.5 s after the first frame: the camera's culling mask.
    void LateStart2();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace brisal
