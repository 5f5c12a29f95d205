/*
 * Runs a machine that plays a narration and then gives a reward. OnActivateMemoryMachine starts
 * the sound, the typing arms and the narration; Update counts the time and calls MemoryCompleted
 * once the narration's length has passed, which saves the completion and asks UIManager for the
 * reward. From then on Update pulses the glow and the lamp. Start loads the saved flag before it
 * calls MemoryCompleted, because that flag decides whether the method only sets the resting state
 * or also saves and rewards.
 */
#include "creature/memory/MemoryMachineController.h"

#include "characters/hub/Hub.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "creature/memory/NarrationLength.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Name.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MemoryMachineController)

namespace {

constexpr float kLateStartDelay = 1.0f;
constexpr float kSoundFadeRate = 0.5f;
constexpr float kPulseLength = 3.0f;
constexpr float kLampPeak = 4.0f;
const engine::Name kLateStart("LateStart");
const engine::Name kType("Type");
const engine::Name kDone("Done");
const engine::Name kEmissionColor("_EmissionColor");

} // namespace

void MemoryMachineController::Reflect(engine::TypeBuilder<MemoryMachineController>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(thisSource);
    ENGINE_FIELD(CollectableMemoryMachineName);
    ENGINE_FIELD(Arms);
    ENGINE_FIELD(MaxTypeDelay);
    ENGINE_FIELD(ThisCollider);
    ENGINE_FIELD(LightReward1);
    ENGINE_FIELD(Light1);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_HANDLER(OnActivateMemoryMachine);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(MemoryCompleted);
    ENGINE_HANDLER(LateStart);
}

void MemoryMachineController::LogState(const char* state) const {
    engine::Log::Info("[MemoryMachineController] {} {}", name(), state);
}

void MemoryMachineController::SetArmsEnabled(bool value) {
    for (engine::Animator* arm : Arms)
        if (arm)
            arm->SetEnabled(value);
}

void MemoryMachineController::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (LightReward1) {
        glow_ = LightReward1->GetComponent<engine::Renderer>();
        if (!glow_)
            LogError("LightReward1 '{}' has no renderer: the collected machine does not glow",
                     LightReward1->name());
    }
    EmmissionOFF(glow_, engine::Color::Black, Light1);
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    LogState(isComplete ? "AlreadyCompleted" : "Idle");
    // Collected before: the arms rest on "Done" and the machine is out of reach, with no reward.
    if (isComplete)
        MemoryCompleted();
    // The arms' animators stay on for this second, so a "Done" trigger set just above can take
    // effect before LateStart stops them.
    Invoke(kLateStart, kLateStartDelay);
}

void MemoryMachineController::LateStart() {
    SetArmsEnabled(false);
}

void MemoryMachineController::TriggerEnter(engine::GameObject*) {
    hub::OnSavePlayerLocation();
    // EmmissionON sets the lamp's intensity but does not enable it, so a completed machine's lamp
    // comes on here and goes off in TriggerExit.
    if (isComplete && Light1)
        Light1->SetEnabled(true);
}

void MemoryMachineController::TriggerExit() {
    SetArmsEnabled(false);
    if (thisSource)
        thisSource->SetEnabled(false);
    if (Light1)
        Light1->SetEnabled(false);
}

void MemoryMachineController::OnActivateMemoryMachine() {
    // The first stroke's pause is drawn here rather than at load: a machine that is never used then
    // takes nothing from the random sequence that the region's creatures share.
    currentTypeDelay = engine::Random::Global().Range(0.0f, MaxTypeDelay);
    SetArmsEnabled(true);
    machineActive = true;
    if (Light1)
        Light1->SetEnabled(true);
    if (engine::AudioSource* source = thisSource) {
        source->SetEnabled(true);
        // Starts silent; Update then adds 0.5 per second, so a target volume of 1 is reached after
        // two seconds.
        source->volume = 0.0f;
        if (!source->isPlaying())
            source->Play();
    }
    // Read once here: without a clip the upload has nothing to last for and ends at the next frame,
    // so the player is never held in the machine.
    uploadLength_ = NarrationLength(*this, AudioObject.get(), "AudioObject");
    LogState("Active");
    if (uploadLength_ > 0.0f)
        AudioFileObjectClass::PlayNarration(AudioObject.get(), "MemoryMachineController");
}

void MemoryMachineController::Update() {
    const float dt = engine::Time::deltaTime();
    if (machineActive) {
        if (engine::AudioSource* source = thisSource) {
            const float target = AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f;
            if (source->volume < target)
                source->volume += kSoundFadeRate * dt;
        }
        currentTypeDelay -= dt;
        if (currentTypeDelay < 0.0f) {
            // Each pause is a fresh draw up to MaxTypeDelay. The time overshot is dropped rather
            // than carried over, so at most one arm is triggered per frame.
            currentTypeDelay = engine::Random::Global().Range(0.0f, MaxTypeDelay);
            // The pick is null when Arms is empty, and a listed arm may itself be unset, hence the
            // two checks.
            if (const engine::Ref<engine::Animator>* arm = engine::Random::Global().PickOrNull(Arms);
                arm && *arm)
                (*arm)->SetTrigger(kType);
        }
        currentUploadTime += dt;
        // With a length of 0, the first frame in which time passes already completes the upload.
        // The completeOnce flag keeps a later activation from completing it a second time.
        if (currentUploadTime > uploadLength_ && !completeOnce) {
            completeOnce = true;
            MemoryCompleted();
            machineActive = false;
        }
    }
    // Tested after the upload block, so the pulse and the sound's fade-out begin in the same frame
    // that completes the machine.
    if (isComplete)
        EmmissionON(glow_, engine::Color::White, Light1);
}

void MemoryMachineController::MemoryCompleted() {
    for (engine::Animator* arm : Arms)
        if (arm)
            arm->SetTrigger(kDone);
    if (ThisCollider)
        ThisCollider->SetEnabled(false);
    // A machine loaded as completed stops here, so neither the save nor the reward is repeated.
    if (isComplete)
        return;
    // Set ahead of the UIManager calls, so a call back into MemoryCompleted from them would return
    // at the check above.
    isComplete = true;
    LogState("Completed");
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnToggleMemoryMachine(nullptr);
    hub::OnSavePlayerLocation();
    // Start loads under this same key; if the two differed, a collected machine would be usable
    // again after loading.
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnTriggerMemoryReward(CollectableMemoryMachineName);
}

void MemoryMachineController::EmmissionOFF(engine::Renderer* _lightReward, engine::Color,
                                           engine::Light* _light) {
    if (_lightReward)
        if (const auto material = _lightReward->material())
            material->SetColor(kEmissionColor, engine::Color::Black);
    if (_light)
        _light->intensity = 0.0f;
}

void MemoryMachineController::EmmissionON(engine::Renderer* _lightReward, engine::Color,
                                          engine::Light* _light) {
    // Undoes the fade-in at the same rate and stops at 0. A source that TriggerExit has disabled
    // is left alone.
    if (engine::AudioSource* source = thisSource; source && source->enabled())
        source->volume = std::max(0.0f, source->volume - kSoundFadeRate * engine::Time::deltaTime());
    // Swings from 0 up to 3 and back over six seconds, so p goes beyond 1: at time 1 the lamp's
    // intensity is 4, at time 2 it is 8.
    const float p = engine::Mathf::PingPong(engine::Time::time(), kPulseLength);
    if (_lightReward)
        if (const auto material = _lightReward->material())
            material->SetColor(kEmissionColor,
                               engine::Color::Lerp(engine::Color::Black, engine::Color::White, p));
    if (_light)
        _light->intensity = kLampPeak * p;
}

} // namespace brisal
