#pragma once
// Removes its object once it has lived `destroyTime` seconds.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Cri_DestroyThisTimed : public engine::Behaviour {
    ENGINE_COMPONENT(Cri_DestroyThisTimed, engine::Behaviour)
public:
    float destroyTime = 5.0f;
    float time = 0.0f;

    static void Reflect(engine::TypeBuilder<Cri_DestroyThisTimed>& t);

protected:
    void Update() override;
};

} // namespace brisal
