#pragma once
// The story volume that never writes its done flag: no save at entry or after its narration, no
// answer to the chain save, no chain save at its end. It still removes itself when another component
// of its object saved the flag, so it plays once after every load.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerNoSave : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerNoSave, CinematicVolume)
public:
    CinematicTriggerNoSave() : CinematicVolume(Rules{.saves = false}) {}

    static void Reflect(engine::TypeBuilder<CinematicTriggerNoSave>& t);
};

} // namespace brisal
