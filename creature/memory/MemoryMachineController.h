#pragma once
// A memory machine: used where Reduze stands; it narrates a memory, then leaves by itself. So far
// the visit's side of it: the narration, the upload that lasts as long as the narration, the saved
// completion and the reward; the typing arms and the glow come with the memories.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class Light;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class MemoryMachineController : public engine::Behaviour {
    ENGINE_COMPONENT(MemoryMachineController, engine::Behaviour)
public:
    /// The memory's narration (set in the scene); its clip's length is the upload time.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// The machine's running sound and lamp (set in the scene).
    engine::Ref<engine::AudioSource> thisSource;
    engine::Ref<engine::Light> Light1;
    /// The collider by which the machine is found; off once the memory is collected.
    engine::Ref<engine::Collider> ThisCollider;
    /// Name handed to the memory reward.
    std::string CollectableMemoryMachineName;
    /// Rovuza's spot and heading at the machine.
    engine::Ref<engine::GameObject> RovuzaEnterObject;
    /// Seconds of upload so far.
    float currentUploadTime = 0.0f;
    /// The upload is running.
    bool machineActive = false;
    /// The memory has been collected (saved under the machine's per-object key).
    bool isComplete = false;

    /// Arms and light on, the narration starts; at its end the machine leaves by itself and grants
    /// the memory.
    void OnActivateMemoryMachine();
    /// The upload's end: the machine leaves, saves and grants the memory once.
    void MemoryCompleted();

    static void Reflect(engine::TypeBuilder<MemoryMachineController>& t);

protected:
    void Start() override;
    void Update() override;

private:
    float UploadTime() const;
};

} // namespace brisal
