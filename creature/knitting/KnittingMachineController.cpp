/*
 * Switches the knitting machine's animator, sound and particle effects, and veils Reduze's worn
 * parts with particles shaped by their meshes. OnToggleParticleSystemArm drives the sound, the
 * animator and the arm effects together; the particle hiders have their own enable and disable
 * pair. OnEnableParticleHider looks the worn parts up anew at each call, so repeated calls follow
 * a change of parts. The animator is off from Start and is switched off again only after a delay.
 */
#include "creature/knitting/KnittingMachineController.h"

#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/sound/AudioManager.h"
#include "creature/assembly/CreatureController.h"
#include "creature/parts/BodyPart.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineController)

void KnittingMachineController::Reflect(engine::TypeBuilder<KnittingMachineController>& t) {
    ENGINE_FIELD(ReduzeEnterObject);
    ENGINE_FIELD(ReduzeExitObject);
    ENGINE_FIELD(CameraPosition);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_FIELD(ThisSource);
    ENGINE_FIELD(KnittingMachineAnimator);
    ENGINE_FIELD(ParticleSystemArm);
    ENGINE_FIELD(ParticleSystemSwish);
    ENGINE_FIELD(ParticleHiderLegs);
    ENGINE_FIELD(ParticleHiderArmLeft);
    ENGINE_FIELD(ParticleHiderArmRight);
    ENGINE_FIELD(ParticleHiderBody);
    ENGINE_FIELD(ParticleHiderHead);
    ENGINE_HANDLER(OnToggleParticleSystemArm);
    ENGINE_HANDLER(OnToggleAnimator);
    ENGINE_HANDLER(DisableAnimatorDelay);
    ENGINE_HANDLER(OnEnableParticleHider);
    ENGINE_HANDLER(OnDisableParticleHider);
    ENGINE_HANDLER(TriggerEnter);
}

namespace {

// Keeps only the heading of a mark, so Reduze stands upright whatever the mark's tilt.
void KeepHeading(engine::GameObject* mark) {
    if (!mark)
        return;
    engine::Transform* transform = mark->transform();
    const glm::vec3 forward = transform->rotation() * glm::vec3(0, 0, 1);
    // Leaving out forward.y drops the pitch, and building the rotation from yaw alone drops the
    // roll. A forward of (0, 0, 1) gives 0, and (1, 0, 0) gives a quarter turn.
    const float yaw = std::atan2(forward.x, forward.z);
    transform->SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

} // namespace

void KnittingMachineController::Start() {
    if (KnittingMachineAnimator)
        KnittingMachineAnimator->SetEnabled(false);
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    KeepHeading(ReduzeEnterObject);
    KeepHeading(ReduzeExitObject);
}

void KnittingMachineController::OnToggleAnimator(bool _value) {
    if (_value) {
        // Without this, switching off and on again within the delay would let the old call stop an
        // animator that should be running.
        CancelInvoke("DisableAnimatorDelay");
        if (KnittingMachineAnimator)
            KnittingMachineAnimator->SetEnabled(true);
    } else {
        Invoke("DisableAnimatorDelay", kAnimatorOffDelay);
    }
}

void KnittingMachineController::DisableAnimatorDelay() {
    if (KnittingMachineAnimator)
        KnittingMachineAnimator->SetEnabled(false);
}

// Changes the emission only and leaves the object's active state to the callers; a null emitter is
// skipped.
void KnittingMachineController::Emit(engine::ParticleSystem* _emitter, bool _value) {
    if (_emitter)
        _emitter->emission.enabled = _value;
}

void KnittingMachineController::OnEnableParticleHider() {
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    // A missing link in this chain, from the locations to Reduze to its creature, leaves the parts
    // null; each hider then takes the branch without a mesh below instead of the call failing.
    engine::GameObject* reduze = anchors ? anchors->Reduze.Get() : nullptr;
    const CreatureController* creature = reduze ? reduze->GetComponent<CreatureController>() : nullptr;
    const std::pair<engine::ParticleSystem*, engine::GameObject*> hiders[] = {
        {ParticleHiderLegs, creature ? creature->legs.Get() : nullptr},
        {ParticleHiderArmLeft, creature ? creature->armLeft.Get() : nullptr},
        {ParticleHiderArmRight, creature ? creature->armRight.Get() : nullptr},
        {ParticleHiderBody, creature ? creature->body.Get() : nullptr},
        {ParticleHiderHead, creature ? creature->head.Get() : nullptr},
    };
    // Activates every assigned hider, including those whose part turns out to have no mesh.
    for (const auto& [hider, part] : hiders)
        if (hider)
            hider->gameObject()->SetActive(true);
    for (const auto& [hider, part] : hiders) {
        if (!hider)
            continue;
        const BodyPart* worn = part ? part->GetComponent<BodyPart>() : nullptr;
        engine::SkinnedMeshRenderer* mesh = worn ? worn->OnGetSkinnedMeshRenderer() : nullptr;
        if (!mesh) {
            // Called every frame of a knit: say it once per hider until it has a mesh again.
            if (hider->shape.skinnedMeshRenderer ||
                hider->shape.shapeType != engine::ParticleShapeType::SkinnedMeshRenderer)
                engine::Log::Warning("[KnittingMachineController] {}: hider {} has no worn part mesh to veil",
                                     name(), hider->gameObject()->name());
            // These two lines leave the hider in exactly the state the test above checks for, mesh
            // shape but no mesh, so the next frame stays quiet. Once a mesh is set below, losing
            // it is reported again.
            hider->shape.shapeType = engine::ParticleShapeType::SkinnedMeshRenderer;
            hider->shape.skinnedMeshRenderer.Reset();
            continue;
        }
        hider->shape.shapeType = engine::ParticleShapeType::SkinnedMeshRenderer;
        // Set again at each call, as is the position, so the veil moves to a newly worn part and
        // follows it.
        hider->shape.skinnedMeshRenderer = mesh;
        hider->transform()->SetPosition(part->transform()->position());
        Emit(hider, true);
    }
}

void KnittingMachineController::OnDisableParticleHider() {
    engine::ParticleSystem* const hiders[] = {ParticleHiderLegs, ParticleHiderArmLeft, ParticleHiderArmRight,
                                              ParticleHiderBody, ParticleHiderHead};
    // Deactivating alone would keep the emission flag set. The next enable activates the hiders
    // before it gives them a mesh, so they would come back already emitting.
    for (engine::ParticleSystem* hider : hiders)
        Emit(hider, false);
    for (engine::ParticleSystem* hider : hiders)
        if (hider)
            hider->gameObject()->SetActive(false);
}

// The object passed in is ignored, so whichever one triggers this has the same effect.
void KnittingMachineController::TriggerEnter(engine::GameObject*) {
    hub::OnSavePlayerLocation();
}

void KnittingMachineController::OnToggleParticleSystemArm(bool _value) {
    if (engine::AudioSource* audio = ThisSource) {
        if (_value) {
            // Read at each start, so a changed setting is heard from the next start on. A setting
            // of 0.8 plays at 0.4, and without an AudioManager the volume is 0.5.
            const float effects = AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f;
            audio->volume = effects * 0.5f;
            audio->Play();
        } else {
            audio->Stop();
        }
    }
    // When switching off, the sound and the effect objects stop in this call, while the animator
    // runs on for kAnimatorOffDelay.
    OnToggleAnimator(_value);
    for (engine::GameObject* effect : {ParticleSystemArm.Get(), ParticleSystemSwish.Get()})
        if (effect)
            effect->SetActive(_value);
}

} // namespace brisal
