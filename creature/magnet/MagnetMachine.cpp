#include "creature/magnet/MagnetMachine.h"

#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/LoopingAudioArea.h"
#include "creature/magnet/MagnetMachineBump.h"
#include "creature/magnet/MagnetMachineController.h"
#include "creature/moon/MoonPositioner_Manager.h"

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include <glm/geometric.hpp>

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachine)

namespace {
const engine::Name kAutoQuit("AutoQuit");
const engine::Name kPressed("Pressed");
const engine::Name kOnCompleteDelay("OnCompleteDelay");
const engine::Name kPress("Press");
const engine::Name kFirstTimeEver("FirstTimeEver");
constexpr float kCompleteSpin = 120.0f;
constexpr float kSpinPerSwitch = 5.0f;
constexpr float kCleanUpDelay = 4.0f;
} // namespace

void MagnetMachine::Reflect(engine::TypeBuilder<MagnetMachine>& t) {
    ENGINE_FIELD(MagnetID);
    ENGINE_FIELD(Row1);
    ENGINE_FIELD(Row2);
    ENGINE_FIELD(Magnet);
    ENGINE_FIELD(TurningLoopAudio);
    ENGINE_FIELD(Stinger);
    ENGINE_FIELD(StingerAnimation);
    ENGINE_FIELD(movementCurve);
    ENGINE_FIELD(moveTime);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(Position0);
    ENGINE_FIELD(Position1);
    ENGINE_FIELD(Arms);
    ENGINE_FIELD(bumps);
    ENGINE_FIELD(updateTime);
    ENGINE_HANDLER(OnIsPowered);
    ENGINE_HANDLER(OnActivate);
    ENGINE_HANDLER(OnPressedLeft);
    ENGINE_HANDLER(OnPressedRight);
    ENGINE_HANDLER(OnPressedCurrent);
    ENGINE_HANDLER(OnPressedCancel);
    ENGINE_HANDLER(Complete);
    ENGINE_HANDLER(OnCompleteDelay);
    ENGINE_HANDLER(AutoQuit);
    ENGINE_HANDLER(Pressed);
}

void MagnetMachine::Start() {
    if (Stinger)
        Stinger->SetActive(false);
    if (static_cast<int>(Arms.size()) != kArms)
        LogError("field 'Arms' lists {} arms, not {}; the stinger moves along those listed", Arms.size(), kArms);
    for (size_t i = 0; i < Arms.size(); ++i)
        if (!Arms[i])
            LogError("field 'Arms[{}]' is not set; pressing it flips nothing", i);
    // Completed before the switches are set up: the moon counts the magnets 1 s after its first frame.
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete)
        Complete();
    buttonPressed.assign(static_cast<size_t>(kArms), false);
    for (size_t i = 0; i < bumps.size(); ++i) {
        if (bumps[i])
            bumps[i]->OnSetup(Position0, Position1, Row1, Row2);
        else
            LogError("field 'bumps[{}]' is not set", i);
    }
    if (!isComplete)
        Scramble();
}

// Each switch draws its two sides alone, but an arm flips every switch within its reach together:
// sides drawn one by one can seldom all be set by any presses, and the machine could never be
// completed. The machine starts from the solved sides instead and presses, once each, the arms
// whose switch of the same index was drawn off its side: a start the arms can always undo, with no
// draw of its own (the draws after it stay as they were).
void MagnetMachine::Scramble() {
    std::vector<bool> press(static_cast<size_t>(ArmCount()), false);
    for (size_t arm = 0; arm < press.size() && arm < bumps.size(); ++arm)
        press[arm] = bumps[arm] && !bumps[arm]->Fixed;
    for (const engine::Ref<MagnetMachineBump>& bump : bumps)
        if (bump && !bump->Fixed)
            bump->OnHit();
    for (size_t arm = 0; arm < press.size(); ++arm)
        if (press[arm])
            FlipWithinReach(static_cast<int>(arm));
    // Presses that undid each other leave it solved: one more keeps the puzzle a puzzle.
    if (!press.empty() && !bumps.empty() && CountFixed() == static_cast<int>(bumps.size()))
        FlipWithinReach(0);
}

int MagnetMachine::ArmCount() const {
    return std::min(kArms, static_cast<int>(Arms.size()));
}

int MagnetMachine::CountFixed() const {
    int fixed = 0;
    for (const engine::Ref<MagnetMachineBump>& bump : bumps)
        if (bump && bump->Fixed)
            ++fixed;
    return fixed;
}

void MagnetMachine::OnIsPowered(bool _powered) {
    if (!_powered)
        return;
    // Said once, when the power first arrives: a ring or a part used again sends it anew.
    if (!GotPower)
        engine::Log::Info("[MagnetMachine] OnIsPowered(): machine {} has power", MagnetID);
    GotPower = true;
    rotateSpeed = kSpinPerSwitch * static_cast<float>(1 + CountFixed());
}

void MagnetMachine::OnActivate() {
    if (MagnetID == 0)
        gameObject()->BroadcastMessage(kFirstTimeEver);
    for (const engine::Ref<MagnetMachineBump>& bump : bumps)
        if (bump)
            bump->OnActivate();
    MachineActive = true;
    if (Stinger)
        Stinger->SetActive(true);
    stingerPosition = 0;
    if (Stinger && ArmCount() > 0 && Arms[0])
        Stinger->transform()->SetPosition(Arms[0]->transform()->position());
    moving = false;
    canMove = true;
    if (StingerAnimation)
        StingerAnimation->SetTrigger(kPress);
    if (GotPower)
        return;
    MachineActive = false;
    // The narration's length times the quit; without one Reduze is sent out at once rather than
    // being left in the machine.
    const bool narrated = AudioObject && AudioObject->AudioClip;
    if (narrated)
        AudioFileObjectClass::PlayNarration(AudioObject.get(), "MagnetMachine");
    else
        LogError("field 'AudioObject' has no narration clip: an unpowered machine sends Reduze out at once");
    engine::Log::Info("[MagnetMachine] OnActivate(): no power");
    CancelInvoke(kAutoQuit);
    Invoke(kAutoQuit, narrated ? AudioObject->AudioClip->length() : 0.0f);
}

void MagnetMachine::OnPressedLeft() {
    if (stingerPosition > 0 && canMove)
        MoveStinger(-1);
}

void MagnetMachine::OnPressedRight() {
    if (stingerPosition < ArmCount() - 1 && canMove)
        MoveStinger(1);
}

void MagnetMachine::MoveStinger(int step) {
    stingerPosition += step;
    const engine::GameObject* arm = Arms[static_cast<size_t>(stingerPosition)];
    if (!Stinger || !arm)
        return;
    oldStingerPosition = Stinger->transform()->position();
    newStingerPosition = arm->transform()->position();
    currentMoveTween = 0.0f;
    moving = true;
}

void MagnetMachine::OnPressedCurrent() {
    // buttonPressed is filled at the first frame: no press before it.
    if (stingerPosition < 0 || stingerPosition >= ArmCount() ||
        static_cast<size_t>(stingerPosition) >= buttonPressed.size() ||
        buttonPressed[static_cast<size_t>(stingerPosition)])
        return;
    buttonPressed[static_cast<size_t>(stingerPosition)] = true;
    pressedArm_ = stingerPosition;
    pressStart_.clear();
    pressFound_ = false;
    if (engine::GameObject* arm = Arms[static_cast<size_t>(stingerPosition)]) {
        engine::Vector3 local = arm->transform()->localPosition();
        local.x = 1.0f;
        arm->transform()->SetLocalPosition(local);
    }
    canMove = false;
    if (StingerAnimation)
        StingerAnimation->SetTrigger(kPress);
    Invoke(kPressed, kPressTime);
}

void MagnetMachine::Pressed() {
    if (pressedArm_ < 0)
        return;
    const size_t arm = static_cast<size_t>(pressedArm_);
    SettlePress();
    if (engine::GameObject* object = Arms[arm]) {
        engine::Vector3 local = object->transform()->localPosition();
        local.x = 0.0f;
        object->transform()->SetLocalPosition(local);
    }
    buttonPressed[arm] = false;
    pressedArm_ = -1;
    canMove = true;
}

void MagnetMachine::OnPressedCancel() {
    MachineActive = false;
    if (Stinger)
        Stinger->SetActive(false);
    // The player left by the cancel: the unpowered narration's exit must not follow.
    CancelInvoke(kAutoQuit);
}

void MagnetMachine::Complete() {
    rotateSpeed = kCompleteSpin;
    MachineActive = false;
    if (Stinger)
        Stinger->SetActive(false);
    if (MoonPositioner_Manager* moon = MoonPositioner_Manager::Instance) {
        if (MagnetID >= 0 && MagnetID < static_cast<int>(moon->MagnetsActive.size()))
            moon->MagnetsActive[static_cast<size_t>(MagnetID)] = true;
        else
            LogError("field 'MagnetID' is {}, outside the moon's {} magnets; no magnet is switched on",
                     MagnetID, moon->MagnetsActive.size());
    } else {
        LogError("no MoonPositioner_Manager; machine {} switches no magnet on", MagnetID);
    }
    engine::Log::Info("[MagnetMachine] Complete()");
    Invoke(kOnCompleteDelay, kCleanUpDelay);
}

void MagnetMachine::OnCompleteDelay() {
    for (const engine::Ref<MagnetMachineBump>& bump : bumps)
        if (bump)
            bump->OnCleanUp();
}

bool MagnetMachine::IsCurrent() const {
    const UIManager* ui = UIManager::Instance;
    const MagnetStand* stand = ui ? ui->CurrentMagnetMachine.Get() : nullptr;
    const MagnetTrain* train = stand ? stand->MagnetMachineBehaviour.Get() : nullptr;
    if (!train || train->CalledStop() < 0 || train->CalledStop() >= static_cast<int>(train->StopMachines().size()))
        return false;
    return train->StopMachines()[static_cast<size_t>(train->CalledStop())].Get() == this;
}

// Only while this machine is still the one in use: with none current the forced exit would read
// as an entry.
void MagnetMachine::AutoQuit() {
    if (IsCurrent())
        UIManager::Instance->OnForceExitMagnetMachine();
}

void MagnetMachine::Update() {
    const float dt = engine::Time::deltaTime();
    if (MachineActive) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1))
            OnPressedLeft();
        if (engine::Input::GetKeyDown(engine::KeyCode::Alpha2))
            OnPressedCurrent();
        if (engine::Input::GetKeyDown(engine::KeyCode::Alpha3))
            OnPressedRight();
        if (moving && Stinger) {
            currentMoveTween += dt / moveTime;
            if (currentMoveTween < 1.0f) {
                const float t = movementCurve.Evaluate(currentMoveTween);
                Stinger->transform()->SetPosition(oldStingerPosition + (newStingerPosition - oldStingerPosition) * t);
            } else {
                Stinger->transform()->SetPosition(newStingerPosition);
                moving = false;
            }
        }
        FlipNearPressedArms();
        currentUpdateTime += dt;
        if (currentUpdateTime > updateTime)
            Tick();
    }
    if (Magnet)
        Magnet->transform()->Rotate(engine::Vector3(0, 0, 1), rotateSpeed * dt);
    engine::AudioSource* source = TurningLoopAudio ? TurningLoopAudio->ThisAudioSource.Get() : nullptr;
    if (source && source->enabled()) {
        if (!source->isPlaying())
            source->Play();
        source->pitch = rotateSpeed / kCompleteSpin;
    }
}

// Every frame an arm is pressed, each switch within its reach flips, and a player sees them flicker
// for as long as the arm is out. The switches stand so that an arm reaches a switch on both of its
// sides or on neither, so presses do not hang on their order.
void MagnetMachine::FlipNearPressedArms() {
    for (int arm = 0; arm < ArmCount() && static_cast<size_t>(arm) < buttonPressed.size(); ++arm) {
        const engine::GameObject* object = Arms[static_cast<size_t>(arm)];
        if (!buttonPressed[static_cast<size_t>(arm)] || !object)
            continue;
        const engine::Vector3 reach = object->transform()->position();
        if (arm == pressedArm_ && !pressFound_) {
            pressFound_ = true;
            for (const engine::Ref<MagnetMachineBump>& bump : bumps)
                if (bump && glm::distance(bump->transform()->position(), reach) < kArmReach)
                    pressStart_.push_back({bump.Get(), bump->currentPosition});
        }
        FlipNear(reach);
    }
}

// The frames of a 0.2 s press are as many as the frame rate makes them, and an even count would
// undo the press: when the arm goes back, each switch it reached stands one flip from where the
// press found it, whatever the count.
void MagnetMachine::SettlePress() {
    for (const auto& [bump, side] : pressStart_)
        if (bump && bump->currentPosition == side)
            bump->OnHit();
    pressStart_.clear();
    pressFound_ = false;
}

void MagnetMachine::FlipNear(const engine::Vector3& armPosition) {
    for (const engine::Ref<MagnetMachineBump>& bump : bumps)
        if (bump && glm::distance(bump->transform()->position(), armPosition) < kArmReach)
            bump->OnHit();
}

// Where the arm reaches while pressed (OnPressedCurrent pushes it out to local x 1), then back.
void MagnetMachine::FlipWithinReach(int armIndex) {
    engine::GameObject* arm = Arms[static_cast<size_t>(armIndex)];
    if (!arm)
        return;
    const engine::Vector3 rest = arm->transform()->localPosition();
    engine::Vector3 pushed = rest;
    pushed.x = 1.0f;
    arm->transform()->SetLocalPosition(pushed);
    const engine::Vector3 reach = arm->transform()->position();
    arm->transform()->SetLocalPosition(rest);
    FlipNear(reach);
}

void MagnetMachine::Tick() {
    const int fixed = CountFixed();
    rotateSpeed = kSpinPerSwitch * static_cast<float>(fixed);
    currentUpdateTime = 0.0f;
    if (fixed != kSwitchesToFix)
        return;
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    Complete();
    MachineActive = false;
    if (UIManager::Instance)
        UIManager::Instance->OnToggleMagnetMachine(nullptr);
    if (MoonPositioner_Manager::Instance)
        MoonPositioner_Manager::Instance->OnUpdateMoonLocation();
}

} // namespace brisal
