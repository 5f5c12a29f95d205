#pragma once
// A group of meerkats in their holes. It tells its meerkats when Reduze comes near ("OnEntered"),
// leaves ("OnExited") and makes a noise at the group's ability marker ("OnNoise").

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MeerkatInHole_Generic;

class MeerkatInHole_Generic_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(MeerkatInHole_Generic_Controller, engine::Behaviour)
public:
    /// The meerkats among the group's direct children, found at the first frame.
    std::vector<engine::Ref<MeerkatInHole_Generic>> allMeerkats;

    static void Reflect(engine::TypeBuilder<MeerkatInHole_Generic_Controller>& t);

    /// Reduze came near.
    void TriggerEnter(engine::GameObject* _other);
    /// Reduze went away.
    void TriggerExit();
    /// Reduze made a noise at the group's marker.
    void OnActivateAbility(engine::Component* _marker);

protected:
    void Start() override;
};

} // namespace brisal
