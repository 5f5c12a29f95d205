#pragma once
// The memory machine inside the Desert's moon: it plays a memory while the camera cycles through
// its shots, then an interpretation over a fixed shot, and opens the moon's exit volume. It gives no
// memory reward. Its completion is saved under its own key; at a later load the exit volume is
// switched on and the machine removed.
//
// State changes are logged as "[MoonMemoryMachineController] <object name> <state>": Waiting or
// AlreadyCompleted at load, Active, Open, Completed.

#include "characters/fronts/Machines.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Collider;
class GameObject;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class MoonMemoryMachineController : public MoonMemoryStand {
    ENGINE_COMPONENT(MoonMemoryMachineController, MoonMemoryStand)
public:
    // Rovuza's spot at the machine is the stand's (MoonMemoryStand).
    /// The memory narration, then the interpretation narration (set in the scene).
    std::shared_ptr<AudioFileObjectClass> AudioObjectMemory;
    std::shared_ptr<AudioFileObjectClass> AudioObjectInterpretation;
    /// The machine's running sound (set in the scene).
    engine::Ref<engine::AudioSource> thisSource;
    /// The fixed shot held during the interpretation (set in the scene).
    engine::Ref<engine::GameObject> CameraStaticInterpretation;
    /// The moon's exit volume, inactive until the machine is done (set in the scene).
    engine::Ref<engine::GameObject> CinematicTriggerExitMoon;
    /// The lamp ("Open", "Close") and the typewriter ("On", "Off").
    engine::Ref<engine::Animator> LampAnimator;
    engine::Ref<engine::Animator> TypeMachineAnimator;
    /// Seconds the memory runs: the memory narration's length once the machine opens.
    float UploadTimeNeeded = 8.0f;
    float currentUploadTime = 0.0f;
    /// The object's own collider, taken at the first frame.
    engine::Ref<engine::Collider> ThisCollider;
    /// The parts whose colour and "_EmissionColor" go from ColorOff to ColorOn and back.
    std::vector<engine::Ref<engine::Renderer>> materials;
    bool completeOnce = false;
    bool machineActive = false;
    bool isOpen = false;
    /// The memory was played to its end (saved under the machine's per-object key).
    bool isComplete = false;
    engine::Color ColorOff{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color ColorOn{1.0f, 1.0f, 1.0f, 1.0f};
    /// The gameplay camera, taken when Reduze comes near (the main camera's when unset).
    engine::Ref<brisal::CameraController> thisCameraController;
    /// The shots cycled during the memory narration.
    std::vector<engine::Ref<engine::GameObject>> CameraPositions;
    /// Ramp from 0 to 1 over the first 3 s before the colours start to change.
    float delay = 0.0f;
    /// Index of the last shot chosen (-1: none yet).
    int random = -1;

    /// Its collider off, its sound on at volume 0, the machine active; it leaves by itself at its end.
    void OnActivateMemoryMachine() override;
    /// Reduze came near: the camera to drive is taken.
    void TriggerEnter(engine::GameObject* _other);
    /// Cycles the shots: a different one every 8 to 13 s until the memory is over.
    engine::Routine CameraController();
    /// Fades the colours back to ColorOff over 5 s.
    engine::Routine EmissionOff();

    static void Reflect(engine::TypeBuilder<MoonMemoryMachineController>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void LogState(const char* state) const;
    void Open();
    void Finish();
    /// The camera to drive: the one taken near the machine, else the main camera's.
    brisal::CameraController* Camera();
    /// The next shot's index, never the last one's when there are two or more; -1 without shots.
    int NextShot();
};

} // namespace brisal
