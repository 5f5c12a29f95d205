#pragma once
// A flyer's eye with two lids: closed for 0.1 s, open 3 or 4 s, and a glance of the eye every
// 0.5 to 5 s.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FlyerEyes : public engine::Behaviour {
    ENGINE_COMPONENT(FlyerEyes, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> ThisEye;
    engine::Ref<engine::GameObject> EyeLidTop;
    engine::Ref<engine::GameObject> EyeLidButtom;
    float TimerBlink = 3.0f;
    float timerBlink = 0.0f;
    bool isEyesOpen = true;
    /// The lids' x angles when open.
    float EyeLidBottomDefault = 308.0f;
    float EyeLidTopDefault = 310.0f;
    float TimerLookAround = 3.0f;
    float timerLookAround = 0.0f;
    /// Largest glance angle per axis, in degrees.
    float maxEyeOffset = 20.0f;

    static void Reflect(engine::TypeBuilder<FlyerEyes>& t);

protected:
    void Update() override;
};

} // namespace brisal
