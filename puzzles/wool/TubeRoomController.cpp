/*
 * Repeats one cue for the hatch: a single routine, begun in Start, waits, plays the sound and
 * fires the animator's trigger.
 */
#include "puzzles/wool/TubeRoomController.h"

#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(TubeRoomController)

void TubeRoomController::Reflect(engine::TypeBuilder<TubeRoomController>& t) {
    ENGINE_FIELD(HatchOpenClose);
    ENGINE_FIELD(Hatch);
}

void TubeRoomController::Start() {
    if (!Hatch)
        LogError("field 'Hatch' is not set; the hatch never opens");
    StartCoroutine(Cycle());
}

engine::Routine TubeRoomController::Cycle() {
    for (;;) {
        // Waiting first means nothing opens until 8 s after Start. It is also the loop's only
        // suspension point; without it the routine would never return control.
        co_await engine::WaitForSeconds(kPeriod);
        if (HatchOpenClose && AudioManager::Instance)
            AudioManager::Instance->OnPlaySFX(HatchOpenClose, 5.0f, transform()->position());
        if (Hatch)
            Hatch->SetTrigger("Open");
    }
}

} // namespace brisal
