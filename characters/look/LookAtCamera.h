#pragma once
// Small orientation keepers: face the camera (LookAtCamera), keep the world rotation of creation
// whatever the parent does (LookDown), keep only the yaw (PositionLookUp), follow Reduze's head
// once a second (AutoLookAtReduze).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LookAtCamera : public engine::Behaviour {
    ENGINE_COMPONENT(LookAtCamera, engine::Behaviour)
public:
    /// The camera faced; the main camera when not set.
    engine::Ref<engine::Camera> lookAtCamera;
    /// Face it once at the first frame only.
    bool lookOnlyOnAwake = false;

    static void Reflect(engine::TypeBuilder<LookAtCamera>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Face();
};

class LookDown : public engine::Behaviour {
    ENGINE_COMPONENT(LookDown, engine::Behaviour)
public:
    /// The world rotation at creation.
    engine::Quaternion startingRotation{1.0f, 0.0f, 0.0f, 0.0f};

    static void Reflect(engine::TypeBuilder<LookDown>& t);

protected:
    void Awake() override;
    void LateUpdate() override;
};

class PositionLookUp : public engine::Behaviour {
    ENGINE_COMPONENT(PositionLookUp, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PositionLookUp>& t);

protected:
    void Awake() override;
};

class AutoLookAtReduze : public engine::Behaviour {
    ENGINE_COMPONENT(AutoLookAtReduze, engine::Behaviour)
public:
    /// Seconds since the last move.
    float currentUpdateFreq = 0.0f;

    static void Reflect(engine::TypeBuilder<AutoLookAtReduze>& t);

protected:
    void Update() override;
};

} // namespace brisal
