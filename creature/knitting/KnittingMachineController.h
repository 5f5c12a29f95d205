#pragma once
// The knitting machine in the world: the marks of a visit (where Reduze stands and leaves, what the
// camera looks at, Rovuza's spot) and the machine's working effects.

#include "characters/fronts/Machines.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Animator;
class GameObject;
class ParticleSystem;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KnittingMachineController : public KnittingStand {
    ENGINE_COMPONENT(KnittingMachineController, KnittingStand)
public:
    // The marks and the camera target are the stand's (KnittingStand).
    /// The working effects: the machine's sound, its animator, the arm and swish particles.
    engine::Ref<engine::AudioSource> ThisSource;
    engine::Ref<engine::Animator> KnittingMachineAnimator;
    engine::Ref<engine::GameObject> ParticleSystemArm;
    engine::Ref<engine::GameObject> ParticleSystemSwish;
    /// Emitters that veil one worn part each while it is knitted.
    engine::Ref<engine::ParticleSystem> ParticleHiderLegs;
    engine::Ref<engine::ParticleSystem> ParticleHiderArmLeft;
    engine::Ref<engine::ParticleSystem> ParticleHiderArmRight;
    engine::Ref<engine::ParticleSystem> ParticleHiderBody;
    engine::Ref<engine::ParticleSystem> ParticleHiderHead;

    /// Seconds the animator keeps running after the machine is switched off.
    static constexpr float kAnimatorOffDelay = 2.0f;

    /// Switches the working effects on (sound at half the effect volume) or off.
    void OnToggleParticleSystemArm(bool _value) override;
    /// On at once; off only after a delay, so leaving and coming back quickly leaves no gap.
    void OnToggleAnimator(bool _value);
    void DisableAnimatorDelay();
    /// The hiders shown and emitting over Reduze's worn parts; stopped and hidden.
    void OnEnableParticleHider();
    void OnDisableParticleHider();
    static void Emit(engine::ParticleSystem* _emitter, bool _value);
    /// Reduze came near: his location is kept for the next start.
    void TriggerEnter(engine::GameObject* _other);

    static void Reflect(engine::TypeBuilder<KnittingMachineController>& t);

protected:
    void Start() override;
};

} // namespace brisal
