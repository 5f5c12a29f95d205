#pragma once
// A slow hand-held drift: a wiggle object jumps to a random offset of its first pose every 3 s and
// turns by a random angle every 1 s, and the camera object trails it very slowly.

#include "engine/core/Component.h"
#include "engine/math/Random.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicCamWiggleBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicCamWiggleBehaviour, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> WiggleObject;
    engine::Ref<engine::GameObject> CameraObject;
    /// Units of each axis' offset, and degrees of each Euler angle.
    float MovementOffset = 1.0f;
    float RotationOffset = 15.0f;
    /// Seconds between two jumps, and between two turns.
    float MovementTimer = 3.0f;
    float RotationTimer = 1.0f;
    /// The camera's share of the way (and of the angle) per second.
    float MovementLerpSpeed = 0.02f;
    float RotationLerpSpeed = 0.005f;
    float movementtimer = 0.0f;
    float rotationtimer = 0.0f;
    engine::Vector3 startPos{0, 0, 0};
    engine::Quaternion startRot{};

    static void Reflect(engine::TypeBuilder<CinematicCamWiggleBehaviour>& t);

protected:
    void Start() override;
    void Update() override;

private:
    /// Its own draws, seeded from the object's name: a drifting camera does not move the others' draws.
    engine::Random random_;
};

} // namespace brisal
