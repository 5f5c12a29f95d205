/*
 * Three components write a triangle wave of the game time into a canvas group's alpha. The phase
 * comes from the shared clock and not from a timer per object, so groups with the same rate blink
 * in step.
 */
#include "core/menus/AlphaPingPong.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AlphaPingPong)
ENGINE_REGISTER_COMPONENT(CanavsGroupAlphaPingPong)
ENGINE_REGISTER_COMPONENT(CanvasGroupAlphaPonger)

float PingPong01(float t) {
    // For t = 2.5 the phase is 0.5 and is returned as it is; for t = 1.5 it is past the peak and
    // gives 2 - 1.5 = 0.5.
    float phase = std::fmod(std::fabs(t), 2.0f);
    return phase <= 1.0f ? phase : 2.0f - phase;
}

void AlphaPingPong::Start() {
    thisText = gameObject()->GetComponent<engine::CanvasGroup>();
}

void AlphaPingPong::Update() {
    if (thisText)
        thisText->SetAlpha(PingPong01(engine::Time::time()));
}

void CanavsGroupAlphaPingPong::Reflect(engine::TypeBuilder<CanavsGroupAlphaPingPong>& t) {
    ENGINE_FIELD(thisText);
}

void CanavsGroupAlphaPingPong::OnEnable() {
    if (thisText)
        thisText->SetAlpha(0.0f);
}

void CanavsGroupAlphaPingPong::Update() {
    // Half the time makes one full blink last 4 seconds instead of 2.
    if (thisText)
        thisText->SetAlpha(PingPong01(engine::Time::time() * 0.5f));
}

void CanvasGroupAlphaPonger::Reflect(engine::TypeBuilder<CanvasGroupAlphaPonger>& t) {
    ENGINE_FIELD(TitleScreen);
}

void CanvasGroupAlphaPonger::Start() {
    thisGroup = gameObject()->GetComponent<engine::CanvasGroup>();
}

void CanvasGroupAlphaPonger::Update() {
    // Once the title screen has faded out the group keeps the last alpha written here.
    if (TitleScreen && thisGroup && TitleScreen->alpha() > 0.0f)
        thisGroup->SetAlpha(PingPong01(engine::Time::time() * 0.5f));
}

} // namespace brisal
