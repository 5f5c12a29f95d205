#pragma once
// A duck's slow bob on the water: its local height rises and falls a tiny amount, each duck at its
// own pace.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Duck_Offsets : public engine::Behaviour {
    ENGINE_COMPONENT(Duck_Offsets, engine::Behaviour)
public:
    /// The pace of the bob; drawn from 250 to 499 at the first frame.
    float speed = 1000.0f;

    static void Reflect(engine::TypeBuilder<Duck_Offsets>& t);

    /// The local height at game time `time`.
    float HeightAt(float time) const;

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
