#pragma once
// A memory machine of the regions: Rovuza activates it, its arms type while the memory's narration
// plays, and when the narration is over the machine lets the player go and grants one memory of the
// region, saved under the machine's own key. A collected machine glows and pulses its lamp, also
// after a reload, and is out of Rovuza's reach.
//
// Every state change is logged as "[MemoryMachineController] <object name> <state>": Idle or
// AlreadyCompleted at load, Active when the upload starts, Completed at its end.

#include "characters/fronts/Machines.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Collider;
class GameObject;
class Light;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class MemoryMachineController : public MemoryStand {
    ENGINE_COMPONENT(MemoryMachineController, MemoryStand)
public:
    // Rovuza's spot at the machine is the stand's (MemoryStand).
    /// The memory's narration (set in the scene); its clip's length is the upload time.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// The machine's running sound (set in the scene).
    engine::Ref<engine::AudioSource> thisSource;
    /// Name handed to the memory reward.
    std::string CollectableMemoryMachineName;
    /// The typing arms; each answers the triggers "Type" and "Done".
    std::vector<engine::Ref<engine::Animator>> Arms;
    /// Upper bound of the random pause between two strokes, seconds.
    float MaxTypeDelay = 1.0f;
    /// Seconds left until the next stroke.
    float currentTypeDelay = 1.0f;
    /// Seconds of upload so far.
    float currentUploadTime = 0.0f;
    /// The collider by which the machine is found; off once the memory is collected.
    engine::Ref<engine::Collider> ThisCollider;
    /// The object whose material glows ("_EmissionColor") once the memory is collected.
    engine::Ref<engine::GameObject> LightReward1;
    /// The machine's lamp.
    engine::Ref<engine::Light> Light1;
    /// The upload has finished in this visit.
    bool completeOnce = false;
    /// The upload is running.
    bool machineActive = false;
    /// The memory has been collected (saved under the machine's per-object key).
    bool isComplete = false;

    /// Arms, lamp and sound on, the narration starts; at its end the machine leaves by itself.
    void OnActivateMemoryMachine() override;
    /// Reduze came near: his location is kept; a collected machine lights its lamp again.
    void TriggerEnter(engine::GameObject* _other);
    /// Reduze went away: arms, sound and lamp off.
    void TriggerExit();
    /// Arms to "Done" and out of reach; the first time also leaves, saves and grants the memory.
    void MemoryCompleted();
    /// A second after the first frame the arms rest.
    void LateStart();
    /// The glow off: black emission, the lamp at 0.
    void EmmissionOFF(engine::Renderer* _lightReward, engine::Color _lightRewardColor, engine::Light* _light);
    /// One frame of the collected machine's pulse: the sound fades out, glow and lamp follow a 6 s
    /// ping-pong. The colour is not used.
    void EmmissionON(engine::Renderer* _lightReward, engine::Color _lightRewardColor, engine::Light* _light);

    static void Reflect(engine::TypeBuilder<MemoryMachineController>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void LogState(const char* state) const;
    void SetArmsEnabled(bool value);

    /// The renderer of `LightReward1`, taken at the first frame.
    engine::Ref<engine::Renderer> glow_;
    /// The narration's length, read when the upload starts (0 without a clip).
    float uploadLength_ = 0.0f;
};

} // namespace brisal
