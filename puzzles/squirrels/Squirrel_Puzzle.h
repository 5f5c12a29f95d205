#pragma once
// The squirrel noise puzzle: a row of squirrels makes noise one after another, a beat every 2 s,
// with one empty place (missingsquirrelnumber) where Reduze has to make his noise. The window
// opens 0.5 s after the beat of the squirrel before the empty place and closes at the next
// squirrel's beat (when the empty place is last, at the first beat of the next row); a noise in it
// counts when the row ends: a 12 s shot, the puzzle solved (saved), the squirrels dance and one
// hands over an eggnut, thrown far, whose scan spot then shows. A noise outside it makes them angry
// and the row starts again. An uncamouflaged Reduze coming near makes the row jump away until he
// leaves. At every load a solved row dances and throws the eggnut again.

#include "abilities/fronts/PuzzleReports.h"
#include "core/common/E_AllFabrics.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Squirrel_Behaviour;

class Squirrel_Puzzle : public SquirrelRow {
    ENGINE_COMPONENT(Squirrel_Puzzle, SquirrelRow)
public:
    /// Seconds between two places of the row, and before a new row.
    static constexpr float kBeat = 2.0f;
    /// Seconds after the beat before the empty place until Reduze's window opens.
    static constexpr float kWindowDelay = 0.5f;
    static constexpr float kSuccessShot = 12.0f;
    static constexpr float kShotDelay = 1.0f;
    static constexpr float kRewardDelay = 4.0f;
    static constexpr float kThrowDelay = 6.0f;
    static constexpr float kScanSpotDelay = 7.0f;
    static constexpr float kThrowSoundDelay = 1.2f;
    static constexpr float kLoadedDelay = 1.0f;
    static constexpr float kEggnutVolume = 2.0f;

    E_AllFabrics FabricNeeded = E_AllFabrics::Simple1;
    /// The squirrels in the order they make noise; the entry at the empty place may be empty.
    std::vector<engine::Ref<Squirrel_Behaviour>> Squirrels;
    /// The empty place's index in that order.
    int missingsquirrelnumber = 3;
    /// The squirrel that hands over the eggnut.
    int squirrelThatGivesRewardNumber = 1;
    std::shared_ptr<engine::AudioClip> SquirrelNoise;
    std::shared_ptr<engine::AudioClip> SquirrelComplain;
    std::shared_ptr<engine::AudioClip> EggnutFar;
    /// The eggnut's animator (trigger "ThrowFar").
    engine::Ref<engine::Animator> EggnutAnimation;
    engine::Ref<engine::GameObject> ScanSpot;
    engine::Ref<engine::GameObject> CinematicCamera_Succes;

    /// The next place of the row.
    int currentSquirrelnumber = 0;
    /// The row runs.
    bool MakingNoise = false;
    /// The squirrels have fled from Reduze.
    bool JumpedAway = false;
    /// A noise at the empty place counts as in time now.
    bool ReduzeMomentForNoise = false;
    bool NoiseInTime() const override { return ReduzeMomentForNoise; }
    /// Reduze made the noise in time; never cleared, so it counts for the end of its row.
    bool reduzeCompletedSequence = false;
    /// Solved; saved under the puzzle's per-object key.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Squirrel_Puzzle>& t);

    /// Reduze filled the empty place in time; judged at the end of the row.
    void OnSequenceCompleted() override;
    /// A noise out of time: the squirrels get angry and the row starts again 2 s later.
    void OnWrongSequence() override;
    /// One beat of the row.
    void TriggerSequence();
    /// Opens Reduze's window.
    void ReduzeTime();
    /// The end of a row: solved, or the next row.
    void CheckCompletion();
    /// The success shot, when Reduze came in time.
    void CheckForCompletionCinematic();
    /// The reward's steps.
    void QuirrelGetsReward();
    void ThrowEggnut();
    void AudioDelay();
    void ActivateScanSpot();
    /// A solved row at load: dance, and the eggnut thrown again.
    void PuzzleSolved();
    /// Reduze's closeness (the proximity pulse).
    void TriggerEnter();
    void TriggerExit();

protected:
    void Start() override;

private:
    /// Back to the first place, the next row starting one beat later.
    void Restart();
    void Each(void (Squirrel_Behaviour::*what)());
    bool IsEmptyPlace(int place) const { return windowValid_ && place == missingsquirrelnumber; }

    /// The empty place lies where a beat can advance onto it; else the window never opens.
    bool windowValid_ = false;
};

} // namespace brisal
