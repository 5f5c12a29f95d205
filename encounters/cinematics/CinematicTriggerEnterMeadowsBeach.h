#pragma once
// The story volume on the way from the Meadows to the Beach: a CinematicTrigger that switches on a
// further narration volume (NarrationTriggerObject) when it closes its cinematic after its narration,
// and at every later load, and that lets Reduze walk on when it has no mark.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerEnterMeadowsBeach : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerEnterMeadowsBeach, CinematicVolume)
public:
    // Without a mark Reduze walks on under the shot.
    CinematicTriggerEnterMeadowsBeach() : CinematicVolume(Rules{.stopsWithoutMark = false}) {}

    /// Switched on when the cinematic closes after the narration, and at every later load.
    engine::Ref<engine::GameObject> NarrationTriggerObject;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterMeadowsBeach>& t);
    engine::Routine WaitForEnd(float t) override;

protected:
    void Start() override;
};

} // namespace brisal
