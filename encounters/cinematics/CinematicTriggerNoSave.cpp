#include "encounters/cinematics/CinematicTriggerNoSave.h"

#include "characters/camera/CameraController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTemplate.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerNoSave)

namespace {
// It never writes its flag, so it never closes a chain either.
constexpr TemplateRules kRules{.saves = false};
} // namespace

void CinematicTriggerNoSave::Reflect(engine::TypeBuilder<CinematicTriggerNoSave>& t) {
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
    ENGINE_HANDLER(Movement);
    ENGINE_HANDLER(CameraTween);
}

void CinematicTriggerNoSave::Start() {
    if (TemplateLoad(*this))
        engine::Destroy(gameObject());
}

void CinematicTriggerNoSave::Update() {
    TemplateGlide(*this);
}

void CinematicTriggerNoSave::TriggerEnter(engine::GameObject*) {
    if (TemplateFirstEntry(*this))
        TemplateEnter(*this, kRules);
}

void CinematicTriggerNoSave::Movement() {
    TemplateWalk(*this);
}

void CinematicTriggerNoSave::CameraTween() {
    TemplateShot(*this);
}

engine::Routine CinematicTriggerNoSave::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(t);
    if (EndCinematic)
        EndOfCinematic();
}

void CinematicTriggerNoSave::EndOfCinematic() {
    TemplateEnd(*this, kRules);
}

} // namespace brisal
