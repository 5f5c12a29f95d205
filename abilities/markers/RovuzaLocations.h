#pragma once
// The reference holder on Rovuza's rig, set in the scene: the objects and lights the characters
// hub, the story moments and the light components reach Rovuza through.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RovuzaLocations : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaLocations, engine::Behaviour)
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

    static void Reflect(engine::TypeBuilder<RovuzaLocations>& t);
};

} // namespace brisal
