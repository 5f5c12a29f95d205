#pragma once
// A volume that puts Reduze elsewhere: Delay seconds after he comes near he stands at Location (his
// heading kept), and the volume is gone. It writes no flag itself; it is removed at load when
// another component of its object saved theirs.

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTeleport : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTeleport, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> Location;
    /// Seconds (scaled) from the entry to the teleport.
    float Delay = 0.0f;
    bool isComplete = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTeleport>& t);
    void TriggerEnter(engine::GameObject* other);
    void Teleport();

protected:
    void Start() override;

private:
    bool teleported_ = false;
};

} // namespace brisal
