#pragma once
// On the shot camera object: hands the touches of its trigger sphere to the shot director, which
// lives on another object and so does not hear them itself.

#include "engine/core/Component.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicCameraTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicCameraTrigger, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<CinematicCameraTrigger>& t);
    void OnTriggerEnter(engine::Collider* other);
};

} // namespace brisal
