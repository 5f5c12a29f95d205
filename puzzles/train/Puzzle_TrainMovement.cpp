/*
 * Runs a train on a looping track animation by changing that animation's speed, and halts it at
 * the stop that was called. OnSetTrainStopLocation picks the stop, Update speeds up in steps or
 * brakes by distance, and Arrive opens boarding and sets boardReady, which keeps the train
 * standing until the next call. The lists are parallel, with the stop's index as the shared key,
 * and a CurrentStop below 0 means that the train runs without a destination. Magnet machine input
 * is passed on to the machine at the current stop, and two small buttons call the train or ride it
 * onward.
 */
#include "puzzles/train/Puzzle_TrainMovement.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/save/UniqueID.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/LoopingAudioArea.h"
#include "creature/magnet/MagnetMachine.h"
#include "creature/magnet/MagnetMachineController.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_TrainMovement)
ENGINE_REGISTER_COMPONENT(Trigger_Puzzle_TrainMovement)
ENGINE_REGISTER_COMPONENT(Trigger_NextTrainStop)

namespace {
const engine::Name kActivateDelayName("ActivateDelay");
const engine::Name kBoarding("Boarding");
const engine::Name kNoBoarding("NoBoarding");
const engine::Name kBlockade("Blockade");
const engine::Name kNoBlockade("NoBlockade");

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    // Gives null for a negative index or one past the end, so a short list or a CurrentStop of -1
    // can be looked up without a check by the caller.
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].Get() : nullptr;
}
} // namespace

void Puzzle_TrainMovement::Reflect(engine::TypeBuilder<Puzzle_TrainMovement>& t) {
    ENGINE_FIELD(FirstTimeNarration);
    ENGINE_FIELD(TriggerScorpionActivate);
    ENGINE_FIELD(MagnetMachines);
    ENGINE_FIELD(Stops);
    ENGINE_FIELD(TrainLocation);
    ENGINE_FIELD(TrackAnimation);
    ENGINE_FIELD(Blockades);
    ENGINE_FIELD(DockingStations);
    ENGINE_FIELD(NavMeshObstacles);
    ENGINE_FIELD(ReduzeHolder);
    ENGINE_FIELD(CameraLocation);
    ENGINE_FIELD(FirstTimeNavMeshObstacle);
    ENGINE_FIELD(ScorpionEyes);
    ENGINE_FIELD(ScorpionBlueEyes);
    ENGINE_FIELD(TrainLoopAudio);
    ENGINE_FIELD(TrainStop);
    ENGINE_FIELD(UpdateSpeed);
    ENGINE_FIELD(CurrentStop);
    ENGINE_HANDLER(OnSetTrainStopLocation);
    ENGINE_HANDLER(OnSetNextTrainStopLocation);
    ENGINE_HANDLER(OnActivateMagnetMachine);
    ENGINE_HANDLER(OnDeactivateMagnetMachine);
    ENGINE_HANDLER(OnPressedLeft);
    ENGINE_HANDLER(OnPressedCurrent);
    ENGINE_HANDLER(OnPressedRight);
    ENGINE_HANDLER(ActivateDelay);
}

// The key is taken where the train was made: its moving parts never change it.
void Puzzle_TrainMovement::Awake() {
    key_ = UniqueID::GetUniqueString(this);
}

void Puzzle_TrainMovement::Start() {
    const size_t stops = Stops.size();
    if (stops == 0)
        LogError("field 'Stops' lists no stop; the train cannot be called anywhere");
    // These lists are indexed by stop number, so their lengths are compared with Stops. A
    // difference is reported and tolerated, because At gives null for the missing entries.
    const struct {
        const char* name;
        size_t size;
    } lists[] = {{"MagnetMachines", MagnetMachines.size()},
                 {"Blockades", Blockades.size()},
                 {"DockingStations", DockingStations.size()},
                 {"NavMeshObstacles", NavMeshObstacles.size()}};
    for (const auto& list : lists)
        if (list.size != stops)
            LogError("field '{}' lists {} entries for {} stops; the stops without one do without", list.name,
                     list.size, stops);
    if (!TrackAnimation)
        LogError("field 'TrackAnimation' is not set; the train cannot move");
    firstNarrationDone = Serializer::OnLoadBool(key_);
    // The eyes' colour is not saved itself; it is put back from the saved narration flag.
    if (firstNarrationDone && ScorpionEyes && ScorpionBlueEyes)
        if (auto* eyes = ScorpionEyes->GetComponent<engine::Renderer>())
            eyes->SetSharedMaterial(ScorpionBlueEyes);
    // When CurrentStop is -1 this takes the branch for an equal stop, which lowers the blockades
    // and closes boarding. A CurrentStop that names a stop keeps its value, since -1 is then
    // refused as out of range.
    OnSetTrainStopLocation(-1);
    if (CurrentStop < 0) {
        accelerating = true;
        for (const engine::Ref<engine::Animator>& station : DockingStations)
            PuzzleSteps::Trigger(station.Get(), kNoBoarding);
        for (const engine::Ref<engine::GameObject>& blocker : NavMeshObstacles)
            PuzzleSteps::Show(blocker.Get(), true);
    }
    PuzzleSteps::Show(TriggerScorpionActivate.Get(), false);
}

// Works as a toggle: calling a new stop makes it the destination, and calling the current one
// again drops it, so the train runs on. With CurrentStop at 2, a call for 2 gives -1 and a call
// for 3 gives 3.
void Puzzle_TrainMovement::OnSetTrainStopLocation(int stop) {
    // Cleared first, so that Update measures the distance again and a standing train can leave.
    boardReady = false;
    PuzzleSteps::Show(FirstTimeNavMeshObstacle.Get(), false);
    if (stop == CurrentStop) {
        CurrentStop = -1;
        for (const engine::Ref<engine::Animator>& b : Blockades)
            PuzzleSteps::Trigger(b.Get(), kNoBlockade);
        for (const engine::Ref<engine::Animator>& station : DockingStations)
            PuzzleSteps::Trigger(station.Get(), kNoBoarding);
        for (const engine::Ref<engine::GameObject>& blocker : NavMeshObstacles)
            PuzzleSteps::Show(blocker.Get(), true);
        PuzzleSteps::Show(TriggerScorpionActivate.Get(), false);
        return;
    }
    // Tested after the equality above, because -1 is a legal argument while the train has no
    // destination.
    if (stop < 0 || stop >= StopCount()) {
        LogError("no stop {} ({} stops); the train runs on", stop, StopCount());
        return;
    }
    CurrentStop = stop;
    LogInfo("called to stop {}", stop);
    // Raises the blockade at the called stop and lowers the others, including the one of an
    // earlier call.
    for (int i = 0; i < int(Blockades.size()); ++i)
        PuzzleSteps::Trigger(Blockades[size_t(i)].Get(), i == stop ? kBlockade : kNoBlockade);
}

void Puzzle_TrainMovement::OnSetNextTrainStopLocation() {
    if (StopCount() == 0)
        return;
    CharactersManager* hub = CharactersManager::Instance.Get();
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    if (hub && root && ReduzeHolder) {
        // The holder is moved to Reduze's pose before he is attached to it, so he is held where he
        // stands instead of jumping to the holder's old place.
        ReduzeHolder->transform()->SetPositionAndRotation(root->transform()->position(), root->transform()->rotation());
        hub->OnEnableCinematicEvent(ReduzeHolder.Get());
    }
    if (!CameraLocation.empty()) {
        engine::GameObject* mark =
            CameraLocation[size_t(engine::Random::Global().Range(0, int(CameraLocation.size())))].Get();
        PuzzleSteps::Shot(*this, mark, "CameraLocation", E_CameraTransitions::Lerp, 0);
    }
    // Tells Arrive that a ride has to be ended; a train called by a station button leaves it unset
    // and touches neither camera nor Reduze.
    inCinematic = true;
    LogInfo("Reduze rides on");
    // Without a destination the ride goes to stop 0. With four stops, 1 leads to 2 and 3 wraps
    // round to 0.
    OnSetTrainStopLocation(CurrentStop < 0 ? 0 : (CurrentStop + 1) % StopCount());
}

void Puzzle_TrainMovement::SetTrackSpeed(float speed) {
    if (TrackAnimation)
        TrackAnimation->speed = speed;
}

// Has three situations: no destination, where the train gathers speed; a destination not yet
// reached, where the distance decides between speeding up and braking; and a train standing with
// boardReady set, where nothing changes its speed. The stepwise acceleration at the end is shared
// by the first two.
void Puzzle_TrainMovement::Update() {
    engine::AudioSource* loop = TrainLoopAudio ? TrainLoopAudio->ThisAudioSource.Get() : nullptr;
    if (CurrentStop < 0) {
        accelerating = true;
    } else if (!boardReady) {
        const engine::GameObject* stop = At(Stops, CurrentStop);
        // If the stop or the train's location is missing, the distance counts as kSlowDistance,
        // which is not near enough to brake, so the train keeps running.
        const float d = stop && TrainLocation ? glm::distance(TrainLocation->transform()->position(),
                                                              stop->transform()->position())
                                              : kSlowDistance;
        if (d >= kSlowDistance) {
            accelerating = true;
        } else {
            accelerating = false;
            // Braking follows the distance: halfway into the slow zone the speed is 0.5 + 0.01 =
            // 0.51. The small addition keeps the train creeping, since a speed that shrank to
            // nothing with the distance might never bring it within kStopDistance.
            SetTrackSpeed(d / kSlowDistance + 0.01f);
            currentUpdateSpeed = 0;
            if (d < kStopDistance) {
                if (loop)
                    loop->Stop();
                if (TrainLocation)
                    PuzzleSteps::PlayAt(TrainStop, TrainLocation->transform()->position(), 0.5f);
                // Zeroed on arrival and not while braking: a train whose call is dropped in the
                // slow zone resumes from its earlier speed, while one that stood starts from rest.
                currentSpeed = 0;
                SetTrackSpeed(0);
                Arrive();
            }
        }
    }
    // The pitch follows the track speed, braking included, so a speed of 2 plays the loop at its
    // normal pitch.
    if (loop && TrackAnimation)
        loop->pitch = TrackAnimation->speed / 2;
    if (!accelerating)
        return;
    // Frame time is gathered until UpdateSpeed seconds have passed, so the speed rises in steps at
    // a rate that does not hang on the frame rate.
    currentUpdateSpeed += engine::Time::deltaTime();
    if (currentUpdateSpeed < UpdateSpeed)
        return;
    currentUpdateSpeed = 0;
    // Tested before the speed is raised, so from a standstill the first step starts the motion and
    // the second one starts the sound.
    if (currentSpeed > 0 && loop && loop->enabled() && !loop->isPlaying())
        loop->Play();
    // The minimum stops the last step at maxSpeed when accelerateSpeed would overshoot it. At full
    // speed the flag is cleared, but the next frame sets it again while the train is not near its
    // stop.
    if (currentSpeed < maxSpeed)
        currentSpeed = std::min(maxSpeed, currentSpeed + accelerateSpeed);
    else
        accelerating = false;
    SetTrackSpeed(currentSpeed);
}

void Puzzle_TrainMovement::Arrive() {
    LogInfo("stands at stop {}", CurrentStop);
    // Camera and rider are released before boarding opens, so Reduze can walk by the time the
    // station lets him through.
    if (inCinematic) {
        PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
        if (CharactersManager* hub = CharactersManager::Instance.Get())
            hub->OnDisableCinematicEvent(ReduzeHolder.Get());
        inCinematic = false;
    }
    OpenBoarding();
    // Ends the distance check in Update; without it the arrival, with its sound and triggers,
    // would repeat in the next frame.
    boardReady = true;
}

// Goes through the stops and not through the lists, opening the current stop and closing the
// others. The station's trigger and the walking obstacle are set as opposites: boarding shows
// where the obstacle is hidden.
void Puzzle_TrainMovement::OpenBoarding() {
    for (int i = 0; i < StopCount(); ++i) {
        const bool here = i == CurrentStop;
        if (here) {
            const MagnetMachine* machine = At(MagnetMachines, i);
            // Shown while the machine here is unsolved, and also when the stop has no machine.
            PuzzleSteps::Show(TriggerScorpionActivate.Get(), !machine || !machine->isComplete);
        }
        PuzzleSteps::Trigger(At(DockingStations, i), here ? kBoarding : kNoBoarding);
        PuzzleSteps::Show(At(NavMeshObstacles, i), !here);
    }
}

// Unlike a plain At, this reports a missing machine, so callers just return on null. A train
// without a destination counts as missing too.
MagnetMachine* Puzzle_TrainMovement::CurrentMachine() const {
    MagnetMachine* machine = At(MagnetMachines, CurrentStop);
    if (!machine)
        LogError("field 'MagnetMachines' has no machine at stop {} ({} listed)", CurrentStop, MagnetMachines.size());
    return machine;
}

void Puzzle_TrainMovement::OnActivateMagnetMachine() {
    // Runs on the first visit ever, as the flag is saved at once: the eyes change, station 0
    // closes and the narration plays. The obstacle shown here stays until the next call to
    // OnSetTrainStopLocation hides it.
    if (!firstNarrationDone) {
        firstNarrationDone = true;
        if (ScorpionEyes && ScorpionBlueEyes)
            if (auto* eyes = ScorpionEyes->GetComponent<engine::Renderer>())
                eyes->SetSharedMaterial(ScorpionBlueEyes);
        PuzzleSteps::Trigger(At(DockingStations, 0), kNoBoarding);
        PuzzleSteps::Show(FirstTimeNavMeshObstacle.Get(), true);
        Serializer::OnSave(key_, true);
        if (FirstTimeNarration)
            AudioFileObjectClass::PlayNarration(FirstTimeNarration.get(), "Puzzle_TrainMovement");
    }
    // A second activation restarts the delay instead of waking the machine twice.
    CancelInvoke(kActivateDelayName);
    Invoke(kActivateDelayName, kActivateDelay);
}

// Acts only while a magnet visit of this train runs: a visit left before the delay ran out does not
// wake the machine (nor show its screen) afterwards.
void Puzzle_TrainMovement::ActivateDelay() {
    const UIManager* ui = UIManager::Instance;
    const MagnetStand* stand = ui ? ui->CurrentMagnetMachine.Get() : nullptr;
    // The visit must belong to this train: another train's stand, or none, ends the step here.
    if (!stand || stand->MagnetMachineBehaviour.Get() != this)
        return;
    PuzzleSteps::Show(TriggerScorpionActivate.Get(), false);
    MagnetMachine* machine = CurrentMachine();
    if (!machine)
        return;
    // For a machine that has power the interface is made ready before OnActivate runs.
    if (machine->GotPower && UIManager::Instance)
        UIManager::Instance->OnInitializedMagnetMachine();
    machine->OnActivate();
}

// Leaving before the activation's delay has run cancels it: the machine is not woken after the visit.
void Puzzle_TrainMovement::OnDeactivateMagnetMachine() {
    CancelInvoke(kActivateDelayName);
    MagnetMachine* machine = CurrentMachine();
    if (!machine)
        return;
    // The trigger hidden by ActivateDelay comes back so that the machine can be tried again,
    // unless it is complete.
    PuzzleSteps::Show(TriggerScorpionActivate.Get(), !machine->isComplete);
    machine->OnPressedCancel();
}

void Puzzle_TrainMovement::OnPressedLeft() {
    if (MagnetMachine* machine = CurrentMachine())
        machine->OnPressedLeft();
}

void Puzzle_TrainMovement::OnPressedCurrent() {
    if (MagnetMachine* machine = CurrentMachine())
        machine->OnPressedCurrent();
}

void Puzzle_TrainMovement::OnPressedRight() {
    if (MagnetMachine* machine = CurrentMachine())
        machine->OnPressedRight();
}

// --- buttons -----------------------------------------------------------------------------------

void Trigger_Puzzle_TrainMovement::Reflect(engine::TypeBuilder<Trigger_Puzzle_TrainMovement>& t) {
    ENGINE_FIELD(StationID);
    ENGINE_FIELD(MainScript);
    ENGINE_FIELD(CameraLocation);
    ENGINE_HANDLER(OnActivateAbility);
}

void Trigger_Puzzle_TrainMovement::OnActivateAbility() {
    // The shot does not depend on the train, so it is asked for even when MainScript is unset.
    PuzzleSteps::Shot(*this, CameraLocation.Get(), "CameraLocation", E_CameraTransitions::Fade, kShotSeconds);
    // Pressing the button of the stop already called cancels that call, because
    // OnSetTrainStopLocation toggles.
    if (MainScript)
        MainScript->OnSetTrainStopLocation(StationID);
    else
        LogError("field 'MainScript' is not set; no train is called");
}

void Trigger_NextTrainStop::Reflect(engine::TypeBuilder<Trigger_NextTrainStop>& t) {
    ENGINE_FIELD(MainScript);
    ENGINE_HANDLER(OnActivateAbility);
}

void Trigger_NextTrainStop::OnActivateAbility() {
    if (MainScript)
        MainScript->OnSetNextTrainStopLocation();
    else
        LogError("field 'MainScript' is not set; nobody rides");
}

// Gives null quietly for an index outside the list, where CurrentMachine would log an error, so a
// caller may probe any stop.
MagnetStop* Puzzle_TrainMovement::StopMachine(int stop) const {
    return stop >= 0 && stop < static_cast<int>(MagnetMachines.size()) ? MagnetMachines[static_cast<size_t>(stop)].Get()
                                                                        : nullptr;
}

} // namespace brisal
