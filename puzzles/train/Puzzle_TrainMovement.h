#pragma once
// The Desert train: its stops, each with a magnet machine, and the magnet visits' calls on it. So
// far the visit's side: the first-visit narration (saved), the machine at the stop activated 2 s
// after entry and its screen shown when it has power, the cancel, and the buttons forwarded; the
// ride between stops comes with the puzzles.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class MagnetMachine;

class Puzzle_TrainMovement : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_TrainMovement, engine::Behaviour)
public:
    /// Seconds from the entry's activation to the machine's.
    static constexpr float kActivateDelay = 2.0f;

    /// The narration of the first use ever (set in the scene).
    std::shared_ptr<AudioFileObjectClass> FirstTimeNarration;
    /// The activation trigger of the stop's machine: hidden while it is used, shown again after
    /// while that machine is not complete (set in the scene).
    engine::Ref<engine::GameObject> TriggerScorpionActivate;
    /// One magnet machine per stop.
    std::vector<engine::Ref<MagnetMachine>> MagnetMachines;
    /// Index of the stop where the train stands.
    int CurrentStop = 0;
    /// The first use ever has been narrated (saved under the train's per-object key).
    bool firstNarrationDone = false;

    /// The first use ever narrates (saved); 2 s later the machine at the stop is activated.
    void OnActivateMagnetMachine();
    /// Cancels the stop's magnet machine.
    void OnDeactivateMagnetMachine();
    /// The magnet screen's buttons, forwarded to the machine at the stop.
    void OnPressedLeft();
    void OnPressedCurrent();
    void OnPressedRight();
    /// The delayed activation of the machine at the stop.
    void ActivateDelay();

    static void Reflect(engine::TypeBuilder<Puzzle_TrainMovement>& t);

protected:
    void Start() override;

private:
    /// The machine at the current stop; none (and an error) when the stop has none.
    MagnetMachine* CurrentMachine() const;
};

} // namespace brisal
