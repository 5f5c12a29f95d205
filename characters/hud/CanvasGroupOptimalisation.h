#pragma once
// Keeps a fading screen group from taking clicks while it is invisible: a few times a second (at a
// random period, so many groups do not all check on the same frame) the group is made
// interactable exactly when it is visible at all.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CanvasGroupOptimalisation : public engine::Behaviour {
    ENGINE_COMPONENT(CanvasGroupOptimalisation, engine::Behaviour)
public:
    /// Its object's canvas group, found at the first frame.
    engine::Ref<engine::CanvasGroup> thisGroup;

    static void Reflect(engine::TypeBuilder<CanvasGroupOptimalisation>& t);

    /// The group is interactable exactly when its opacity is above 0.
    void SlowUpdate();

protected:
    void Start() override;
};

} // namespace brisal
