/*
 * A handler starts a coroutine that moves both volumes once every 0.1 s, testing both references
 * again after each wait because either may have gone meanwhile.
 */
#include "core/sound/SwitchMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(SwitchMusic)

void SwitchMusic::Reflect(engine::TypeBuilder<SwitchMusic>& t) {
    ENGINE_FIELD(Audio1).Required();
    ENGINE_FIELD(Audio2).Required();
    ENGINE_HANDLER(SwitchAudio);
}

void SwitchMusic::SwitchAudio() {
    if (!Audio1 || !Audio2)
        return;
    StartCoroutine(SwitchAudioCo());
}

engine::Routine SwitchMusic::SwitchAudioCo() {
    for (;;) {
        co_await engine::WaitForSeconds(0.1f);
        if (!Audio1 || !Audio2)
            co_return;
        Audio1->volume = std::max(0.0f, Audio1->volume - 0.01f);
        Audio2->volume = std::min(1.0f, Audio2->volume + 0.001f);
        // From 0 the second source needs about 400 steps of 0.001 to get here; the first reaches 0
        // after about 100 and stays clamped.
        if (Audio2->volume > 0.4f)
            break;
    }
    co_await engine::WaitForSeconds(0.1f);
}

} // namespace brisal
