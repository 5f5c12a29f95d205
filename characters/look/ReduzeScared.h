#pragma once
// A volume that scares Reduze: on each entry the camera takes a fixed shot for 4 s and Reduze runs
// off to a mark. It keeps no state, so every new entry plays the moment again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeScared : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeScared, engine::Behaviour)
public:
    /// The viewpoint of the fixed shot.
    engine::Ref<engine::GameObject> CameraStaticLocation;
    /// Where Reduze runs to, position and heading.
    engine::Ref<engine::GameObject> ReduzeGoToLocationScared;

    static void Reflect(engine::TypeBuilder<ReduzeScared>& t);

    /// Reduze came into the volume (the hub's pulse).
    void TriggerEnter();
};

} // namespace brisal
