#pragma once
// Two background planes that scroll along the world's −x axis; one that has gone 295 units past
// the first plane's start goes back to the second plane's start, so the pair never runs out.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ScrollingPlanes : public engine::Behaviour {
    ENGINE_COMPONENT(ScrollingPlanes, engine::Behaviour)
public:
    /// How far past the first plane's start a plane wraps.
    static constexpr float kWrapDistance = 295.0f;

    /// Set in the scene.
    engine::Ref<engine::GameObject> Plane1;
    engine::Ref<engine::GameObject> Plane2;
    /// The planes' positions at the first frame.
    engine::Vector3 PosP1{0.0f, 0.0f, 0.0f};
    engine::Vector3 PosP2{0.0f, 0.0f, 0.0f};
    /// Units per second.
    float scrollSpeed = 1.0f;

    static void Reflect(engine::TypeBuilder<ScrollingPlanes>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
