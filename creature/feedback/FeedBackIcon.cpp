/*
 * Fades a hint icon in when triggered and out again once its stay has run out. A trigger restarts
 * the stay, sets the target opacity to 1 and switches the objects on; Update moves the opacity
 * towards the target, turns the target to 0 after the stay and switches the faded object off near
 * 0. Faded, Alpha and SetAlpha must keep to one rule: the canvas group comes before the image.
 */
#include "creature/feedback/FeedBackIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FeedBackIcon)

namespace {
// Each step covers only a fraction of the remaining way, so a fade-out gets ever closer to 0
// without landing on it; below this value it counts as finished.
constexpr float kHiddenAlpha = 0.001f;
} // namespace

void FeedBackIcon::Reflect(engine::TypeBuilder<FeedBackIcon>& t) {
    ENGINE_FIELD(MyIcon);
    ENGINE_FIELD(MyCanvasGroup);
    ENGINE_FIELD(FadeSpeed);
    ENGINE_FIELD(stayTime);
}

engine::GameObject* FeedBackIcon::Faded() const {
    return MyCanvasGroup ? MyCanvasGroup->gameObject() : gameObject();
}

float FeedBackIcon::Alpha() const {
    if (MyCanvasGroup)
        return MyCanvasGroup->alpha();
    return MyIcon ? MyIcon->color.a : 0.0f;
}

void FeedBackIcon::SetAlpha(float alpha) {
    if (MyCanvasGroup)
        MyCanvasGroup->SetAlpha(alpha);
    else if (MyIcon)
        MyIcon->SetColor(engine::Color(MyIcon->color.r, MyIcon->color.g, MyIcon->color.b, alpha));
}

// Compares the sprite pointers, so an equal picture in another sprite object does not match.
bool FeedBackIcon::ShowsIcon(const std::shared_ptr<engine::Sprite>& icon) const {
    return MyIcon && MyIcon->sprite == icon;
}

void FeedBackIcon::OnTriggerFeedBackIcon(std::shared_ptr<engine::Sprite> _myIcon, float _stayTime) {
    stayTime = _stayTime;
    currentStayTime = engine::Time::time();
    goToAlpha = 1.0f;
    if (MyIcon)
        MyIcon->SetSprite(std::move(_myIcon));
    // The object that the fade switched off comes back, whichever of the two it was.
    if (engine::GameObject* faded = Faded(); !faded->activeSelf())
        faded->SetActive(true);
    if (!gameObject()->activeSelf())
        gameObject()->SetActive(true);
}

void FeedBackIcon::Start() {
    if (!MyCanvasGroup && !MyIcon)
        LogError("neither MyCanvasGroup nor MyIcon is set: the icon has nothing to show");
    // A hint that nobody asked for yet is not shown (the next frame switches it off).
    if (goToAlpha <= 0.0f)
        SetAlpha(0.0f);
}

void FeedBackIcon::Update() {
    const float now = engine::Time::time();
    // With FadeSpeed 2 and a frame of 0.1 s the step is 0.2 of the remaining way: from 0 towards 1
    // the opacity goes to 0.2, then 0.36. It is worked out before the stay is checked, so the
    // fade-out begins on the frame after the stay ends.
    float alpha = engine::Mathf::Lerp(Alpha(), goToAlpha, engine::Time::deltaTime() * FadeSpeed);
    if (now - currentStayTime > stayTime) {
        goToAlpha = 0.0f;
        currentStayTime = now;
    }
    if (alpha < kHiddenAlpha) {
        alpha = 0.0f;
        SetAlpha(alpha);
        if (engine::GameObject* faded = Faded(); faded->activeSelf())
            faded->SetActive(false);
        return;
    }
    SetAlpha(alpha);
}

} // namespace brisal
