#pragma once
// Drift fog around the camera in three layers (small, big, super big): each layer's routine drops
// single particles on the ground at random points near the camera, pushed by the region's wind.
// Nothing is placed outside play or without a main camera.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <limits>

namespace engine {
class ParticleSystem;
struct ParticleEmissionModule;
struct ParticleExternalForcesModule;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ScrollingFogController : public engine::Behaviour {
    ENGINE_COMPONENT(ScrollingFogController, engine::Behaviour)
public:
    /// Set in the scene.
    engine::Ref<engine::ParticleSystem> FogSuperBig;
    engine::Ref<engine::ParticleSystem> FogBig;
    engine::Ref<engine::ParticleSystem> FogSmall;
    /// Each layer's external-forces and emission settings, taken at the first frame.
    engine::ParticleExternalForcesModule* externalSmall = nullptr;
    engine::ParticleEmissionModule* emissionSmall = nullptr;
    engine::ParticleExternalForcesModule* externalBig = nullptr;
    engine::ParticleEmissionModule* emissionBig = nullptr;
    engine::ParticleExternalForcesModule* externalSuperBig = nullptr;
    engine::ParticleEmissionModule* emissionSuperBig = nullptr;

    /// What one layer does per placement.
    struct Layer {
        /// Height of the start point above the camera.
        float height;
        /// i and k are whole numbers from -spread to spread - 1.
        int spread;
        /// The ground hit must lie higher than this.
        float minimumHeight;
        /// Added to the hit point.
        float lift;
    };
    static constexpr float kAnyHeight = std::numeric_limits<float>::lowest();
    static constexpr Layer kSmall{20.0f, 50, kAnyHeight, 0.0f};
    static constexpr Layer kBig{100.0f, 1000, 30.0f, 1.0f};
    static constexpr Layer kSuperBig{500.0f, 1000, kAnyHeight, 1.0f};

    /// One placement attempt of `layer` around `camera`: moves the system to the start point, casts
    /// down, and on a fitting ground hit moves it there and emits one particle. True on a placement.
    static bool TryPlace(engine::ParticleSystem& system, const Layer& layer, const engine::Vector3& camera);

    static void Reflect(engine::TypeBuilder<ScrollingFogController>& t);

protected:
    void Start() override;

private:
    /// Whether this frame may place fog: in play with a main camera; sets the wind on the layer.
    bool ReadyToPlace(engine::ParticleExternalForcesModule* external, engine::Vector3& camera) const;
    engine::Routine SmallFog();
    engine::Routine BigFog();
    engine::Routine SuperBigFog();
};

} // namespace brisal
