#pragma once
// Small switches of screen objects: WaitForFadeIn activates an object after a delay, HideOnAwake
// hides its own object at creation.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class WaitForFadeIn : public engine::Behaviour {
    ENGINE_COMPONENT(WaitForFadeIn, engine::Behaviour)
public:
    /// The object activated.
    engine::Ref<engine::GameObject> ThisCanvas;
    /// Seconds from the first frame to the activation.
    float Time = 0.0f;

    /// Fields "ThisCanvas", "Time"; handler "OnActivate".
    static void Reflect(engine::TypeBuilder<WaitForFadeIn>& t);

    /// Activates ThisCanvas.
    void OnActivate();

protected:
    void Start() override;
};

class HideOnAwake : public engine::Behaviour {
    ENGINE_COMPONENT(HideOnAwake, engine::Behaviour)
protected:
    void Awake() override;
};

} // namespace brisal
