/*
 * Enabling the component starts a coroutine that waits WaitTime seconds and then passes the clips
 * to AudioManagerIntro, replacing its queue.
 */
#include "core/sequences/AddNarration.h"

#include "core/sequences/AudioManagerIntro.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AddNarration)

void AddNarration::Reflect(engine::TypeBuilder<AddNarration>& t) {
    ENGINE_FIELD(WaitTime);
    ENGINE_FIELD(AudioClips);
}

void AddNarration::OnEnable() {
    StartCoroutine(Queue());
}

engine::Routine AddNarration::Queue() {
    co_await engine::WaitForSeconds(WaitTime);
    // Looked up after the wait, so a manager that appears in the meantime is still found.
    if (!AudioManagerIntro::Instance) {
        LogError("no AudioManagerIntro in the scene");
        co_return;
    }
    AudioManagerIntro::Instance->AddNarratorAudio(AudioClips);
}

} // namespace brisal
