#pragma once
// The tube room's hatch: opens every 8 s, for as long as the room is loaded.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class TubeRoomController : public engine::Behaviour {
    ENGINE_COMPONENT(TubeRoomController, engine::Behaviour)
public:
    static constexpr float kPeriod = 8.0f;

    /// Played as the hatch opens; may be empty.
    std::shared_ptr<engine::AudioClip> HatchOpenClose;
    /// Trigger "Open".
    engine::Ref<engine::Animator> Hatch;

    static void Reflect(engine::TypeBuilder<TubeRoomController>& t);

protected:
    void Start() override;

private:
    engine::Routine Cycle();
};

} // namespace brisal
