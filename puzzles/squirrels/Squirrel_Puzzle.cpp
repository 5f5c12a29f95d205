/*
 * Runs a row of noises as a chain of timers: TriggerSequence plays one place and schedules the
 * next, and after the last place CheckCompletion either starts a new row or solves the puzzle.
 * Reduze's noise is reported from outside through OnSequenceCompleted or OnWrongSequence; the
 * first merely sets a flag that the end of the row reads. Fleeing clears MakingNoise, which makes
 * the next beat cancel the timers, and Restart sets the chain going again.
 */
#include "puzzles/squirrels/Squirrel_Puzzle.h"

#include "abilities/animals/Squirrel_Behaviour.h"
#include "puzzles/guards/Camouflage.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Squirrel_Puzzle)

namespace {
// The names passed to Invoke must match handlers registered in Reflect. kThrowFar is different: it
// is a trigger of the eggnut's animator.
const engine::Name kTriggerSequence("TriggerSequence");
const engine::Name kReduzeTime("ReduzeTime");
const engine::Name kCheckCompletion("CheckCompletion");
const engine::Name kCheckForCompletionCinematic("CheckForCompletionCinematic");
const engine::Name kQuirrelGetsReward("QuirrelGetsReward");
const engine::Name kThrowEggnut("ThrowEggnut");
const engine::Name kAudioDelay("AudioDelay");
const engine::Name kActivateScanSpot("ActivateScanSpot");
const engine::Name kThrowFar("ThrowFar");
} // namespace

void Squirrel_Puzzle::Reflect(engine::TypeBuilder<Squirrel_Puzzle>& t) {
    ENGINE_FIELD(FabricNeeded);
    ENGINE_FIELD(Squirrels);
    ENGINE_FIELD(missingsquirrelnumber);
    ENGINE_FIELD(squirrelThatGivesRewardNumber);
    ENGINE_FIELD(SquirrelNoise);
    ENGINE_FIELD(SquirrelComplain);
    ENGINE_FIELD(EggnutFar);
    ENGINE_FIELD(EggnutAnimation);
    ENGINE_FIELD(ScanSpot);
    ENGINE_FIELD(CinematicCamera_Succes);
    ENGINE_HANDLER(OnSequenceCompleted);
    ENGINE_HANDLER(OnWrongSequence);
    ENGINE_HANDLER(TriggerSequence);
    ENGINE_HANDLER(ReduzeTime);
    ENGINE_HANDLER(CheckCompletion);
    ENGINE_HANDLER(CheckForCompletionCinematic);
    ENGINE_HANDLER(QuirrelGetsReward);
    ENGINE_HANDLER(ThrowEggnut);
    ENGINE_HANDLER(AudioDelay);
    ENGINE_HANDLER(ActivateScanSpot);
    ENGINE_HANDLER(PuzzleSolved);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void Squirrel_Puzzle::Start() {
    const int count = static_cast<int>(Squirrels.size());
    // Place 0 is refused because the window is opened from the beat of the place before it, and
    // the first place has none.
    windowValid_ = missingsquirrelnumber >= 1 && missingsquirrelnumber < count;
    if (!windowValid_)
        LogError("field 'missingsquirrelnumber' is {}, outside 1 to {}; Reduze's window never opens",
                 missingsquirrelnumber, count - 1);
    if (squirrelThatGivesRewardNumber < 0 || squirrelThatGivesRewardNumber >= count)
        LogError("field 'squirrelThatGivesRewardNumber' is {}, outside the {} squirrels; no squirrel hands "
                 "over the eggnut",
                 squirrelThatGivesRewardNumber, count);
    isComplete = PuzzleSteps::Load(*this);
    if (isComplete) {
        LogInfo("loaded solved");
        // This merely schedules the scan spot for 1 s later, so hiding it just below does not undo
        // it. The beat scheduled below finds isComplete set and returns at once.
        PuzzleSolved();
    }
    PuzzleSteps::Show(ScanSpot.Get(), false);
    currentSquirrelnumber = 0;
    MakingNoise = true;
    Invoke(kTriggerSequence, kBeat);
    JumpedAway = false;
    ReduzeMomentForNoise = false;
}

void Squirrel_Puzzle::Each(void (Squirrel_Behaviour::*what)()) {
    for (const engine::Ref<Squirrel_Behaviour>& squirrel : Squirrels)
        if (squirrel)
            (squirrel.Get()->*what)();
}

void Squirrel_Puzzle::Restart() {
    currentSquirrelnumber = 0;
    MakingNoise = true;
    Invoke(kTriggerSequence, kBeat);
}

// With five places and place 3 empty, the beats fall at 2, 4, 6, 8 and 10 s. The beat at 6 s opens
// the window at 6.5 s, the one at 8 s is silent, and the one at 10 s closes the window, so Reduze
// has 3.5 s.
void Squirrel_Puzzle::TriggerSequence() {
    if (isComplete)
        return;
    // The squirrels have fled: the chain ends here, along with timers still pending, until
    // TriggerExit restarts it.
    if (!MakingNoise) {
        CancelInvoke();
        return;
    }
    const int count = static_cast<int>(Squirrels.size());
    if (currentSquirrelnumber < 0 || currentSquirrelnumber >= count)
        return;
    // The empty place stays silent; the window stays open through it.
    if (!IsEmptyPlace(currentSquirrelnumber)) {
        ReduzeMomentForNoise = false;
        PuzzleSteps::PlayAt(SquirrelNoise, transform()->position());
        // An unset squirrel leaves the row's rhythm intact: the sound has already played from the
        // puzzle's own position.
        if (Squirrel_Behaviour* squirrel = Squirrels[static_cast<size_t>(currentSquirrelnumber)].Get())
            squirrel->OnMakeNoise();
    }
    ++currentSquirrelnumber;
    if (currentSquirrelnumber >= count) {
        // The shot starts 1 s before the puzzle is solved, so the camera is in place when the
        // dance begins.
        Invoke(kCheckForCompletionCinematic, kShotDelay);
        Invoke(kCheckCompletion, kBeat);
        return;
    }
    Invoke(kTriggerSequence, kBeat);
    // The index has already moved on, so this asks about the coming place.
    if (IsEmptyPlace(currentSquirrelnumber))
        Invoke(kReduzeTime, kWindowDelay);
}

void Squirrel_Puzzle::ReduzeTime() {
    ReduzeMomentForNoise = true;
}

void Squirrel_Puzzle::CheckForCompletionCinematic() {
    if (reduzeCompletedSequence)
        PuzzleSteps::Shot(*this, CinematicCamera_Succes.Get(), "CinematicCamera_Succes",
                          E_CameraTransitions::Fade, kSuccessShot);
}

void Squirrel_Puzzle::CheckCompletion() {
    if (!reduzeCompletedSequence) {
        currentSquirrelnumber = 0;
        Invoke(kTriggerSequence, kBeat);
        return;
    }
    isComplete = true;
    PuzzleSteps::Save(*this, true);
    LogInfo("solved: the row is complete");
    // Counted from the last beat, the shot runs from 1 to 13 s, the puzzle is solved at 2 s, the
    // reward comes at 6 s, the throw at 8 s, the scan spot at 9 s and the throw's sound at 9.2 s,
    // so these steps fit within the shot.
    Invoke(kQuirrelGetsReward, kRewardDelay);
    Invoke(kThrowEggnut, kThrowDelay);
    Invoke(kActivateScanSpot, kScanSpotDelay);
    Each(&Squirrel_Behaviour::OnDance);
}

void Squirrel_Puzzle::QuirrelGetsReward() {
    // Checked again because Start reports a bad index but lets the puzzle run.
    if (squirrelThatGivesRewardNumber < 0 ||
        squirrelThatGivesRewardNumber >= static_cast<int>(Squirrels.size()))
        return;
    if (Squirrel_Behaviour* squirrel = Squirrels[static_cast<size_t>(squirrelThatGivesRewardNumber)].Get())
        squirrel->OnGetReward();
}

void Squirrel_Puzzle::ThrowEggnut() {
    PuzzleSteps::Trigger(EggnutAnimation.Get(), kThrowFar);
    Invoke(kAudioDelay, kThrowSoundDelay);
}

void Squirrel_Puzzle::AudioDelay() {
    PuzzleSteps::PlayAt(EggnutFar, transform()->position(), kEggnutVolume);
}

void Squirrel_Puzzle::ActivateScanSpot() {
    PuzzleSteps::Show(ScanSpot.Get(), true);
    LogInfo("the eggnut's scan spot shows");
}

void Squirrel_Puzzle::PuzzleSolved() {
    Invoke(kThrowEggnut, kLoadedDelay);
    Invoke(kActivateScanSpot, kLoadedDelay);
    Each(&Squirrel_Behaviour::OnDance);
}

void Squirrel_Puzzle::OnSequenceCompleted() {
    if (!reduzeCompletedSequence)
        LogInfo("Reduze's noise came in time");
    // Nothing visible happens yet; the row plays to its end, where both checks read this flag.
    reduzeCompletedSequence = true;
}

void Squirrel_Puzzle::OnWrongSequence() {
    if (isComplete)
        return;
    LogInfo("a noise out of time; the row starts again");
    // Drops the old row's next beat, its window and its end check before Restart; otherwise two
    // chains of beats would run side by side.
    CancelInvoke();
    Each(&Squirrel_Behaviour::OnAngry);
    PuzzleSteps::PlayAt(SquirrelComplain, transform()->position());
    Restart();
    JumpedAway = false;
}

void Squirrel_Puzzle::TriggerEnter() {
    // JumpedAway makes the flight happen once per visit, however often closeness is reported.
    if (isComplete || JumpedAway || Camouflage::Test(FabricNeeded))
        return;
    LogInfo("Reduze is not camouflaged; the squirrels jump away");
    Each(&Squirrel_Behaviour::OnJumpAway);
    JumpedAway = true;
    MakingNoise = false;
    BroadcastMessage("OnSetIsReady", false);
}

void Squirrel_Puzzle::TriggerExit() {
    if (!JumpedAway)
        return;
    Each(&Squirrel_Behaviour::OnJumpOnStone);
    // After a noise in time the markers stay unready, since no further noise is needed for the row
    // to be solved.
    if (!reduzeCompletedSequence)
        BroadcastMessage("OnSetIsReady", true);
    Restart();
    JumpedAway = false;
}

} // namespace brisal
