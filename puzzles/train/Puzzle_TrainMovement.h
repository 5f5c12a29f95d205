#pragma once
// The Desert's scorpion train. It runs round a looped track (its TrackAnimation animator's curves
// move its body; the animator's speed is the train's speed) past its stops, each with a magnet
// machine standing beside it. A station button calls the train to its stop, or sends it on when it
// is already called there; within 100 units of the called stop the train slows to d / 100 + 0.01
// and stops within 1 unit, where boarding opens. The board button carries Reduze to the next stop.
// While the train stands at a stop Reduze can enter the stop's machine through the train's
// activation trigger; the machine's buttons come here and go to the machine of the current stop.
// The first entry ever turns the scorpion's eyes blue and narrates; that alone is saved, under the
// key the train had when it was made.
//
// The stop lists (MagnetMachines, Stops, Blockades, DockingStations, NavMeshObstacles) are checked
// at load against Stops; the next stop wraps by the number of stops.

#include "characters/fronts/MagnetTrain.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Material;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class LoopingAudioArea;
class MagnetMachine;

class Puzzle_TrainMovement : public MagnetTrain {
    ENGINE_COMPONENT(Puzzle_TrainMovement, MagnetTrain)
public:
    /// Seconds from the entry's activation to the machine's.
    static constexpr float kActivateDelay = 2.0f;
    /// Distance from a called stop at which the train starts to slow, and at which it stops.
    static constexpr float kSlowDistance = 100.0f;
    static constexpr float kStopDistance = 1.0f;

    std::shared_ptr<AudioFileObjectClass> FirstTimeNarration;
    /// The activation trigger of the stop's machine: shown only while the train stands at a stop
    /// whose machine is not complete.
    engine::Ref<engine::GameObject> TriggerScorpionActivate;
    std::vector<engine::Ref<MagnetMachine>> MagnetMachines;
    std::vector<engine::Ref<engine::GameObject>> Stops;
    engine::Ref<engine::GameObject> TrainLocation;
    engine::Ref<engine::Animator> TrackAnimation;
    std::vector<engine::Ref<engine::Animator>> Blockades;
    std::vector<engine::Ref<engine::Animator>> DockingStations;
    std::vector<engine::Ref<engine::GameObject>> NavMeshObstacles;
    engine::Ref<engine::GameObject> ReduzeHolder;
    std::vector<engine::Ref<engine::GameObject>> CameraLocation;
    engine::Ref<engine::GameObject> FirstTimeNavMeshObstacle;
    engine::Ref<engine::GameObject> ScorpionEyes;
    std::shared_ptr<engine::Material> ScorpionBlueEyes;
    engine::Ref<LoopingAudioArea> TrainLoopAudio;
    std::shared_ptr<engine::AudioClip> TrainStop;
    float UpdateSpeed = 0.1f;

    /// The stop the train is called to; -1 when it runs on.
    int CurrentStop = -1;
    int CalledStop() const override { return CurrentStop; }
    const std::vector<engine::Ref<MagnetMachine>>& StopMachines() const override { return MagnetMachines; }
    MagnetStop* StopMachine(int stop) const override;
    float currentSpeed = 1;
    float accelerateSpeed = 0.01f;
    float maxSpeed = 1;
    bool accelerating = false;
    float currentUpdateSpeed = 0.1f;
    /// The train stands at CurrentStop.
    bool boardReady = false;
    /// Reduze rides.
    bool inCinematic = false;
    /// The first use ever has been narrated (saved).
    bool firstNarrationDone = false;

    static void Reflect(engine::TypeBuilder<Puzzle_TrainMovement>& t);

    /// Calls the train to `stop`, or sends it on when it is already called there.
    void OnSetTrainStopLocation(int stop);
    /// Reduze rides to the next stop.
    void OnSetNextTrainStopLocation();
    /// The first use ever narrates (saved); 2 s later the machine at the stop is activated.
    void OnActivateMagnetMachine() override;
    /// Cancels the stop's magnet machine.
    void OnDeactivateMagnetMachine() override;
    /// The magnet screen's buttons, forwarded to the machine at the stop.
    void OnPressedLeft() override;
    void OnPressedCurrent() override;
    void OnPressedRight() override;
    /// The delayed activation of the machine at the stop.
    void ActivateDelay();
    /// The number of stops.
    int StopCount() const { return static_cast<int>(Stops.size()); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    MagnetMachine* CurrentMachine() const;
    void OpenBoarding();
    void SetTrackSpeed(float speed);
    void Arrive();

    std::string key_;
};

/// A station button: calls the train to its stop under a 6 s shot.
class Trigger_Puzzle_TrainMovement : public engine::Behaviour {
    ENGINE_COMPONENT(Trigger_Puzzle_TrainMovement, engine::Behaviour)
public:
    static constexpr float kShotSeconds = 6.0f;

    int StationID = 0;
    engine::Ref<Puzzle_TrainMovement> MainScript;
    engine::Ref<engine::GameObject> CameraLocation;

    static void Reflect(engine::TypeBuilder<Trigger_Puzzle_TrainMovement>& t);
    void OnActivateAbility();
};

/// The board button on the train: Reduze rides to the next stop.
class Trigger_NextTrainStop : public engine::Behaviour {
    ENGINE_COMPONENT(Trigger_NextTrainStop, engine::Behaviour)
public:
    engine::Ref<Puzzle_TrainMovement> MainScript;

    static void Reflect(engine::TypeBuilder<Trigger_NextTrainStop>& t);
    void OnActivateAbility();
};

} // namespace brisal
