#pragma once
// The reference holder on Rovuza's rig. So far only the two objects the characters hub shows and
// hides Rovuza through; the light and particle anchors come later.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RovuzaLocations : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaLocations, engine::Behaviour)
public:
    /// Rovuza's visible body; switched off while Rovuza is not yet met.
    engine::Ref<engine::GameObject> Rotator;
    /// Rovuza's light; its object is switched off with Rovuza.
    engine::Ref<engine::GameObject> MainLight;

    /// Fields "Rotator", "MainLight".
    static void Reflect(engine::TypeBuilder<RovuzaLocations>& t);
};

} // namespace brisal
