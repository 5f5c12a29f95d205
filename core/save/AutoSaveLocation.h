#pragma once
// A trigger in a region scene that saves the player's position the first time Reduze comes near
// it, once per load of its scene.

#include "engine/core/Component.h"

namespace brisal {

class AutoSaveLocation : public engine::Behaviour {
    ENGINE_COMPONENT(AutoSaveLocation, engine::Behaviour)
public:
    /// Handler "TriggerEnter".
    static void Reflect(engine::TypeBuilder<AutoSaveLocation>& t);

    /// The proximity pulse found Reduze near (its argument, Reduze's object, is not needed): while
    /// enabled, saves the player location and switches itself off.
    void TriggerEnter();

protected:
    /// Moves its object to layer 2, out of the default ray tests.
    void Start() override;
};

} // namespace brisal
