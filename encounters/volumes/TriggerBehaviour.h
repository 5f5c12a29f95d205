#pragma once
// A test receiver of the proximity messages: its object rises by 1 at an entry, is set to its rest
// height at an exit and creeps up while Reduze stays, each when its flag asks for it. No game code
// refers to it.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class TriggerBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(TriggerBehaviour, engine::Behaviour)
public:
    /// The height an exit sets.
    static constexpr float kRestHeight = 0.6299992f;

    bool ListenToEnter = false;
    bool ListenToExit = false;
    bool ListentoRunning = false;

    static void Reflect(engine::TypeBuilder<TriggerBehaviour>& t);
    void TriggerEnter(engine::GameObject* other);
    void Trigger();
    void TriggerExit();
};

} // namespace brisal
