#include "encounters/cinematics/CinematicTriggerEnterMeadowsBeach.h"

#include "characters/camera/CameraController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTemplate.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterMeadowsBeach)

namespace {
// Without a mark Reduze walks on under the shot.
constexpr TemplateRules kRules{.stopsWithoutMark = false};
} // namespace

void CinematicTriggerEnterMeadowsBeach::Reflect(engine::TypeBuilder<CinematicTriggerEnterMeadowsBeach>& t) {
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
    ENGINE_FIELD(NarrationTriggerObject);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnSave);
    ENGINE_HANDLER(Movement);
    ENGINE_HANDLER(CameraTween);
}

void CinematicTriggerEnterMeadowsBeach::Start() {
    if (!TemplateLoad(*this))
        return;
    CinematicSteps::SetActive(NarrationTriggerObject.Get(), true);
    engine::Destroy(gameObject());
}

void CinematicTriggerEnterMeadowsBeach::Update() {
    TemplateGlide(*this);
}

void CinematicTriggerEnterMeadowsBeach::TriggerEnter(engine::GameObject*) {
    if (TemplateFirstEntry(*this))
        TemplateEnter(*this, kRules);
}

void CinematicTriggerEnterMeadowsBeach::Movement() {
    TemplateWalk(*this);
}

void CinematicTriggerEnterMeadowsBeach::CameraTween() {
    TemplateShot(*this);
}

engine::Routine CinematicTriggerEnterMeadowsBeach::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(t);
    // Only the narrated end opens the way to the next narration; the silent end does not.
    if (EndCinematic) {
        CinematicSteps::SetActive(NarrationTriggerObject.Get(), true);
        EndOfCinematic();
    }
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

void CinematicTriggerEnterMeadowsBeach::EndOfCinematic() {
    TemplateEnd(*this, kRules);
}

void CinematicTriggerEnterMeadowsBeach::OnSave() {
    LogInfo("saved");
    flag.Save(*this);
}

} // namespace brisal
