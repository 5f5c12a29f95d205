/*
 * Moves an eggnut and a duck along their paths and links the two puzzles through the duck's dive.
 * The eggnut runs through the states falling, still and floating out, with Update stopping it at
 * the pond and at the path's end. A dive in the right stretch calls OnDuckAtSpot, which counts
 * only once the eggnut has fallen. Both pause by setting the path's speed factor to 0, so each
 * stores the scene's factor in Start to resume with.
 */
#include "puzzles/ducks/Puzzle_Duck.h"

#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Duck)
ENGINE_REGISTER_COMPONENT(Puzzle_CallDuck)

namespace {
const engine::Name kDive("Dive");

// Sounds should come from the thing that moves: the path's target if it has one, else the path's
// own object, or the puzzle when there is no path.
engine::Vector3 MovedPosition(const engine::PathAnimator* path, const engine::Component& self) {
    if (!path)
        return self.transform()->position();
    const engine::Transform* moved = path->target ? path->target.Get() : path->transform();
    return moved->position();
}
} // namespace

void Puzzle_Duck::Reflect(engine::TypeBuilder<Puzzle_Duck>& t) {
    ENGINE_FIELD(Eggnut_Path);
    ENGINE_FIELD(TriggerDuck);
    ENGINE_FIELD(MediumSplashAudio);
    ENGINE_FIELD(OutOfWaterAudio);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnDuckAtSpot);
    ENGINE_HANDLER(EggnutReward);
}

engine::Vector3 Puzzle_Duck::EggnutPosition() const {
    return MovedPosition(Eggnut_Path.Get(), *this);
}

void Puzzle_Duck::Start() {
    if (!Eggnut_Path)
        LogError("field 'Eggnut_Path' is not set; the eggnut does not move");
    else
        bias = Eggnut_Path->speedFactor;
    if (PuzzleSteps::Load(*this)) {
        LogInfo("loaded complete: the eggnut comes out again");
        if (TriggerDuck)
            engine::Destroy(TriggerDuck.Get());
        // The replay comes before this object is destroyed, as it still uses the object's fields.
        EggnutReward();
        engine::Destroy(gameObject());
    }
}

void Puzzle_Duck::OnActivateAbility() {
    if (!Eggnut_Path)
        return;
    Eggnut_Path->Play();
    EggnutState = 1;
}

void Puzzle_Duck::Update() {
    if (!Eggnut_Path)
        return;
    const float position = Eggnut_Path->normalizedPosition();
    if (EggnutState == 1 && position > kInThePond) {
        // A frame can overshoot the mark, say from 0.22 to 0.26, so the eggnut is put back to 0.24
        // exactly. Leaving state 1 makes the splash play once.
        Eggnut_Path->SetNormalizedPosition(kInThePond);
        Eggnut_Path->speedFactor = 0;
        EggnutState = 0;
        EggnutFallen = true;
        LogInfo("the eggnut lies in the pond");
        PuzzleSteps::PlayAt(MediumSplashAudio, EggnutPosition(), kSplashVolume);
    } else if (EggnutState == 2 && position >= 1.0f) {
        Eggnut_Path->SetNormalizedPosition(1.0f);
        Eggnut_Path->speedFactor = 0;
        EggnutState = 0;
    }
}

void Puzzle_Duck::OnDuckAtSpot() {
    // A dive before the eggnut is in the pond has no effect and is not remembered.
    if (EggnutFallen)
        Invoke("EggnutReward", kRewardDelay);
}

void Puzzle_Duck::EggnutReward() {
    isComplete = true;
    // Saved as the float begins, so leaving the game before the eggnut arrives still loads as
    // complete.
    PuzzleSteps::Save(*this, true);
    LogInfo("the duck brings the eggnut out");
    if (Eggnut_Path) {
        // Update left the factor at 0 in the pond; Play alone would not move the eggnut.
        Eggnut_Path->speedFactor = bias;
        Eggnut_Path->Play();
    }
    EggnutState = 2;
    PuzzleSteps::PlayAt(OutOfWaterAudio, EggnutPosition(), kOutOfWaterVolume);
}

void Puzzle_CallDuck::Reflect(engine::TypeBuilder<Puzzle_CallDuck>& t) {
    ENGINE_FIELD(Puzzle_DuckScript);
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(Duck_Path);
    ENGINE_FIELD(SmallSplashAudio);
    ENGINE_FIELD(DuckAudio);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(ReturnToSwim);
}

engine::Vector3 Puzzle_CallDuck::DuckPosition() const {
    return MovedPosition(Duck_Path.Get(), *this);
}

void Puzzle_CallDuck::Start() {
    if (!Duck_Path)
        LogError("field 'Duck_Path' is not set; the duck does not swim");
    else
        bias = Duck_Path->speedFactor;
}

void Puzzle_CallDuck::OnActivateAbility() {
    PuzzleSteps::Trigger(MyAnimator.Get(), kDive);
    PuzzleSteps::PlayAt(SmallSplashAudio, DuckPosition());
    if (Duck_Path) {
        const float position = Duck_Path->normalizedPosition();
        LogInfo("the duck dives at {:.2f}", position);
        // Both ends are excluded: a dive at 0.70 counts, one at exactly 0.63 does not. The eggnut
        // then rises after 1 s, while the duck still rests for another second.
        if (position > kSpotFrom && position < kSpotTo && Puzzle_DuckScript)
            Puzzle_DuckScript->OnDuckAtSpot();
        Duck_Path->speedFactor = 0;
    }
    Invoke("ReturnToSwim", kSwimDelay);
}

void Puzzle_CallDuck::ReturnToSwim() {
    PuzzleSteps::PlayAt(DuckAudio, DuckPosition());
    // The factor comes from Start rather than from the moment of the dive, so a second dive during
    // the pause cannot store 0 and strand the duck.
    if (Duck_Path)
        Duck_Path->speedFactor = bias;
}

} // namespace brisal
