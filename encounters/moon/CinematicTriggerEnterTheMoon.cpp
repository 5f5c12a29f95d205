#include "encounters/moon/CinematicTriggerEnterTheMoon.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/Hub.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTemplate.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterTheMoon)

namespace {
constexpr TemplateRules kRules{.saves = false, .stopsWithoutMark = false, .landsReduze = false};
} // namespace

void CinematicTriggerEnterTheMoon::Reflect(engine::TypeBuilder<CinematicTriggerEnterTheMoon>& t) {
    ENGINE_FIELD(CameraTransition);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(IsRun);
    ENGINE_FIELD(MovementDelay);
    ENGINE_FIELD(EndCinematic);
    ENGINE_FIELD(FixedCameraPosition);
    ENGINE_FIELD(LerpLocation);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(CinematicLookAt);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(ReduzeLocation);
    ENGINE_FIELD(MineCartAnimator);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(Movement);
    ENGINE_HANDLER(CameraTween);
    ENGINE_HANDLER(Delay);
    ENGINE_HANDLER(Delay2);
    ENGINE_HANDLER(Delay3);
}

void CinematicTriggerEnterTheMoon::Start() {
    TemplateLoad(*this);
    if (!ReduzeLocation)
        LogError("field 'ReduzeLocation' is not set; Reduze is not seated in the cart");
}

void CinematicTriggerEnterTheMoon::Update() {
    TemplateGlide(*this);
}

void CinematicTriggerEnterTheMoon::TriggerEnter(engine::GameObject*) {
    if (!TemplateFirstEntry(*this))
        return;
    hub::OnEnableCinematicEvent(ReduzeLocation.Get());
    Invoke("Delay", 4.0f);
    Invoke("Delay2", 5.0f);
    Invoke("Delay3", 15.0f);
    TemplateEnter(*this, kRules);
}

void CinematicTriggerEnterTheMoon::Movement() {
    TemplateWalk(*this);
}

void CinematicTriggerEnterTheMoon::CameraTween() {
    TemplateShot(*this);
}

void CinematicTriggerEnterTheMoon::Delay() {
    hub::SetInEscapeRoom(true);
    if (MineCartAnimator)
        MineCartAnimator->SetTrigger("ReduzeIn");
}

void CinematicTriggerEnterTheMoon::Delay2() {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnToggleRovuza(false);
}

void CinematicTriggerEnterTheMoon::Delay3() {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnToggleRovuza(true);
}

engine::Routine CinematicTriggerEnterTheMoon::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(std::max(0.0f, t - 1.0f));
    if (EndCinematic)
        EndOfCinematic();
}

void CinematicTriggerEnterTheMoon::EndOfCinematic() {
    TemplateEnd(*this, kRules);
}

} // namespace brisal
