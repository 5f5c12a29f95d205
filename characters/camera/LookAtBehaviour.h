#pragma once
// Aims a shot camera at a group of objects and judges the view: every object inside the frame,
// none hidden behind ground or water, and open ground below the camera.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {
class Camera;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LookAtBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(LookAtBehaviour, engine::Behaviour)
public:
    /// Layers that hide an object from the camera; set in the scene.
    int GroundWaterLayer = 0;
    /// The camera on the same object; the main camera stands in when it is missing.
    engine::Ref<engine::Camera> cameraObject;
    /// Half-extent of the random aim jitter.
    float lookAtRandom = 2.0f;
    int lineCastCount = 0;
    int _frustrumCount = 0;
    engine::RaycastHit hit;
    float averageX = 0.0f;
    float averageY = 0.0f;
    float averageZ = 0.0f;
    engine::Vector3 viewPos{0, 0, 0};
    engine::Vector3 viewPos2{0, 0, 0};

    static void Reflect(engine::TypeBuilder<LookAtBehaviour>& t);

    /// Aims at the objects with a jitter and tests the placement: not inside the objects, and
    /// OnCheckForObstacles with the objects held in the middle of the view.
    bool OnCameraLookAtObjects(const std::vector<engine::GameObject*>& _objects, float _colliderSize);
    /// Every object in view (with `_margin` of tolerance, negative to demand a border), none
    /// hidden, and OnCheckForTerrain passes.
    bool OnCheckForObstacles(const std::vector<engine::GameObject*>& _objects, float _margin);
    /// Ground (layer 8) below the main camera, and none of it within 0.75.
    bool OnCheckForTerrain();
    /// The object in the frame and nothing but itself on the line to it.
    bool OnCheckForObstaclesActionCam(engine::GameObject* _object);
    /// Turns towards the objects' mean position plus the offset; always true.
    bool OnLookAtObjects(const std::vector<engine::GameObject*>& _objects, const engine::Vector3& _randomOffset);
    /// Mean world position of the objects (zero for none).
    engine::Vector3 GetAverageVector(const std::vector<engine::GameObject*>& _objects);
    engine::Vector3 OnGetAverageVector(const std::vector<engine::GameObject*>& _objects) {
        return GetAverageVector(_objects);
    }

protected:
    void Start() override;

private:
    engine::Camera* ViewCamera() const;
    /// Whether something on `mask` other than the object itself and the camera lies between them.
    bool Hidden(engine::GameObject* object, const engine::Vector3& from, const engine::Vector3& to, int mask);
};

} // namespace brisal
