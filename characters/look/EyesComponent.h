#pragma once
// Distant eyes that watch the camera from the ground: every 3.5 to 10 s (or as soon as the camera
// comes nearer than minDistance) they jump to a random spot around the camera, at least minDistance
// away horizontally, resting on the ground layer at a random size.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class EyesComponent : public engine::Behaviour {
    ENGINE_COMPONENT(EyesComponent, engine::Behaviour)
public:
    /// Draws of a spot before it falls back to one at exactly minDistance.
    static constexpr int kMaxDraws = 32;

    float timer = 0.0f;
    float timerEnd = 0.0f;
    /// Half the side of the square around the camera the spots are drawn from.
    float rangeDistance = 60.0f;
    /// Nearest horizontal distance from the camera.
    float minDistance = 30.0f;

    static void Reflect(engine::TypeBuilder<EyesComponent>& t);

    /// A new spot and size (the spot is 100 units above the camera, then dropped to the ground).
    void Reposition(const engine::Vector3& cameraPosition);
    /// The point drawn around `cameraPosition`, before the drop to the ground.
    engine::Vector3 DrawPoint(const engine::Vector3& cameraPosition) const;

protected:
    void Update() override;
};

/// Marks the holder of a set of eyes; no behaviour of its own.
class EyesController : public engine::Behaviour {
    ENGINE_COMPONENT(EyesController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<EyesController>& t);
};

} // namespace brisal
