#pragma once
// Rolling eyes: at the first frame one copy of the template per entry of EyesAnimationTime, each
// playing "RollingEye" from its own normalised time so they roll out of step.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RollingEyesController : public engine::Behaviour {
    ENGINE_COMPONENT(RollingEyesController, engine::Behaviour)
public:
    /// The template copied under this object.
    engine::Ref<engine::GameObject> RollingEyes;
    /// The normalised start time of each copy.
    std::vector<float> EyesAnimationTime;

    static void Reflect(engine::TypeBuilder<RollingEyesController>& t);

protected:
    void Start() override;
};

} // namespace brisal
