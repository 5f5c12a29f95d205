#pragma once
// Eyes that blink (their y scale squashed for 0.1 s, then open 1 to 5 s) and glance about (every
// 0.5 to 2 s each eye's first child turns by one random offset from its starting angles).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class EyeBlinkComponent : public engine::Behaviour {
    ENGINE_COMPONENT(EyeBlinkComponent, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> Eyes;
    /// Largest glance offset per axis, in degrees.
    float maxEyeOffset = 4.0f;
    /// Each eye's first child's local Euler angles at creation.
    std::vector<engine::Vector3> EyesStartRotation;
    /// Seconds until the next blink change, and the time since the last one.
    float TimerBlink = 3.0f;
    float timerBlink = 0.0f;
    bool isEyesOpen = true;
    /// Seconds until the next glance, and the time since the last one.
    float TimerLookAround = 3.0f;
    float timerLookAround = 0.0f;

    static void Reflect(engine::TypeBuilder<EyeBlinkComponent>& t);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace brisal
