/*
 * Moves an object to random ground spots around the main camera and turns it to the camera each
 * frame. Update decides when to jump, DrawPoint picks a point high above the ground far enough
 * from the camera, and Reposition sizes the object and casts a ray down from that point to place
 * it. timerEnd starts at 0, so the first jump comes as soon as any time has passed.
 */
#include "characters/look/EyesComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(EyesComponent)
ENGINE_REGISTER_COMPONENT(EyesController)

namespace {
// A mask with only bit 8 set, so the ray down meets layer 8 and nothing else.
constexpr int kGroundLayerMask = 1 << 8;
constexpr float kDrawHeight = 100.0f;

// Leaves out y, otherwise the 100 units of draw height would count as distance from the camera.
float Horizontal(const engine::Vector3& offset) {
    return std::sqrt(offset.x * offset.x + offset.z * offset.z);
}
} // namespace

void EyesComponent::Reflect(engine::TypeBuilder<EyesComponent>& t) {
    ENGINE_FIELD(timerEnd);
    ENGINE_FIELD(rangeDistance);
    ENGINE_FIELD(minDistance);
}

void EyesController::Reflect(engine::TypeBuilder<EyesController>&) {}

void EyesComponent::Update() {
    timer += engine::Time::deltaTime();
    engine::Camera* camera = engine::Camera::main();
    if (timer > timerEnd) {
        timer = 0.0f;
        timerEnd = engine::Random::Global().Range(3.5f, 10.0f);
        // The timer has restarted even without a camera, so the next try waits for the full new
        // delay.
        if (camera)
            Reposition(camera->transform()->position());
    }
    if (!camera)
        return;
    const engine::Vector3 cameraPosition = camera->transform()->position();
    transform()->LookAt(cameraPosition);
    // Update adds the frame time before its strict comparison, so the jump happens on the next
    // frame that takes any time.
    if (glm::distance(transform()->position(), cameraPosition) < minDistance)
        timer = timerEnd;
}

engine::Vector3 EyesComponent::DrawPoint(const engine::Vector3& cameraPosition) const {
    if (minDistance <= 0.0f)
        return engine::Vector3{0.0f};
    engine::Random& random = engine::Random::Global();
    engine::Vector3 offset{0.0f};
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        offset = {random.Range(-rangeDistance, rangeDistance), kDrawHeight,
                  random.Range(-rangeDistance, rangeDistance)};
        // With a minimum of 30, an offset of 20 and 25 is about 32 away and is taken, while 20 and
        // 20 is about 28 and is drawn again.
        if (Horizontal(offset) >= minDistance)
            return cameraPosition + offset;
    }
    // The square may hold no spot that far out (rangeDistance * sqrt(2) below minDistance): the
    // last draw's direction, pushed out to minDistance.
    const float length = Horizontal(offset);
    // The length test avoids dividing by zero when the draw lies right over the camera. With a
    // minimum of 30, a last draw of 6 and 8 has length 10 and direction 0.6 and 0.8, which gives
    // 18 and 24.
    const engine::Vector3 direction = length > 1e-4f
                                          ? engine::Vector3(offset.x / length, 0.0f, offset.z / length)
                                          : engine::Vector3(1.0f, 0.0f, 0.0f);
    return cameraPosition + direction * minDistance + engine::Vector3(0.0f, kDrawHeight, 0.0f);
}

void EyesComponent::Reposition(const engine::Vector3& cameraPosition) {
    const engine::Vector3 point = DrawPoint(cameraPosition);
    engine::Random& random = engine::Random::Global();
    const float size = random.Range(0.1f, 0.5f);
    transform()->SetLocalScale(engine::Vector3{size});
    engine::RaycastHit hit;
    // If the ray finds no ground the object keeps its old place but already has its new size. The
    // lift grows with the size: at 0.4 it is between 0.2 and 0.6.
    if (engine::Physics::Raycast(point, engine::Vector3(0.0f, -1.0f, 0.0f), hit, engine::Physics::Infinity,
                                 kGroundLayerMask))
        transform()->SetPosition(hit.point + engine::Vector3(0.0f, size * random.Range(0.5f, 1.5f), 0.0f));
}

} // namespace brisal
