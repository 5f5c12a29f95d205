#pragma once
// The story volume: when Reduze comes near it plays a narration, may send him to a mark, takes a
// fixed or dynamic shot and, after the narration and one second of real time, ends the cinematic
// when it closes it (EndCinematic), else leaves its shot for a later volume. It saves its done flag
// unless it is a member of a chain (CinematicTrain), and a later load removes it unless it repeats.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTrigger : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTrigger, CinematicVolume)
public:
    CinematicTrigger() : CinematicVolume(Rules{}) {}

    static void Reflect(engine::TypeBuilder<CinematicTrigger>& t);
};

/// Plays nothing: the replay on every load is the volume's Repeat field. Kept so that scenes that
/// name it load.
class CinematicTriggerRepeat : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerRepeat, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<CinematicTriggerRepeat>& t);
};

} // namespace brisal
