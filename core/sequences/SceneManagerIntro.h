#pragma once
// The older intro made of still scenes ("slides"): activates the slides in turn as the veil
// (CrossFade) asks, sets the intro's pointer images and ends the intro, which hands over to the
// next level once however many of its endings fire (first frame, skip button, final fade).

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Cursor.h"

#include <memory>
#include <vector>

namespace engine {
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class SceneManagerIntro : public engine::Behaviour {
    ENGINE_COMPONENT(SceneManagerIntro, engine::Behaviour)
public:
    /// The first sequencer created.
    static engine::SingletonRef<SceneManagerIntro> Instance;

    /// Index of the next slide to activate.
    int currentScene = 0;
    /// The slides in order; each has a camera among its children.
    std::vector<engine::Ref<engine::GameObject>> Scenes;
    /// The pointer over buttons and away from them.
    std::shared_ptr<engine::Texture2D> MouseCursorUI;
    std::shared_ptr<engine::Texture2D> MouseCursorNeutral;
    /// How the pointer image is drawn.
    engine::CursorMode CursorSetting = engine::CursorMode::Auto;

    /// Fields as above; handlers "NextScene", "SkipIntro", "SetMouseNeutral", "SetMouseUI".
    static void Reflect(engine::TypeBuilder<SceneManagerIntro>& t);

    /// Shows the next slide (hiding the one before), or starts the final fade after the last.
    void NextScene();
    /// Silences the intro narration and ends the intro.
    void SkipIntro();
    /// The neutral pointer, hot spot (0, 0).
    void SetMouseNeutral();
    /// The button pointer, hot spot (0, 0).
    void SetMouseUI();
    /// Asks the game flow for the next level, the first time only.
    void FinishIntro();
    /// True once the intro has asked for the next level.
    bool IsFinished() const { return finished_; }
    /// True when `slide` is the last slide.
    bool IsLastSlide(const engine::GameObject* slide) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool finished_ = false;
};

} // namespace brisal
