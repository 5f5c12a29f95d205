#pragma once
// The blueprint machine's catch game. Bumps run down eight lanes of a moving sheet; four front
// arms, each guarding a pair of lanes, are lowered or raised by the lane buttons. A bump is judged
// at 90 % of its run: a catch scores one, a miss costs two (never below 0) and counts towards the
// run's miss limit. Enough score wins the animal's blueprint; it flies out, the machine shuts down
// and Reduze is sent out. A machine whose animal is already known shows its blueprint out at load
// and stays off. Every state change is logged as "[BluePrintMachine] <object name> <state>".

#include "characters/fronts/Machines.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Canvas;
class Collider;
class GameObject;
class Image;
class Renderer;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class BluePrintMachineBump;

class BluePrintMachine : public BluePrintPuzzle {
    ENGINE_COMPONENT(BluePrintMachine, BluePrintPuzzle)
public:
    enum class E_BluePrintMachineStates {
        Idle = 0, StartUp = 1, Running = 2, ShutDown = 3, Completed = 4, WaitForShutDown = 5,
        ForceExit = 6, AlreadyCompleted = 7, Disabled = 8
    };
    friend std::span<const engine::EnumEntry> EnumEntriesOf(E_BluePrintMachineStates) {
        static const std::vector<engine::EnumEntry> entries = engine::ParseEnumEntries(
            "Idle = 0, StartUp = 1, Running = 2, ShutDown = 3, Completed = 4, WaitForShutDown = 5, "
            "ForceExit = 6, AlreadyCompleted = 7, Disabled = 8");
        return entries;
    }
    enum class E_BluePrintMachineDifficulty { Easy = 0, Medium = 1, Hard = 2, Insane = 3 };
    friend std::span<const engine::EnumEntry> EnumEntriesOf(E_BluePrintMachineDifficulty) {
        static const std::vector<engine::EnumEntry> entries =
            engine::ParseEnumEntries("Easy = 0, Medium = 1, Hard = 2, Insane = 3");
        return entries;
    }

    /// One row of the difficulty table, applied at the first frame.
    struct DifficultyRow {
        int sequenceNeeded;
        float minSpawnSpeed;
        float maxSpawnSpeed;
        int LightMoment1;
        int LightMoment2;
        int LightMoment3;
        float speed;
    };
    static const DifficultyRow& RowOf(E_BluePrintMachineDifficulty difficulty);

    // --- Scene ---------------------------------------------------------------------------------
    /// The machine's world canvas with the blueprint pictures; it gets the main camera.
    engine::Ref<engine::Canvas> ThisCanvas;
    /// The animal won here: a `Name` of the body-part catalogue.
    std::string RewardAnimalName;
    /// The reward has been given.
    bool RewardCollected = false;
    /// Switched off once the blueprint is won, so Rovuza no longer finds the machine.
    engine::Ref<engine::Collider> TriggerCollider;
    E_BluePrintMachineDifficulty Difficulty = E_BluePrintMachineDifficulty::Easy;
    /// The moving sheet; its own material's "_MainTex" offset scrolls.
    engine::Ref<engine::Renderer> SheetRenderer;
    /// The three reward lights: objects whose renderer's "_EmissionColor" glows.
    engine::Ref<engine::GameObject> LightReward1;
    engine::Ref<engine::GameObject> LightReward2;
    engine::Ref<engine::GameObject> LightReward3;
    /// One of these plays per catch.
    std::vector<std::shared_ptr<engine::AudioClip>> Correct;
    std::shared_ptr<engine::AudioClip> Wrong;
    std::shared_ptr<engine::AudioClip> StartUpSound;
    std::shared_ptr<engine::AudioClip> ShutDownSound;
    std::shared_ptr<engine::AudioClip> bpmArm;
    /// The idle loop, at half the effect volume while awake.
    engine::Ref<engine::AudioSource> BPMIdleLoop;
    /// The four front arms, guarding lanes 0-1, 2-3, 4-5 and 6-7.
    engine::Ref<engine::Transform> ArmFront1;
    engine::Ref<engine::Transform> ArmFront2;
    engine::Ref<engine::Transform> ArmFront3;
    engine::Ref<engine::Transform> ArmFront4;
    /// The side arms' animators and the machine's own.
    engine::Ref<engine::Animator> ArmShortLeft;
    engine::Ref<engine::Animator> ArmLongLeft;
    engine::Ref<engine::Animator> ArmShortRight;
    engine::Ref<engine::Animator> ArmLongRight;
    engine::Ref<engine::Animator> MainAnimator;
    /// A front arm's swing after a catch: degrees about y over 0..1.
    engine::AnimationCurve FromToCurve;
    engine::Ref<engine::Transform> Wheel;
    engine::Ref<engine::Transform> Gear1;
    engine::Ref<engine::Transform> Gear2;
    /// The five part blueprints on the machine's canvas.
    engine::Ref<engine::Image> BlueprintHead;
    engine::Ref<engine::Image> BlueprintLeftArm;
    engine::Ref<engine::Image> BlueprintRightArm;
    engine::Ref<engine::Image> BlueprintBody;
    engine::Ref<engine::Image> BlueprintLegs;
    /// The blueprint that flies out, the marks of its flight and its curve over 0..1.
    engine::Ref<engine::Transform> Blueprint;
    engine::Ref<engine::Transform> BlueprintFrom;
    engine::Ref<engine::Transform> BlueprintTo;
    engine::AnimationCurve BlueprintFromToCurve;
    /// The bump copied for every bump of a wave.
    engine::Ref<BluePrintMachineBump> Bump;
    /// The starts and ends of the lanes 0 to 7.
    std::vector<engine::Ref<engine::Transform>> StartLocations;
    std::vector<engine::Ref<engine::Transform>> EndLocations;
    /// Shown on leaving after a win; without it, `AudioObject` narrates (both optional).
    engine::Ref<engine::GameObject> FirstSuccessCinematic;
    std::shared_ptr<AudioFileObjectClass> AudioObject;

    // --- Fixed values ----------------------------------------------------------------------------
    static constexpr int kLanes = 8;
    float startupTime = 4.0f;
    int currentErrorNeeded = 20;
    /// How far a lowered front arm stands below its origin.
    float offsetY = 0.28f;
    /// Seconds of a front arm's swing.
    float rotationSpeed = 0.2f;
    float maxRandomArmSwitch = 0.5f;

    // --- Difficulty (from the table) -------------------------------------------------------------
    int sequenceNeeded = 30;
    float minSpawnSpeed = 2.0f;
    float maxSpawnSpeed = 3.0f;
    int LightMoment1 = 8;
    int LightMoment2 = 16;
    int LightMoment3 = 24;
    /// Seconds of a bump's run; also paces the blueprint's flight and the sheet.
    float speed = 3.0f;

    // --- State -----------------------------------------------------------------------------------
    E_BluePrintMachineStates currentState = E_BluePrintMachineStates::Idle;
    float currentTime = 0.0f;
    /// The score and the misses; the misses carry over into the next run.
    int currentSequence = 0;
    int currentErrorSequence = 0;
    float currentSpawnSpeed = 0.0f;
    int locationBump = 0;
    float tilingSpeed = 0.0f;
    engine::Vector2 offset;
    engine::Vector3 ArmFront1Origin;
    engine::Vector3 ArmFront2Origin;
    engine::Vector3 ArmFront3Origin;
    engine::Vector3 ArmFront4Origin;
    /// Each front arm's lane within its pair (0 or 1), flipped by its button.
    int Button1Value = 0;
    int Button2Value = 0;
    int Button3Value = 0;
    int Button4Value = 0;
    /// Which of its two positions each side arm holds.
    bool ArmShortLeftState = true;
    bool ArmLongLeftState = true;
    bool ArmShortRightState = true;
    bool ArmLongRightState = true;
    float currentRandomArmSwitch = 2.0f;
    float randomArmSwitch = 1.0f;
    int whichArm = 0;
    engine::Ref<engine::Transform> currentArm;
    bool armRotating = false;
    float currentween2 = 0.0f;
    /// The timer of the already-completed show.
    float currentween = 0.0f;
    /// The blueprint flight's timer and ends.
    float Blueprintcurrentween = 0.0f;
    engine::Vector3 startLocation;
    engine::Vector3 endLocation;

    static void Reflect(engine::TypeBuilder<BluePrintMachine>& t);

    /// Wakes the machine (Reduze stands in it); the start-up follows 0.2 s later.
    void OnActivateBluePrintMachine() override;
    /// The overlay's exit or the cancel button: the machine shuts down, then sends Reduze out.
    void OnDeactivateBluePrintMachine() override;
    /// While running, lane button 1 to 4 flips its front arm.
    void OnPressButton1() override;
    void OnPressButton2() override;
    void OnPressButton3() override;
    void OnPressButton4() override;
    /// A bump of `lane` has reached its judgement point.
    void ValueReceived(int lane);

    // Delayed calls by name.
    void OnActivateBluePrintMachineDelay();
    void NewBump();
    void LateStart();
    void ExitBluePrintMachine();

    // Steps of the game, public for the scene's and the tests' sake.
    void BluePrintReward();
    void BluePrintUIFeedbackReward();
    void PrepareShutDown();
    void ShutDown();
    void BluePrintUpdate();
    void PlayAnimation(int lane);
    void FirstSucces();
    void GetBlueprints();
    void OnStartMovingBluePrint(const engine::Vector3& start, const engine::Vector3& end);
    void EmmissionON(engine::GameObject* light, const engine::Color& colour);
    void EmmissionOFF(engine::GameObject* light, const engine::Color& colour);

protected:
    void Start() override;
    void Update() override;

private:
    void SetState(E_BluePrintMachineStates state);
    void Flip(int& value);
    void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume) const;
    void TriggerSideArms(engine::Name trigger) const;
    void SetAnimators(bool enabled, bool alwaysAnimate) const;
    void ApplyDifficulty();
    void ShowBlueprints() const;
    bool LanesComplete() const;
    void RunMachinery(float dt);
    void RunWaves();
    void RunLights();
    void ScrollSheet(float step);
    void MoveFrontArms(float dt);
    void SwingArm(float dt);

    /// A flight has been started: only then is the blueprint moved between its ends.
    bool flightStarted_ = false;
    bool lanesComplete_ = false;
    /// Each light's glow as last set (-1 unknown, 0 dark, 1 glowing), so a dark light is written once.
    std::array<int, 3> lightShown_{-1, -1, -1};
    /// Waves spawned since the region loaded, numbered in the debug trace.
    int wavesRun_ = 0;
};

} // namespace brisal
