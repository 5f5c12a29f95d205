#pragma once
// The machines as the hub and the HUD open, run and close them: the machine controllers and the
// puzzles they hold live in creature/, above this folder, and derive from these component types.
// Each kind has its own type, since the hub tells the kinds apart by GetComponent; the fields are
// the ones the visits read, set in the scene as before.

#include "characters/fronts/MagnetTrain.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace brisal {

/// What every machine Rovuza opens has: where she stands while it runs.
class MachineStand : public engine::Behaviour {
    ENGINE_COMPONENT(MachineStand, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> RovuzaEnterObject;

protected:
    // Only the machines' own components are made: this type names no component in the data.
    MachineStand() = default;
};

/// The knitting machine Reduze walks into.
class KnittingStand : public MachineStand {
    ENGINE_COMPONENT(KnittingStand, MachineStand)
public:
    engine::Ref<engine::GameObject> ReduzeEnterObject;
    engine::Ref<engine::GameObject> ReduzeExitObject;
    engine::Ref<engine::GameObject> CameraPosition;

    /// The machine's arm particles play or stop.
    virtual void OnToggleParticleSystemArm(bool _value) = 0;
};

/// The blueprint machine's puzzle: four buttons and the success.
class BluePrintPuzzle : public engine::Behaviour {
    ENGINE_COMPONENT(BluePrintPuzzle, engine::Behaviour)
public:
    bool IsSuccess = false;

    virtual void OnActivateBluePrintMachine() = 0;
    virtual void OnDeactivateBluePrintMachine() = 0;
    virtual void OnPressButton1() = 0;
    virtual void OnPressButton2() = 0;
    virtual void OnPressButton3() = 0;
    virtual void OnPressButton4() = 0;
};

/// The blueprint machine Reduze walks into.
class BluePrintStand : public MachineStand {
    ENGINE_COMPONENT(BluePrintStand, MachineStand)
public:
    engine::Ref<engine::GameObject> ReduzeEnterObject;
    engine::Ref<engine::GameObject> ReduzeExitObject;
    engine::Ref<engine::GameObject> CameraPosition;
    engine::Ref<BluePrintPuzzle> BluePrintMachineBehaviour;

protected:
    BluePrintStand() = default;
};

/// A memory machine, used where Reduze stands.
class MemoryStand : public MachineStand {
    ENGINE_COMPONENT(MemoryStand, MachineStand)
public:
    virtual void OnActivateMemoryMachine() = 0;
};

/// The moon's memory machine, used where Reduze stands.
class MoonMemoryStand : public MachineStand {
    ENGINE_COMPONENT(MoonMemoryStand, MachineStand)
public:
    virtual void OnActivateMemoryMachine() = 0;
};

/// A magnet machine at a train stop: where the camera looks while it runs.
class MagnetStop : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetStop, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> CameraStaticLocation;

protected:
    MagnetStop() = default;
};

/// The stand of the magnet machines, by the train.
class MagnetStand : public MachineStand {
    ENGINE_COMPONENT(MagnetStand, MachineStand)
public:
    engine::Ref<engine::GameObject> ReduzeEnterObject;
    engine::Ref<engine::GameObject> ReduzeExitObject;
    /// The train whose called stop holds the machine.
    engine::Ref<MagnetTrain> MagnetMachineBehaviour;

protected:
    MagnetStand() = default;
};

} // namespace brisal
