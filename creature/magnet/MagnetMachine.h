#pragma once
// The magnet machine at one stop of the Desert train. With power, the player slides a selector (the
// stinger) along eight arms and presses one at a time; a pressed arm flips the switches near it.
// When all 24 switches stand on their correct side the machine is complete: saved, its moon magnet
// switched on, the player sent out and the moon moved. Without power it narrates and sends the
// player out again.

#include "characters/fronts/Machines.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Material;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class LoopingAudioArea;
class MagnetMachineBump;

class MagnetMachine : public MagnetStop {
    ENGINE_COMPONENT(MagnetMachine, MagnetStop)
public:
    /// The number of arms the selector moves along.
    static constexpr int kArms = 8;
    /// Fixed switches that complete the machine.
    static constexpr int kSwitchesToFix = 24;
    /// How near (world units) a pressed arm reaches a switch.
    static constexpr float kArmReach = 2.0f;
    /// Seconds an arm stays pressed.
    static constexpr float kPressTime = 0.2f;

    /// The machine has received power (never taken back).
    bool GotPower = false;
    /// The puzzle takes input.
    bool MachineActive = false;
    /// This machine's entry in the moon's MagnetsActive (0 to 3); machine 0 also announces its
    /// activations with "FirstTimeEver".
    int MagnetID = 0;
    /// The tops of the switches show these for the correct side 0 and 1.
    std::shared_ptr<engine::Material> Row1;
    std::shared_ptr<engine::Material> Row2;
    /// The magnet that spins about its own forward axis, and its turning sound.
    engine::Ref<engine::GameObject> Magnet;
    engine::Ref<LoopingAudioArea> TurningLoopAudio;
    /// The selector (hidden while the machine is not in use) and its animator (trigger "Press").
    engine::Ref<engine::GameObject> Stinger;
    engine::Ref<engine::Animator> StingerAnimation;
    /// The arm under the selector, 0 to the last arm.
    int stingerPosition = 0;
    /// Start and end of the selector's glide.
    engine::Vector3 oldStingerPosition{0, 0, 0};
    engine::Vector3 newStingerPosition{0, 0, 0};
    /// Easing and seconds of one glide.
    engine::AnimationCurve movementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float moveTime = 10.0f;
    /// Narrated when the machine is used without power; its length times the automatic exit.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// A glide is under way; the selector may move (not while an arm is pressed).
    bool moving = false;
    bool canMove = true;
    float currentMoveTween = 0.0f;
    /// The local positions of every switch for side 0 and side 1.
    engine::Vector3 Position0{0, 0, 0};
    engine::Vector3 Position1{0, 0, 0};
    /// The eight arms, left to right.
    std::vector<engine::Ref<engine::GameObject>> Arms;
    /// The machine's switches.
    std::vector<engine::Ref<MagnetMachineBump>> bumps;
    /// One entry per arm, true while that arm is pressed.
    std::vector<bool> buttonPressed;
    /// The fixed switches are counted every `updateTime` seconds.
    float currentUpdateTime = 0.0f;
    float updateTime = 0.2f;
    /// The magnet's spin in degrees per second.
    float rotateSpeed = 0.0f;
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
    /// The end state: the magnet at full spin, the moon's magnet on, the switches off 4 s later.
    void Complete();
    /// The delayed switch-off of the switches' animators.
    void OnCompleteDelay();
    /// Delayed call after the unpowered narration: Reduze is sent out.
    void AutoQuit();
    /// Delayed end of a press.
    void Pressed();

    /// The number of switches on their correct side.
    int CountFixed() const;
    /// The arms the selector can reach: the listed ones, at most eight.
    int ArmCount() const;

    static void Reflect(engine::TypeBuilder<MagnetMachine>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void MoveStinger(int step);
    void FlipNearPressedArms();
    /// Flips the switches within reach of `armPosition`, each once.
    void FlipNear(const engine::Vector3& armPosition);
    /// Flips, once each, the switches arm `armIndex` reaches when pressed.
    void FlipWithinReach(int armIndex);
    /// The starting sides: the solved ones, with some arms pressed (see the source).
    void Scramble();
    void Tick();
    /// This machine is the one at the stop of the visit under way.
    bool IsCurrent() const;

    /// Leaves each switch the press reached one flip from its side at the press's first frame.
    void SettlePress();

    /// The arm out now (the selector cannot move while it is), put back by `Pressed`.
    int pressedArm_ = -1;
    /// The switches the press reached at its first frame, with the sides they stood on then.
    std::vector<std::pair<engine::Ref<MagnetMachineBump>, int>> pressStart_;
    bool pressFound_ = false;
};

} // namespace brisal
