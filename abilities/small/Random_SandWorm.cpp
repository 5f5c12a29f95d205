/*
 * Repeats a timed show in an endless coroutine: animation, first shake, then a second shake
 * together with the roar. Start launches it only when an animator is set. The steps are tied
 * together by fixed waits alone, not by events from the animation.
 */
#include "abilities/small/Random_SandWorm.h"

#include "characters/camera/CameraController.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Random_SandWorm)

void Random_SandWorm::Reflect(engine::TypeBuilder<Random_SandWorm>& t) {
    ENGINE_FIELD(ThisAnimator);
    ENGINE_FIELD(ThisAudioClip);
}

void Random_SandWorm::Start() {
    if (!ThisAnimator) {
        LogError("field ThisAnimator: no animator set; the sand worm stays below the sand");
        return;
    }
    // The waits in Shows do not scale with this speed, so changing it shifts the animation against
    // the shakes and the roar.
    ThisAnimator->speed = 0.7f;
    StartCoroutine(Shows());
}

float Random_SandWorm::Pause() {
    return static_cast<float>(engine::Random::Global().RangeInclusive(20, 159));
}

void Random_SandWorm::Shake() {
    if (CameraController* camera = thisController.Get())
        camera->OnShakeSuperSmall(kShakeSeconds);
}

engine::Routine Random_SandWorm::Shows() {
    co_await engine::WaitForSeconds(Pause());
    while (true) {
        // Looked up again at each show until a main camera with the controller is found; until
        // then Shake does nothing.
        if (!thisController)
            if (engine::Camera* main = engine::Camera::main())
                thisController = main->GetComponent<CameraController>();
        if (ThisAnimator)
            ThisAnimator->SetTrigger("CaptureReduze");
        co_await engine::WaitForSeconds(2.0f);
        Shake();
        co_await engine::WaitForSeconds(5.5f);
        Shake(); // the shake starts over with the roar
        if (ThisAudioClip && AudioManager::Instance && ThisAnimator)
            AudioManager::Instance->OnPlaySFX(ThisAudioClip, 1.0f, ThisAnimator->transform()->position(),
                                              {.alwaysPlay = true});
        // Counted from the roar, 7.5 s after the animation's trigger, so two shows start 27.5 to
        // 166.5 s apart.
        co_await engine::WaitForSeconds(Pause());
    }
}

} // namespace brisal
