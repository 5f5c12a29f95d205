#pragma once
// The first slide's timed events: ambience at once, the spider's eyes lighting one after another,
// then the leg strike with its sting. Each event fires once on the slide's own clock.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Scene1Script : public engine::Behaviour {
    ENGINE_COMPONENT(Scene1Script, engine::Behaviour)
public:
    /// Clock step and period in seconds.
    static constexpr float kClockStep = 0.1f;

    /// Clock time of the leg strike; infinity once fired.
    float SpiderLeg = 0.0f;
    /// Clock time the eyes begin to light; infinity once fired.
    float TriggerEyes = 0.0f;
    /// The eyes: 0 lights with the strike, 1.. one by one.
    std::vector<engine::Ref<engine::GameObject>> SpiderEyes;
    /// Shown with the strike.
    engine::Ref<engine::GameObject> DeathLeg;
    /// Shown at the first frame.
    engine::Ref<engine::GameObject> AmbianceSFX;
    /// Shown with the strike.
    engine::Ref<engine::GameObject> StingSFX;
    /// The slide's clock.
    float Time = 0.0f;

    /// Fields as above.
    static void Reflect(engine::TypeBuilder<Scene1Script>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Clock();
    engine::Routine LightEyes();
};

} // namespace brisal
