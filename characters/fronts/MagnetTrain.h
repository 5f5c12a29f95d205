#pragma once
// The train the magnet machines stand by, as the machines and their screen reach it: the train
// is a puzzle above this folder and derives from this component type, which the stands'
// MagnetMachineBehaviour field finds.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace brisal {

class MagnetMachine;
class MagnetStop;

class MagnetTrain : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetTrain, engine::Behaviour)
public:
    /// The stop the train is called to; -1 when it runs on.
    virtual int CalledStop() const = 0;
    /// The magnet machine of each stop.
    virtual const std::vector<engine::Ref<MagnetMachine>>& StopMachines() const = 0;
    /// The magnet machine of the stop; null for a stop out of the list or without a machine.
    virtual MagnetStop* StopMachine(int stop) const = 0;
    /// The first use ever narrates; then the machine at the stop is activated.
    virtual void OnActivateMagnetMachine() = 0;
    /// Cancels the stop's magnet machine.
    virtual void OnDeactivateMagnetMachine() = 0;
    /// The magnet screen's buttons, forwarded to the machine at the stop.
    virtual void OnPressedLeft() = 0;
    virtual void OnPressedCurrent() = 0;
    virtual void OnPressedRight() = 0;
};

} // namespace brisal
