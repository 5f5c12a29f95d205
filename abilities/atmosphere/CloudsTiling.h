#pragma once
// Scrolling clouds: the cloud texture slides a little each frame, and a fader layer over it pulses
// along a curve, one pulse of 15 to 29 s after another.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {
class MeshRenderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CloudsTiling : public engine::Behaviour {
    ENGINE_COMPONENT(CloudsTiling, engine::Behaviour)
public:
    /// Texture offset per second.
    float SpeedY = 0.0f;
    float SpeedX = 0.001f;
    /// The fader's alpha over one pulse.
    engine::AnimationCurve AnimationCurve = engine::AnimationCurve::DefaultEaseInOut();
    /// Set in the scene.
    engine::Ref<engine::MeshRenderer> clouds_faderRenderer;
    engine::Ref<engine::MeshRenderer> cloudsRenderer;
    /// The current texture offset.
    engine::Vector2 offset{0.0f, 0.0f};
    /// Seconds of one pulse, and the pulse's progress from 0 to 1.
    float duration = 0.5f;
    float tweenTime = 0.0f;

    static void Reflect(engine::TypeBuilder<CloudsTiling>& t);

    /// A pulse length: a whole number of seconds from 15 to 29.
    static float DrawDuration();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
