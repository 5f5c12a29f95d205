#include "creature/knitting/KnittingMachineController.h"

#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineController)

void KnittingMachineController::Reflect(engine::TypeBuilder<KnittingMachineController>& t) {
    ENGINE_FIELD(ReduzeEnterObject);
    ENGINE_FIELD(ReduzeExitObject);
    ENGINE_FIELD(CameraPosition);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_FIELD(MachineAudio);
    ENGINE_FIELD(MachineAnimator);
    ENGINE_FIELD(ArmParticles);
    ENGINE_FIELD(SwishParticles);
    ENGINE_HANDLER(OnToggleParticleSystemArm);
}

void KnittingMachineController::OnToggleParticleSystemArm(bool _value) {
    if (engine::AudioSource* audio = MachineAudio) {
        if (_value) {
            const float effects = AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f;
            audio->volume = effects * 0.5f;
            audio->Play();
        } else {
            audio->Stop();
        }
    }
    if (MachineAnimator)
        MachineAnimator->SetEnabled(_value);
    for (engine::GameObject* effect : {ArmParticles.Get(), SwishParticles.Get()})
        if (effect)
            effect->SetActive(_value);
}

} // namespace brisal
