#pragma once
// The volume that starts a shot list: when Reduze comes near (and ListenToEnter is set), the driver
// on the same object starts its list and the volume switches its collider off, so the list plays
// once per load.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerEnter : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEnter, engine::Behaviour)
public:
    /// Acts only when set.
    bool ListenToEnter = false;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnter>& t);
    void TriggerEnter(engine::GameObject* other);

private:
    bool started_ = false;
};

} // namespace brisal
