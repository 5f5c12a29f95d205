#pragma once
// How long one slide of the slide intro lasts: each time the slide is shown it waits its length in
// whole seconds, then asks the veil for the next slide, or for the final fade after the last one.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class SceneLength : public engine::Behaviour {
    ENGINE_COMPONENT(SceneLength, engine::Behaviour)
public:
    /// Seconds the slide lasts (rounded up to whole seconds).
    float SceneLengthFloat = 0.0f;

    /// Field "SceneLengthFloat".
    static void Reflect(engine::TypeBuilder<SceneLength>& t);

protected:
    void OnEnable() override;

private:
    engine::Routine Run();
};

} // namespace brisal
