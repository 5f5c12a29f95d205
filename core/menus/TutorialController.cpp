/*
 * Drives four control prompts that blink between two pictures and fade in and out. Prompts 1 and 2
 * form a chain: the input that answers the first hides it and shows the second. Prompts 3 and 4
 * change only through their handlers. State holds the prompt last shown and is -1 after a hide.
 * Hiding prompt 4 ends the tutorial, and the end is saved under the object's unique ID, so the
 * next Start removes the object.
 */
#include "core/menus/TutorialController.h"

#include "core/fronts/HubFront.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(TutorialController)

namespace {

// Each axis is tested alone and in both directions, so a diagonal push counts only when one axis
// passes the threshold by itself.
bool Pushed(const engine::Vector2& stick) {
    return std::abs(stick.x) > TutorialController::kStickThreshold ||
           std::abs(stick.y) > TutorialController::kStickThreshold;
}

void ShowFrame(const engine::Ref<engine::Image>& image,
               const std::vector<std::shared_ptr<engine::Sprite>>& frames) {
    // A list too short to hold the frame leaves the current sprite in place.
    if (image && frames.size() > TutorialController::kShownFrame)
        image->SetSprite(frames[TutorialController::kShownFrame]);
}

} // namespace

void TutorialController::Reflect(engine::TypeBuilder<TutorialController>& t) {
    ENGINE_FIELD(ThisCanvas);
    ENGINE_FIELD(Tutorial1_LookAround);
    ENGINE_FIELD(Tutorial2_MoveAround);
    ENGINE_FIELD(Tutorial3_UseReduzeAbilities);
    ENGINE_FIELD(Tutorial4_UseRovuzaAbilities);
    ENGINE_FIELD(Tutorial1_LookAroundOff);
    ENGINE_FIELD(Tutorial2_MoveAroundOff);
    ENGINE_FIELD(Tutorial3_UseReduzeAbilitiesOff);
    ENGINE_FIELD(Tutorial4_UseRovuzaAbilitiesOff);
    ENGINE_FIELD(Tutorial1Image);
    ENGINE_FIELD(Tutorial2Image);
    ENGINE_FIELD(Tutorial3Image);
    ENGINE_FIELD(Tutorial4Image);
    ENGINE_FIELD(Tutorial1CanvasGroup);
    ENGINE_FIELD(Tutorial2CanvasGroup);
    ENGINE_FIELD(Tutorial3CanvasGroup);
    ENGINE_FIELD(Tutorial4CanvasGroup);
    ENGINE_HANDLER(OnTutorial1);
    ENGINE_HANDLER(OnTutorial2);
    ENGINE_HANDLER(OnTutorial3);
    ENGINE_HANDLER(OnTutorial4);
    ENGINE_HANDLER(TutorialEnd);
}

void TutorialController::Start() {
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    // isComplete also keeps Update idle for as long as the object still exists.
    if (isComplete)
        engine::Destroy(gameObject());
}

void TutorialController::Update() {
    if (isComplete)
        return;
    Blink();
    ReadInput();
}

void TutorialController::Blink() {
    timer += engine::Time::deltaTime();
    if (timer <= timerEnd)
        return;
    timer = 0.0f;
    subState = subState == 0 ? 1 : 0;
    // The length belongs to the phase just entered, so the on and off pictures can last for
    // different times.
    timerEnd = subState == 1 ? kOffSeconds : kOnSeconds;
    const bool off = subState == 1;
    // All four prompts switch together, including those not shown, so a prompt that appears later
    // is already in phase.
    ShowFrame(Tutorial1Image, off ? Tutorial1_LookAroundOff : Tutorial1_LookAround);
    ShowFrame(Tutorial2Image, off ? Tutorial2_MoveAroundOff : Tutorial2_MoveAround);
    ShowFrame(Tutorial3Image, off ? Tutorial3_UseReduzeAbilitiesOff : Tutorial3_UseReduzeAbilities);
    ShowFrame(Tutorial4Image, off ? Tutorial4_UseRovuzaAbilitiesOff : Tutorial4_UseRovuzaAbilities);
}

void TutorialController::ReadInput() {
    if (State != 1 && State != 2)
        return; // prompts 3 and 4 wait for their story moments
    const E_ControlScheme scheme = Hub().CurrentControlScheme();
    if (State == 1) {
        bool done = false;
        switch (scheme) {
        case E_ControlScheme::Controller:
            done = Pushed(Hub().RightStick());
            break;
        case E_ControlScheme::Keyboard:
            done = engine::Input::GetMouseButtonDown(1);
            break;
        case E_ControlScheme::Mouse:
            done = engine::Input::GetMouseButtonUp(0);
            break;
        }
        if (done) {
            // The order matters: hiding sets State to -1 and showing then sets it to 2. The other
            // way round State would end at -1 and prompt 2 would never be answered.
            OnTutorial1(false);
            OnTutorial2(true);
        }
        return;
    }
    // With the mouse, prompt 1 ends on a button's release and this one on its press, so a single
    // click cannot answer both. The keyboard scheme is read through LeftStick, like the
    // controller.
    const bool done = scheme == E_ControlScheme::Mouse ? engine::Input::GetMouseButtonDown(0)
                                                       : Pushed(Hub().LeftStick());
    if (done)
        OnTutorial2(false);
}

void TutorialController::Toggle(int prompt, bool show, engine::Image* image, engine::Coroutine& fadeIn) {
    if (!image)
        return; // a prompt hidden once is gone for good
    // The group is looked up on the image's own object, so destroying that object later takes the
    // image with it.
    engine::Ref<engine::CanvasGroup> group(image->GetComponent<engine::CanvasGroup>());
    if (!group) {
        engine::Log::Error("[TutorialController] '{}': the prompt has no CanvasGroup",
                           image->gameObject()->name());
        return;
    }
    if (show) {
        State = prompt;
        fadeIn = StartCoroutine(FadeIn(group));
        return;
    }
    // Hiding resets State whichever prompt it held, so a hide has to come before the show of the
    // next prompt.
    State = -1;
    // A fade-in left running would cancel the fade-out frame by frame and keep the prompt on screen.
    StopCoroutine(fadeIn);
    fadeIn = {};
    StartCoroutine(FadeOut(group));
}

void TutorialController::OnTutorial1(bool _toggle) {
    if (ThisCanvas)
        ThisCanvas->worldCamera = engine::Camera::main();
    Toggle(1, _toggle, Tutorial1Image.Get(), tut1);
}

void TutorialController::OnTutorial2(bool _toggle) {
    Toggle(2, _toggle, Tutorial2Image.Get(), tut2);
}

void TutorialController::OnTutorial3(bool _toggle) {
    Toggle(3, _toggle, Tutorial3Image.Get(), tut3);
}

void TutorialController::OnTutorial4(bool _toggle) {
    // Tested before Toggle, so a hide that comes after the image is gone does not schedule the end
    // again.
    const bool hiding = !_toggle && Tutorial4Image;
    Toggle(4, _toggle, Tutorial4Image.Get(), tut4);
    // FadeOut lowers alpha by 1 per second, so a fully shown prompt needs about the same second
    // before everything is stopped.
    if (hiding)
        Invoke("TutorialEnd", 1.0f);
}

void TutorialController::TutorialEnd() {
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    StopAllCoroutines();
    engine::Destroy(gameObject());
}

engine::Routine TutorialController::FadeIn(engine::Ref<engine::CanvasGroup> group) {
    // The group is tested on each pass because it can be destroyed while the routine waits for the
    // next frame.
    while (group && group->alpha() < 1.0f) {
        // Capped at 1: from 0.95 a frame of 0.1 seconds gives 1.0 and ends the loop.
        group->SetAlpha(std::min(1.0f, group->alpha() + engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

engine::Routine TutorialController::FadeOut(engine::Ref<engine::CanvasGroup> group) {
    while (group && group->alpha() > 0.0f) {
        group->SetAlpha(std::max(0.0f, group->alpha() - engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    // Removing the object is what makes later calls of Toggle for this prompt return early.
    if (group)
        engine::Destroy(group->gameObject());
}

} // namespace brisal
