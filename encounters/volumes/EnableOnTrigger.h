#pragma once
// A volume that switches objects on and off: Reduze comes near, and after Delay seconds its objects
// to enable are switched on and those to disable off. Done at once (saved unless in a chain); every
// later load switches them again at the first frame and removes the volume.

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class EnableOnTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(EnableOnTrigger, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> ObjectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToDisable;
    /// Seconds (scaled) from the entry to the switch.
    float Delay = 0.0f;
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<EnableOnTrigger>& t);
    void TriggerEnter(engine::GameObject* other);
    /// On every object to enable, in order, then off every object to disable.
    void EnableObjects();
    void OnSave();

protected:
    void Start() override;
};

} // namespace brisal
