#include "encounters/cinematics/CinematicTrigger.h"

#include "characters/camera/CameraController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTemplate.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTrigger)
ENGINE_REGISTER_COMPONENT(CinematicTriggerRepeat)

namespace {
constexpr TemplateRules kRules{};
} // namespace

void CinematicTrigger::Reflect(engine::TypeBuilder<CinematicTrigger>& t) {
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
    ENGINE_FIELD(Repeat);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnSave);
    ENGINE_HANDLER(Movement);
    ENGINE_HANDLER(CameraTween);
}

void CinematicTrigger::Start() {
    if (TemplateLoad(*this))
        engine::Destroy(gameObject());
}

void CinematicTrigger::Update() {
    TemplateGlide(*this);
}

void CinematicTrigger::TriggerEnter(engine::GameObject*) {
    if (TemplateFirstEntry(*this))
        TemplateEnter(*this, kRules);
}

void CinematicTrigger::Movement() {
    TemplateWalk(*this);
}

void CinematicTrigger::CameraTween() {
    TemplateShot(*this);
}

engine::Routine CinematicTrigger::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(t);
    if (EndCinematic)
        EndOfCinematic();
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

void CinematicTrigger::EndOfCinematic() {
    TemplateEnd(*this, kRules);
}

void CinematicTrigger::OnSave() {
    LogInfo("saved");
    flag.Save(*this);
}

void CinematicTriggerRepeat::Reflect(engine::TypeBuilder<CinematicTriggerRepeat>&) {}

} // namespace brisal
