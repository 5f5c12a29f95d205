#pragma once
// The Desert train: its stops, each with a magnet machine, and the magnet visits' calls on it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MagnetMachine;

class Puzzle_TrainMovement : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_TrainMovement, engine::Behaviour)
public:
    /// One magnet machine per stop.
    std::vector<engine::Ref<MagnetMachine>> MagnetMachines;
    /// Index of the stop where the train stands.
    int CurrentStop = 0;

    /// The first use ever narrates (saved); 2 s later the machine at the stop is activated.
    void OnActivateMagnetMachine();
    /// Cancels the stop's magnet machine.
    void OnDeactivateMagnetMachine();
    /// The magnet screen's buttons, forwarded to the machine at the stop.
    void OnPressedLeft();
    void OnPressedCurrent();
    void OnPressedRight();

    static void Reflect(engine::TypeBuilder<Puzzle_TrainMovement>& t);
};

} // namespace brisal
