#pragma once
// Reduze's anchors, on his body object; set in the scene and never changed by code.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeLocations : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeLocations, engine::Behaviour)
public:
    /// Reduze's body object: it carries this component, the navigation agent, the movement
    /// controller and the creature builder. Its world position is the saved player location.
    engine::Ref<engine::GameObject> Reduze;
    /// Centre of every proximity query; where the noise and sing effects play.
    engine::Ref<engine::GameObject> Head;
    /// Where the stamp effect plays.
    engine::Ref<engine::GameObject> Stamp;
    /// The visible body under Reduze; sequences move it locally and always bring it back to zero.
    engine::Ref<engine::GameObject> Root;
    /// A point in front of Reduze: nearby ability objects are sorted by their distance to it.
    engine::Ref<engine::GameObject> Front;
    /// The point Rovuza and the movement turn towards while pointing.
    engine::Ref<engine::GameObject> LookatMouse;

    static void Reflect(engine::TypeBuilder<ReduzeLocations>& t);
};

} // namespace brisal
