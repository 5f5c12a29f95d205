#pragma once
// The two plain switch volumes. Trigger_ActivateObjects switches its objects on at every entry and
// saves nothing. Trigger_DeactivateObjects switches its objects off at every entry, or, with
// SaveWhenHit, once for good: the first entry saves its flag and every later load switches them off
// again at the first frame. Neither changes its layer nor its collider.

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Trigger_ActivateObjects : public engine::Behaviour {
    ENGINE_COMPONENT(Trigger_ActivateObjects, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> ObjectsToActivate;

    static void Reflect(engine::TypeBuilder<Trigger_ActivateObjects>& t);
    void TriggerEnter(engine::GameObject* other);
};

class Trigger_DeactivateObjects : public engine::Behaviour {
    ENGINE_COMPONENT(Trigger_DeactivateObjects, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> ObjectsToDeactivate;
    /// Switch them off once for good, saved.
    bool SaveWhenHit = false;
    bool isComplete = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<Trigger_DeactivateObjects>& t);
    void TriggerEnter(engine::GameObject* other);

protected:
    void Start() override;
};

} // namespace brisal
