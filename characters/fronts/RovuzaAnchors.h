#pragma once
// The objects and lights on Rovuza's rig that the hub, the story moments and the lights reach
// Rovuza through. The rig's component lives with the abilities above this folder and derives from
// this type, which the hub's RovuzaLocation field finds; the references are set in the scene.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
}

namespace brisal {

class RovuzaAnchors : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaAnchors, engine::Behaviour)
public:
    /// Rovuza's visible body; switched off while Rovuza is not yet met.
    engine::Ref<engine::GameObject> Rotator;
    /// Where Rovuza faces.
    engine::Ref<engine::GameObject> Forward;
    /// The particles of the big light.
    engine::Ref<engine::GameObject> BiglightParticles;
    /// The big light's lamp.
    engine::Ref<engine::Light> BigLight;
    /// Rovuza's light; the hub switches its object off with Rovuza.
    engine::Ref<engine::GameObject> MainLight;
    /// The cheap light used at low quality.
    engine::Ref<engine::GameObject> LowBudgetLight;

protected:
    // Only the rig's own component is made: this type names no component in the data.
    RovuzaAnchors() = default;
};

} // namespace brisal
