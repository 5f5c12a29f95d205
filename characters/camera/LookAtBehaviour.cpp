/*
 * Decides whether a placed camera gives a usable shot. OnCameraLookAtObjects turns this object
 * towards the mean position, rejects a spot crowded by the objects' colliders, then hands over to
 * OnCheckForObstacles, which counts the objects in frame, casts lines for cover and ends in
 * OnCheckForTerrain. OnCheckForObstaclesActionCam is a separate, simpler test for one object.
 * Intermediate results stay in public members such as hit, viewPos and _frustrumCount, so later
 * calls overwrite them.
 */
#include "characters/camera/LookAtBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace brisal {

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(LookAtBehaviour)

namespace {
constexpr int kGroundLayerMask = 1 << 8;
// A line test that met the object itself goes on from just past that hit, a few times at most.
constexpr int kMaxLineSteps = 4;
} // namespace

void LookAtBehaviour::Reflect(engine::TypeBuilder<LookAtBehaviour>& t) {
    ENGINE_FIELD(GroundWaterLayer);
    ENGINE_FIELD(lookAtRandom);
}

void LookAtBehaviour::Start() {
    if (!cameraObject)
        cameraObject = GetComponent<engine::Camera>();
}

engine::Camera* LookAtBehaviour::ViewCamera() const {
    if (cameraObject)
        return cameraObject;
    if (auto* own = GetComponent<engine::Camera>())
        return own;
    return engine::Camera::main();
}

Vector3 LookAtBehaviour::GetAverageVector(const std::vector<engine::GameObject*>& _objects) {
    Vector3 sum(0.0f);
    for (engine::GameObject* object : _objects)
        sum += object->transform()->position();
    if (!_objects.empty())
        sum /= static_cast<float>(_objects.size());
    averageX = sum.x;
    averageY = sum.y;
    averageZ = sum.z;
    return sum;
}

bool LookAtBehaviour::OnLookAtObjects(const std::vector<engine::GameObject*>& _objects,
                                      const Vector3& _randomOffset) {
    transform()->LookAt(GetAverageVector(_objects) + _randomOffset);
    return true;
}

bool LookAtBehaviour::OnCameraLookAtObjects(const std::vector<engine::GameObject*>& _objects, float _colliderSize) {
    engine::Random& random = engine::Random::Global();
    const Vector3 jitter(random.Range(-lookAtRandom, lookAtRandom), random.Range(-lookAtRandom, lookAtRandom),
                         random.Range(-lookAtRandom, lookAtRandom));
    // Aiming comes before the tests because an object's viewport position depends on where the
    // camera faces.
    transform()->LookAt(GetAverageVector(_objects) + jitter);

    // More touching colliders of the objects than there are objects: the camera stands inside one.
    int touching = 0;
    for (const auto& collider : engine::Physics::OverlapSphere(transform()->position(), 2.0f * _colliderSize)) {
        if (!collider)
            continue;
        for (engine::GameObject* object : _objects)
            if (collider->gameObject() == object)
                ++touching;
    }
    if (touching > static_cast<int>(_objects.size()))
        return false;
    // A margin of -0.2 becomes limits of 0.2 and 0.8, so an object at viewport x 0.85 fails
    // although it is on screen.
    return OnCheckForObstacles(_objects, -0.2f);
}

// Walks from the object towards the camera, stepping past hits on the object, this component's
// object or the camera's owner; the first other hit means hidden. After four skipped hits the
// object counts as visible.
bool LookAtBehaviour::Hidden(engine::GameObject* object, const Vector3& from, const Vector3& to, int mask) {
    engine::GameObject* own = gameObject();
    engine::Camera* camera = ViewCamera();
    engine::GameObject* cameraOwner = camera ? camera->gameObject() : nullptr;
    Vector3 start = from;
    const Vector3 direction = engine::VectorMath::Normalize(to - from);
    for (int step = 0; step < kMaxLineSteps; ++step) {
        ++lineCastCount;
        if (!engine::Physics::Linecast(start, to, hit, mask))
            return false;
        engine::GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
        if (hitObject != object && hitObject != own && hitObject != cameraOwner)
            return true;
        // Without the 0.01 step the next cast could meet the same surface again and use up the
        // tries.
        start = hit.point + direction * 0.01f;
    }
    return false;
}

bool LookAtBehaviour::OnCheckForObstacles(const std::vector<engine::GameObject*>& _objects, float _margin) {
    engine::Camera* camera = ViewCamera();
    if (!camera)
        return false;
    const Vector3 cameraPosition = camera->transform()->position();
    _frustrumCount = 0;
    bool hidden = false;
    for (engine::GameObject* object : _objects) {
        const Vector3 p = object->transform()->position();
        viewPos = camera->WorldToViewportPoint(p);
        if (-_margin < viewPos.x && viewPos.x <= 1.0f + _margin && -_margin < viewPos.y &&
            viewPos.y <= 1.0f + _margin && viewPos.z > -_margin)
            ++_frustrumCount;
        // Once one object is hidden the casts stop, as the answer is settled, while the frame
        // count still covers the whole list.
        if (!hidden && Hidden(object, p, cameraPosition, GroundWaterLayer))
            hidden = true;
    }
    // An empty list meets the first two conditions, 0 == 0 and nothing hidden, so the terrain
    // alone decides.
    return _frustrumCount == static_cast<int>(_objects.size()) && !hidden && OnCheckForTerrain();
}

bool LookAtBehaviour::OnCheckForTerrain() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return false;
    const Vector3 p = camera->transform()->position();
    if (!engine::Physics::Raycast(p, Vector3(0.0f, -1.0f, 0.0f), engine::Physics::Infinity, kGroundLayerMask))
        return false;
    // The ray alone would accept ground 0.5 below the camera; the sphere refuses it, along with
    // ground beside or above within 0.75.
    return !engine::Physics::CheckSphere(p, 0.75f, kGroundLayerMask);
}

bool LookAtBehaviour::OnCheckForObstaclesActionCam(engine::GameObject* _object) {
    engine::Camera* camera = ViewCamera();
    if (!camera || !_object)
        return false;
    const Vector3 p = _object->transform()->position();
    viewPos2 = camera->WorldToViewportPoint(p);
    if (viewPos2.x <= 0.0f || viewPos2.x > 1.0f || viewPos2.y <= 0.0f || viewPos2.y > 1.0f || viewPos2.z < 0.0f)
        return false;
    const Vector3 from = camera->transform()->position();
    // A free line passes, so the object needs no collider of its own; otherwise the first thing
    // met from the camera must be the object.
    if (!engine::Physics::Linecast(from, p, hit))
        return true;
    return hit.collider && hit.collider->gameObject() == _object;
}

} // namespace brisal
