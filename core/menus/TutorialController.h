#pragma once
// The four tutorial prompts of the first region, shown in turn: look around, move around, use
// Reduze's abilities, use Rovuza's abilities. Prompts 1 and 2 finish on the player's input under
// the current control scheme; 3 and 4 are shown and hidden by story moments. The tutorial saves its
// completion under its object's key and removes itself on later loads.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class TutorialController : public engine::Behaviour {
    ENGINE_COMPONENT(TutorialController, engine::Behaviour)
public:
    /// The frame of each sprite array that is shown, whatever the control scheme.
    static constexpr size_t kShownFrame = 5;
    /// A stick component beyond this counts as pushed.
    static constexpr float kStickThreshold = 0.5f;
    /// Seconds of the "off" and "on" blink phases.
    static constexpr float kOffSeconds = 0.45f;
    static constexpr float kOnSeconds = 1.0f;

    /// The prompts' canvas; pointed at the main camera when prompt 1 shows.
    engine::Ref<engine::Canvas> ThisCanvas;
    /// "On" frames of each prompt.
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial1_LookAround;
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial2_MoveAround;
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial3_UseReduzeAbilities;
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial4_UseRovuzaAbilities;
    /// "Off" frames of each prompt.
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial1_LookAroundOff;
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial2_MoveAroundOff;
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial3_UseReduzeAbilitiesOff;
    std::vector<std::shared_ptr<engine::Sprite>> Tutorial4_UseRovuzaAbilitiesOff;
    /// The four prompts; each has a canvas group on its own object.
    engine::Ref<engine::Image> Tutorial1Image;
    engine::Ref<engine::Image> Tutorial2Image;
    engine::Ref<engine::Image> Tutorial3Image;
    engine::Ref<engine::Image> Tutorial4Image;
    /// Not used by the behaviour.
    engine::Ref<engine::CanvasGroup> Tutorial1CanvasGroup;
    engine::Ref<engine::CanvasGroup> Tutorial2CanvasGroup;
    engine::Ref<engine::CanvasGroup> Tutorial3CanvasGroup;
    engine::Ref<engine::CanvasGroup> Tutorial4CanvasGroup;
    /// -1 no prompt awaits input; 1..4 the prompt shown.
    int State = -1;
    /// Blink clock.
    float timer = 1.0f;
    /// Duration of the current blink phase.
    float timerEnd = 0.5f;
    /// Blink phase: 0 "on" frame, 1 "off" frame.
    int subState = 0;
    /// The tutorial is done (saved).
    bool isComplete = false;
    /// Fade-in routines of the four prompts.
    engine::Coroutine tut1;
    engine::Coroutine tut2;
    engine::Coroutine tut3;
    engine::Coroutine tut4;

    static void Reflect(engine::TypeBuilder<TutorialController>& t);

    /// Shows (true) or hides (false) prompt 1, look around; points the canvas at the main camera.
    void OnTutorial1(bool _toggle);
    /// Shows or hides prompt 2, move around.
    void OnTutorial2(bool _toggle);
    /// Shows or hides prompt 3, use Reduze's abilities.
    void OnTutorial3(bool _toggle);
    /// Shows or hides prompt 4, use Rovuza's abilities; hiding it ends the tutorial 1 s later.
    void OnTutorial4(bool _toggle);
    /// Saves the tutorial as done and removes its object.
    void TutorialEnd();

protected:
    void Start() override;
    void Update() override;

private:
    void Toggle(int prompt, bool show, engine::Image* image, engine::Coroutine& fadeIn);
    void Blink();
    void ReadInput();
    engine::Routine FadeIn(engine::Ref<engine::CanvasGroup> group);
    engine::Routine FadeOut(engine::Ref<engine::CanvasGroup> group);
};

} // namespace brisal
