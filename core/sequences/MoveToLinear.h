#pragma once
// Once a group of credit widgets has faded out completely, slides an object in a straight line to
// a target's position (10 s with the default rate) and keeps it there.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MoveToLinear : public engine::Behaviour {
    ENGINE_COMPONENT(MoveToLinear, engine::Behaviour)
public:
    /// The object moved.
    engine::Ref<engine::GameObject> ObjectToMove;
    /// Where it goes (its current position each frame).
    engine::Ref<engine::GameObject> ObjectToMoveTo;
    /// The move waits until this group's opacity is exactly 0.
    engine::Ref<engine::CanvasGroup> ThisCanvasGroup;
    /// Progress per second.
    float smoothPos = 0.1f;
    /// Progress of the move.
    float moveTime = 0.0f;
    /// ObjectToMove's position at the first frame.
    engine::Vector3 startLocation{0.0f, 0.0f, 0.0f};

    /// Fields "ObjectToMove", "ObjectToMoveTo", "ThisCanvasGroup", "smoothPos".
    static void Reflect(engine::TypeBuilder<MoveToLinear>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
