#pragma once
// The creature builder on Reduze's body object. So far only the flag that tells the level loader and
// the start-up fade that Reduze's appearance is being built; the builder itself comes later.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CreatureController : public engine::Behaviour {
    ENGINE_COMPONENT(CreatureController, engine::Behaviour)
public:
    /// True from the start of a rebuild until its fabric textures are done.
    bool CreatingReduze = false;

    /// Field "CreatingReduze".
    static void Reflect(engine::TypeBuilder<CreatureController>& t);
};

} // namespace brisal
