#pragma once
// The magnet machine at one stop of the Desert train.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MagnetMachine : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetMachine, engine::Behaviour)
public:
    /// The camera's target while the machine is used.
    engine::Ref<engine::GameObject> CameraStaticLocation;

    static void Reflect(engine::TypeBuilder<MagnetMachine>& t);
};

} // namespace brisal
