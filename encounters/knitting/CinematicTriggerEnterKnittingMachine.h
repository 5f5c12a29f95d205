#pragma once
// The tutorial's way in: after its narration Reduze and Rovuza enter the knitting machine near
// Rovuza, Rovuza settles in it 4 s later and the machine starts 11 s later. Its end of the cinematic
// leaves a fixed shot running: the volume inside the machine takes the camera on from there.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Always removed once done (Repeat stays false).
class CinematicTriggerEnterKnittingMachine : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerEnterKnittingMachine, CinematicVolume)
public:
    /// Seconds of scaled time from entering the machine to Rovuza's settling and the machine's start.
    static constexpr float kRovuzaIn = 4.0f;
    static constexpr float kMachineOn = 11.0f;

    CinematicTriggerEnterKnittingMachine()
        : CinematicVolume(Rules{.stopsWithoutMark = false, .waitsNarrationOnly = true}) {}

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterKnittingMachine>& t);

    /// Marks the volume done and writes its flag, without a log line.
    void OnSave() override;
    /// After the narration alone: Reduze and Rovuza enter the machine.
    engine::Routine WaitForEnd(float t) override;
    /// Saves the chain, or ends a dynamic shot; a fixed shot stays for the next volume.
    void EndOfCinematic() override;
    void EnterKnittingMachine2();
    void EnterKnittingMachine3();
};

} // namespace brisal
