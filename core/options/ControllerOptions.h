#pragma once
// The controls page of the options: the input scheme (mouse, keyboard or game controller), with
// its explanation and picture. One on the persistent root, reached through Instance.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ControllerOptions : public engine::Behaviour {
    ENGINE_COMPONENT(ControllerOptions, engine::Behaviour)
public:
    /// Marker key: the page has saved its values before.
    static constexpr const char* kMarkerKey = "controlsOptions";

    /// The first page created; null when there is none.
    static engine::SingletonRef<ControllerOptions> Instance;

    /// The first-start scheme of `platform` (an E_ControlScheme value): the controller on consoles.
    static int PlatformDefault(engine::RuntimePlatform platform);

    /// The scheme, an E_ControlScheme value.
    int currentControls = 0;
    /// Text IDs of the schemes.
    std::vector<std::string> controlsTypes;
    /// Shows the scheme.
    engine::Ref<engine::Text> controlsText;
    /// Pictures of the mouse and keyboard schemes.
    std::vector<std::shared_ptr<engine::Sprite>> controlImages;
    /// Pictures of game controllers (generic, PlayStation 4, Switch).
    std::vector<std::shared_ptr<engine::Sprite>> controllerImages;
    /// The four scheme-specific explanations; one is shown at a time.
    std::vector<engine::Ref<engine::GameObject>> controlsSpecificText;
    /// The picture widget.
    engine::Ref<engine::Image> controlImage;
    /// The marker was found at start.
    bool hasSavedOptions = false;

    static void Reflect(engine::TypeBuilder<ControllerOptions>& t);

    /// Steps the scheme and applies it to the characters, the cursor and the page.
    void OnSetControls(int _value);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowOnlyExplanation(size_t index) const;
    void ShowPicture(const std::vector<std::shared_ptr<engine::Sprite>>& pictures, const char* field,
                     size_t index) const;
    static void HideControllerHighlight();
};

} // namespace brisal
