#pragma once
// The magnet machine at one stop of the Desert train. So far what a visit needs of it: power, the
// saved completion, activation (an unpowered machine narrates and sends Reduze out again), the
// selector's arm and the cancel; the switches and the magnet's spin come with the puzzle.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class MagnetMachine : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetMachine, engine::Behaviour)
public:
    /// The number of arms the selector moves along.
    static constexpr int kArms = 8;

    /// The machine has received power (never taken back).
    bool GotPower = false;
    /// The puzzle takes input.
    bool MachineActive = false;
    /// The camera's target while the machine is used.
    engine::Ref<engine::GameObject> CameraStaticLocation;
    /// Narrated when the machine is used without power; its length times the automatic exit.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// The arm under the selector, 0 to kArms - 1.
    int stingerPosition = 0;
    /// Saved completion (under the machine's per-object key).
    bool isComplete = false;

    /// "OnIsPowered": true gives power; false is ignored.
    void OnIsPowered(bool _powered);
    /// Entering the machine: the puzzle takes input; without power it narrates and quits by itself.
    void OnActivate();
    /// The screen's buttons, through the train.
    void OnPressedLeft();
    void OnPressedRight();
    void OnPressedCurrent();
    /// Reduze leaves the machine.
    void OnPressedCancel();
    /// Delayed call after the unpowered narration: Reduze is sent out.
    void AutoQuit();

    static void Reflect(engine::TypeBuilder<MagnetMachine>& t);

protected:
    void Start() override;
};

} // namespace brisal
