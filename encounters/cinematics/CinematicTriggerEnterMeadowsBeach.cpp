#include "encounters/cinematics/CinematicTriggerEnterMeadowsBeach.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterMeadowsBeach)

void CinematicTriggerEnterMeadowsBeach::Reflect(engine::TypeBuilder<CinematicTriggerEnterMeadowsBeach>& t) {
    ENGINE_FIELD(Repeat);
    ENGINE_FIELD(NarrationTriggerObject);
    ENGINE_HANDLER(OnSave);
}

void CinematicTriggerEnterMeadowsBeach::Start() {
    if (!LoadVolume())
        return;
    CinematicSteps::SetActive(NarrationTriggerObject.Get(), true);
    engine::Destroy(gameObject());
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

} // namespace brisal
