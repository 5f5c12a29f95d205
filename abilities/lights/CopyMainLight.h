#pragma once
// The cheap stand-in for Rovuza's spot light: a particle cone that keeps the spot's opening angle,
// emits in proportion to it, and stops while Rovuza sits in a machine.

#include "core/common/E_RovuzaCharacterStates.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
class ParticleSystem;
struct ParticleEmissionModule;
struct ParticleShapeModule;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CopyMainLight : public engine::Behaviour {
    ENGINE_COMPONENT(CopyMainLight, engine::Behaviour)
public:
    /// The widest cone the particles open to, in degrees.
    static constexpr float kMaxAngle = 85.0f;

    /// The spot light whose angle is copied; set in the scene.
    engine::Ref<engine::Light> MainLight;
    /// The particle cone; set in the scene.
    engine::Ref<engine::ParticleSystem> LowBudgetParticles;
    /// The cone's shape and emission settings, taken at the first frame.
    engine::ParticleShapeModule* particleShape = nullptr;
    engine::ParticleEmissionModule* particleEmission = nullptr;

    static void Reflect(engine::TypeBuilder<CopyMainLight>& t);

    /// Whether the cone emits in this Rovuza state: not while Rovuza sits in a machine.
    static bool EmitsIn(E_RovuzaCharacterStates state);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
