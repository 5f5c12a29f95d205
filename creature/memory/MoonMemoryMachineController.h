#pragma once
// The Desert's moon memory machine: like a memory machine, but it moves the camera itself. So far
// the visit's side: its sound fades in, the memory narration sets how long it runs, and at the end
// it leaves, narrates the interpretation and holds the camera on its shot for that long; the lamp,
// the colours and the cycling shots come with the moon finale.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class MoonMemoryMachineController : public engine::Behaviour {
    ENGINE_COMPONENT(MoonMemoryMachineController, engine::Behaviour)
public:
    /// The memory narration, then the interpretation narration (set in the scene).
    std::shared_ptr<AudioFileObjectClass> AudioObjectMemory;
    std::shared_ptr<AudioFileObjectClass> AudioObjectInterpretation;
    /// The machine's running sound (set in the scene).
    engine::Ref<engine::AudioSource> thisSource;
    /// The fixed shot held during the interpretation (set in the scene).
    engine::Ref<engine::GameObject> CameraStaticInterpretation;
    /// Seconds the memory runs: the memory narration's length once the machine opens.
    float UploadTimeNeeded = 8.0f;
    float currentUploadTime = 0.0f;
    /// The object's own collider, taken at the first frame.
    engine::Ref<engine::Collider> ThisCollider;
    bool completeOnce = false;
    bool machineActive = false;
    bool isOpen = false;
    /// Rovuza's spot at the machine.
    engine::Ref<engine::GameObject> RovuzaEnterObject;

    /// Its collider off, its sound on at volume 0, the machine active; it leaves by itself at its end.
    void OnActivateMemoryMachine();

    static void Reflect(engine::TypeBuilder<MoonMemoryMachineController>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Finish();
};

} // namespace brisal
