#pragma once
// A one-time scene event that places Rovuza: when Reduze first comes near, and `Delay` seconds
// later, Reduze calls out (his noise ability), Rovuza's body is shown or hidden and its rig moves
// to `startLocation`, which is then put away.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ToggleRovuza : public engine::Behaviour {
    ENGINE_COMPONENT(ToggleRovuza, engine::Behaviour)
public:
    /// Rovuza's body is shown (true) or hidden.
    bool ToggleOn = true;
    /// Seconds from Reduze's arrival to the event.
    float Delay = 0.0f;
    /// The object's own collider, switched off at the first entry so that the event happens once.
    engine::Ref<engine::Collider> thisCollider;
    /// Where Rovuza's rig is put.
    engine::Ref<engine::GameObject> startLocation;

    static void Reflect(engine::TypeBuilder<ToggleRovuza>& t);

    void TriggerEnter();
    void ToggleObjects();

protected:
    void Awake() override;
};

} // namespace brisal
