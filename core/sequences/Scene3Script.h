#pragma once
// The third slide's timed events: the music hand-over with Reduze's first pose, then the poses
// fading into one another on the slide's clock. Each event fires once.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Scene3Script : public engine::Behaviour {
    ENGINE_COMPONENT(Scene3Script, engine::Behaviour)
public:
    /// Clock step and period in seconds.
    static constexpr float kClockStep = 0.1f;

    /// Clock times of the four events; infinity once fired.
    float Reduze1Trigger = 0.0f;
    float Reduze2Trigger = 0.0f;
    float Reduze3Trigger = 0.0f;
    float Reduze4Trigger = 0.0f;
    /// Hidden with the second pose.
    engine::Ref<engine::GameObject> BrokenRovuza;
    /// The three poses; each fades with its FadeIn / FadeOut components.
    engine::Ref<engine::GameObject> Reduze1;
    engine::Ref<engine::GameObject> Reduze2;
    engine::Ref<engine::GameObject> Reduze3;
    /// The slide's clock.
    float Time = 0.0f;

    /// Fields as above.
    static void Reflect(engine::TypeBuilder<Scene3Script>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Clock();
    /// Fades a pose out (true) or back in (false) through its mesh fade components.
    void FadePose(const engine::Ref<engine::GameObject>& pose, bool out) const;
};

} // namespace brisal
