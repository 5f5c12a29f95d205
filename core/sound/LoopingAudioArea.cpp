/*
 * Keeps a looping source disabled until the enter message arrives and disables it again on exit.
 * Awake silences the source and gives it a random start position; Start sizes the sphere and
 * launches the coroutine that re-applies the volume. The two handlers then only switch the source.
 * Without a source, only the layer is set.
 */
#include "core/sound/LoopingAudioArea.h"

#include "core/sound/AudioManager.h"

#include "core/common/Layers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LoopingAudioArea)

void LoopingAudioArea::Reflect(engine::TypeBuilder<LoopingAudioArea>& t) {
    ENGINE_FIELD(ThisAudioSource).Required();
    ENGINE_FIELD(ThisVolume);
    ENGINE_FIELD(changeFreq);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void LoopingAudioArea::Awake() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (!ThisAudioSource)
        return;
    ThisAudioSource->SetEnabled(false);
    ThisAudioSource->Stop();
    // Areas of one loop spread over a region must not sound in unison.
    if (ThisAudioSource->clip)
        ThisAudioSource->SetTime(engine::Random::Global().Range(0.0f, ThisAudioSource->clip->length()));
}

void LoopingAudioArea::Start() {
    if (!ThisAudioSource)
        return;
    ApplyVolume();
    if (auto* sphere = GetComponent<engine::SphereCollider>()) {
        // The radius is divided by the object's scale: with maxDistance 20 and scale 2 it becomes
        // 10. A zero scale cannot divide, so the plain distance is used.
        const float scale = transform()->lossyScale().x;
        sphere->SetRadius(scale != 0.0f ? ThisAudioSource->maxDistance / scale : ThisAudioSource->maxDistance);
    }
    StartCoroutine(RefreshVolume());
}

void LoopingAudioArea::ApplyVolume() {
    if (ThisAudioSource && AudioManager::Instance)
        ThisAudioSource->volume = ThisVolume * AudioManager::Instance->soundFXVolume;
}

engine::Routine LoopingAudioArea::RefreshVolume() {
    for (;;) {
        // The wait comes first because Start has just applied the volume; the loop has no end of
        // its own.
        co_await engine::WaitForSeconds(1.0f);
        ApplyVolume();
    }
}

void LoopingAudioArea::TriggerEnter() {
    if (!ThisAudioSource)
        return;
    ThisAudioSource->SetEnabled(true);
    ThisAudioSource->Play();
}

void LoopingAudioArea::TriggerExit() {
    if (!ThisAudioSource)
        return;
    ThisAudioSource->Stop();
    ThisAudioSource->SetEnabled(false);
}

} // namespace brisal
