/*
 * Moves two planes along x at the same speed and puts one that has gone far enough back at
 * Plane2's starting position, using the positions stored by Start.
 */
#include "abilities/atmosphere/ScrollingPlanes.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ScrollingPlanes)

void ScrollingPlanes::Reflect(engine::TypeBuilder<ScrollingPlanes>& t) {
    ENGINE_FIELD(Plane1);
    ENGINE_FIELD(Plane2).Required();
    ENGINE_FIELD(scrollSpeed);
}

void ScrollingPlanes::Start() {
    if (!Plane1 || !Plane2)
        return;
    PosP2 = Plane2->transform()->position();
    PosP1 = Plane1->transform()->position();
}

void ScrollingPlanes::Update() {
    // A positive scrollSpeed moves the planes towards negative x.
    const engine::Vector3 step(-scrollSpeed * engine::Time::deltaTime(), 0.0f, 0.0f);
    if (!Plane2)
        return;
    engine::Transform* second = Plane2->transform();
    if (!Plane1) {
        // A single plane drifts on without wrapping.
        second->SetPosition(second->position() + step);
        return;
    }
    engine::Transform* first = Plane1->transform();
    first->SetPosition(first->position() + step);
    second->SetPosition(second->position() + step);
    // Measured from Plane1's stored start, so the limit stays put while the planes move.
    const float wrapAt = PosP1.x - kWrapDistance;
    // Both planes return to the same point, taking its y and z as well.
    for (engine::Transform* plane : {first, second})
        if (plane->position().x < wrapAt)
            plane->SetPosition(PosP2);
}

} // namespace brisal
