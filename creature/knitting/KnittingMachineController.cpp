#include "creature/knitting/KnittingMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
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

void KnittingMachineController::OnToggleParticleSystemArm(bool) {}

} // namespace brisal
