#pragma once
// The squirrel noise puzzle: a row of squirrels makes noise one after another, a beat every 2 s,
// with one empty place (an empty entry of Squirrels) where Reduze has to make his noise. The window
// opens 0.5 s after the beat of the squirrel before the empty place and closes at the next
// squirrel's beat; a noise in it counts when the row ends, which solves the puzzle (saved) and
// rewards the squirrels. A noise outside it makes them angry and the row starts again.
// Camouflage, the fleeing squirrels and the eggnut reward come with the puzzles.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Squirrel_Behaviour;

class Squirrel_Puzzle : public engine::Behaviour {
    ENGINE_COMPONENT(Squirrel_Puzzle, engine::Behaviour)
public:
    /// Seconds between two places of the row, and before a new row.
    static constexpr float kBeat = 2.0f;
    /// Seconds after the beat before the empty place until Reduze's window opens.
    static constexpr float kWindowDelay = 0.5f;

    /// The squirrels in the order they make noise; the empty place is an empty entry.
    std::vector<engine::Ref<Squirrel_Behaviour>> Squirrels;
    std::shared_ptr<engine::AudioClip> SquirrelNoise;
    std::shared_ptr<engine::AudioClip> SquirrelComplain;
    /// The next place of the row.
    int currentSquirrelnumber = 0;
    /// A noise at the empty place counts as in time now.
    bool ReduzeMomentForNoise = false;
    /// Reduze made the noise in time during this row.
    bool reduzeCompletedSequence = false;
    /// Solved; saved under the puzzle's per-object key.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Squirrel_Puzzle>& t);

    /// Reduze filled the empty place in time; judged at the end of the row.
    void OnSequenceCompleted();
    /// A noise out of time: the squirrels get angry and the row starts again 2 s later.
    void OnWrongSequence();
    /// One beat of the row.
    void TriggerSequence();
    /// Opens Reduze's window.
    void ReduzeTime();
    /// The end of a row: solved, or the next row.
    void CheckCompletion();

protected:
    void Start() override;

private:
    /// Back to the first place, the next row starting one beat later.
    void Restart();
};

} // namespace brisal
