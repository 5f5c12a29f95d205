/*
 * Runs a scare in two stages. TriggerEnter sets off the sound, music, animation and camera at once
 * and schedules DelayTrigger, which notes the spider's pose and raises animate. Update then moves
 * the spider along the curve until t reaches 1, and turns the action music off.
 */
#include "encounters/setpieces/CinematicTriggerSpiderScare.h"

#include "characters/camera/CameraController.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerSpiderScare)

void CinematicTriggerSpiderScare::Reflect(engine::TypeBuilder<CinematicTriggerSpiderScare>& t) {
    ENGINE_FIELD(SpiderAnimator);
    ENGINE_FIELD(SpiderHorn);
    ENGINE_FIELD(Spider);
    ENGINE_FIELD(SpiderLerpTo);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(duration);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(DelayTrigger);
}

void CinematicTriggerSpiderScare::TriggerEnter(engine::GameObject*) {
    LogInfo("the spider screams");
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(true, 0.0f);
    if (SpiderAnimator) {
        SpiderAnimator->SetEnabled(true);
        SpiderAnimator->SetTrigger("Scare");
    }
    Invoke("DelayTrigger", kGlideDelay);
    if (SpiderHorn && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(SpiderHorn, 0.3f, transform()->position());
    if (CameraController* camera = CinematicSteps::Camera())
        camera->OnScare(15.0f);
}

// The start pose is taken here and not on entry, so the glide begins wherever the spider stands
// after the delay.
void CinematicTriggerSpiderScare::DelayTrigger() {
    if (!Spider || !SpiderLerpTo) {
        LogError("field '{}' is not set; the spider does not move", Spider ? "SpiderLerpTo" : "Spider");
        return;
    }
    startPos = Spider->transform()->position();
    startRot = Spider->transform()->rotation();
    animate = true;
}

void CinematicTriggerSpiderScare::Update() {
    if (!animate)
        return;
    // At 0.02 s a frame and a duration of 6 s, t grows by about 0.0033. A duration of zero or less
    // adds 1 and ends the glide in one frame. As t is not reset, a later entry's glide also lasts
    // a single frame.
    t += duration > 0.0f ? engine::Time::deltaTime() / duration : 1.0f;
    const float k = thisCurve.Evaluate(t);
    engine::Transform& spider = *Spider->transform();
    // Unclamped, so a curve that rises above 1 carries the spider past its goal and back. The goal
    // is read each frame and may itself move.
    spider.SetPosition(engine::VectorMath::LerpUnclamped(startPos, SpiderLerpTo->transform()->position(), k));
    spider.SetRotation(engine::QuaternionMath::Slerp(startRot, SpiderLerpTo->transform()->rotation(), k));
    if (t >= 1.0f) {
        animate = false;
        LogInfo("the spider is at '{}'", SpiderLerpTo->name());
        if (MusicManager* music = MusicManager::Instance.Get())
            music->OnActionMusic(false, 0.0f);
    }
}

} // namespace brisal
