/*
 * Stages the cog ride with one coroutine for the timed beats and two per-frame steps for the
 * movement. OnActivateAbility starts Ride once; Ride hides the game UI, places the shots, puts
 * CogsPath1 at its start and raises isTriggered and staticCameraLerp. From then on Update runs
 * RideStep and GlideStep, and each clears its own flag when it is done, while Ride goes on with
 * the narrations. The two steps meet in multiPlier: the end of the glide raises it, and RideStep
 * scales its speed changes by it.
 */
#include "abilities/story/AbilityResult_CogFlying_Component.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/MusicManager.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityResult_CogFlying_Component)

namespace {
// The cogs' speed factors: where each path starts, how fast the ride may get, and the slow-down's
// floor near the top.
constexpr float kSettleSpeed = 0.001f;
constexpr float kRideStartSpeed = 0.0015f;
constexpr float kRideTopSpeed = 0.05f;
constexpr float kRideFloorSpeed = 0.01f;
// Change of speedFactor per second, before multiPlier. At a multiPlier of 1, the default 6 s of
// glide raise it from 0.0015 to 0.0021; at 20 it gains 0.002 a second, so 0.05 is about 24 s
// further on.
constexpr float kAcceleration = 0.0001f;
constexpr float kDeceleration = -0.0005f;
constexpr float kSlowDownFrom = 0.9f;
constexpr float kGlideMultiplier = 20.0f;
} // namespace

void AbilityResult_CogFlying_Component::Reflect(engine::TypeBuilder<AbilityResult_CogFlying_Component>& t) {
    ENGINE_FIELD(AudioObject1);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(SuperTerrain);
    ENGINE_FIELD(CogsPath1).Required();
    ENGINE_FIELD(CogsPath2);
    ENGINE_FIELD(ReduzeLocation).Required();
    ENGINE_FIELD(StaticCamera0);
    ENGINE_FIELD(StaticCamera1);
    ENGINE_FIELD(StaticCamera1Lerp);
    ENGINE_FIELD(Vines);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityResult_CogFlying_Component::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

void AbilityResult_CogFlying_Component::OnActivateAbility(engine::Component*) {
    // The big light fires its marker every frame it lasts: one ride per life of the cogs.
    if (hasStarted)
        return;
    hasStarted = true;
    LogInfo("the cogs rise");
    StartCoroutine(Ride());
}

engine::Routine AbilityResult_CogFlying_Component::Ride() {
    // CogsPath2 runs from position 0 for a single frame at a tiny speed and is stopped after the
    // frame wait, which leaves it at the start of its path.
    if (CogsPath2) {
        CogsPath2->speedFactor = kSettleSpeed;
        CogsPath2->SetNormalizedPosition(0.0f);
        CogsPath2->Play();
    }
    co_await engine::NextFrame();
    StoryTimeline timeline;

    if (CogsPath2)
        CogsPath2->Stop();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceHideGameUI();
    if (SuperTerrain)
        SuperTerrain->SetEnabled(true);
    thisCameraController = StorySteps::Camera(*this);
    co_await timeline.Wait(1.5f);

    hub::DisableBigLight();
    if (Vines)
        Vines->SetTrigger("Leave");
    StorySteps::FixedShot(*this, thisCameraController, StaticCamera0.Get(), "StaticCamera0",
                          E_CameraTransitions::Lerp);
    co_await timeline.Wait(4.0f);

    // No wait lies between this flag and the reset of CogsPath1 below, so the first RideStep
    // already reads the new position and not one left near the end.
    isTriggered = true;
    StorySteps::FixedShot(*this, thisCameraController, StaticCamera1.Get(), "StaticCamera1",
                          E_CameraTransitions::Fade);
    if (CogsPath1) {
        CogsPath1->speedFactor = kRideStartSpeed;
        CogsPath1->SetNormalizedPosition(0.0f);
        CogsPath1->Play();
    } else {
        LogError("field 'CogsPath1' is not set; the cogs do not move and the ride never ends");
    }
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnAwesomeMusic(true, false);
    hub::OnEnableCinematicEvent(ReduzeLocation.Get());
    time = 0.0f;
    staticCameraLerp = true;
    // GlideStep moves StaticCamera1 itself, so its pose is kept here as the fixed start of the
    // blend; blending from the moving pose would bend the curve.
    if (StaticCamera1) {
        startingPos = StaticCamera1->transform()->position();
        startingRot = StaticCamera1->transform()->rotation();
    }
    co_await timeline.Wait(2.0f);

    StorySteps::Narrate(*this, AudioObject1.get(), "AudioObject1");
    co_await timeline.Wait(15.0f);

    StorySteps::Narrate(*this, AudioObject2.get(), "AudioObject2");
}

void AbilityResult_CogFlying_Component::Update() {
    const float dt = engine::Time::deltaTime();
    // The ride steps before the glide, so a multiPlier raised by GlideStep first counts in the
    // next frame's RideStep.
    if (isTriggered)
        RideStep(dt);
    if (staticCameraLerp)
        GlideStep(dt);
}

void AbilityResult_CogFlying_Component::RideStep(float dt) {
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceHideGameUI();
    engine::PathAnimator* path = CogsPath1.Get();
    if (!path)
        return;
    const float position = path->normalizedPosition();
    if (path->speedFactor < kRideTopSpeed && position < kSlowDownFrom)
        path->speedFactor += dt * kAcceleration * multiPlier;
    // Without the floor the falling speed would pass zero and the path might not reach 1.0, the
    // one place where the characters are let go. At a multiPlier of 20 the speed drops by 0.01 a
    // second, from 0.05 to the floor in 4 s.
    if (position > kSlowDownFrom)
        path->speedFactor = std::max(kRideFloorSpeed, path->speedFactor + dt * kDeceleration * multiPlier);
    if (position >= 1.0f) {
        isTriggered = false;
        LogInfo("the ride is over");
        hub::OnDisableCinematicEvent(ReduzeLocation.Get());
        // This has to follow the hide at the top of the step; with isTriggered cleared, no later
        // frame hides the UI again.
        if (UIManager* ui = UIManager::Instance.Get())
            ui->OnForceNormalGameUI();
    }
}

void AbilityResult_CogFlying_Component::GlideStep(float dt) {
    if (!StaticCamera1Lerp || !StaticCamera1)
        return;
    // Progress runs from 0 to 1, not in seconds: with a duration of 6, a frame of 0.03 s adds
    // 0.005. The last step may pass 1, hence the clamp before the curve is read.
    time += dt / duration;
    const float t = thisCurve.Evaluate(std::min(time, 1.0f));
    engine::Transform* shot = StaticCamera1->transform();
    engine::Transform* target = StaticCamera1Lerp->transform();
    shot->SetPosition(engine::VectorMath::Lerp(startingPos, target->position(), t));
    shot->SetRotation(engine::QuaternionMath::Slerp(startingRot, target->rotation(), t));
    if (time >= 1.0f) {
        staticCameraLerp = false;
        multiPlier = kGlideMultiplier;
        StorySteps::EndShot(*this, thisCameraController, E_CameraTransitions::Lerp);
    }
}

} // namespace brisal
