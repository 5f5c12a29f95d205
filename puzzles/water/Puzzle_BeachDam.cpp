/*
 * Runs three water puzzles that share no state; each keeps its own flags and goes through
 * PuzzleSteps for its shots, sounds and saving. The dam and the drain work alike: OnUse starts a
 * shot and a named Invoke, Update moves the water by a progress from 0 to 1, and Complete fixes
 * the end state. Start calls the same Complete for a puzzle saved as done, so Complete must not
 * rely on a use having come first. The wheel only blends between two rotations that TurnGear sets.
 */
#include "puzzles/water/Puzzle_BeachDam.h"

#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_BeachDam)
ENGINE_REGISTER_COMPONENT(Puzzle_PipeDrain)
ENGINE_REGISTER_COMPONENT(Puzzle_WaterRad)

namespace {
const engine::Name kOpening("Opening");
constexpr float kDamInstantSpeed = 1000.0f;
constexpr float kSecondShotDelay = 8.0f;
} // namespace

// --- dam ---------------------------------------------------------------------------------------

void Puzzle_BeachDam::Reflect(engine::TypeBuilder<Puzzle_BeachDam>& t) {
    // The handler names match the strings given to Invoke below, so a rename has to change both.
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(CameraStaticLocation2);
    ENGINE_FIELD(Water);
    ENGINE_FIELD(DamAnimation);
    ENGINE_FIELD(WaterFall);
    ENGINE_FIELD(OpenDam);
    ENGINE_HANDLER(OnUse);
    ENGINE_HANDLER(WaitForIt);
    ENGINE_HANDLER(WaitForIt2);
}

void Puzzle_BeachDam::Start() {
    isComplete = PuzzleSteps::Load(*this);
    if (isComplete)
        Complete();
}

// From the first use on the dam is busy: a second use would restart the shots.
void Puzzle_BeachDam::OnUse() {
    if (used_ || isComplete)
        return;
    used_ = true;
    // The start is taken once, because Update blends from this fixed point; reading the moving
    // water each frame would add the steps up.
    if (Water)
        startingLocationWater = Water->transform()->localPosition();
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade, 0);
    Invoke("WaitForIt", 1.0f);
}

// Setting isTriggered is what lets Update start sinking the water, so nothing moves during the
// first second of the shot.
void Puzzle_BeachDam::WaitForIt() {
    PuzzleSteps::Shake(*this, 1.0f);
    PuzzleSteps::Trigger(DamAnimation.Get(), kOpening);
    isTriggered = true;
    LogInfo("the dam opens");
    Invoke("WaitForIt2", kSecondShotDelay);
}

void Puzzle_BeachDam::WaitForIt2() {
    // Late after the water has settled, the dam is off and the second shot would hold for ever.
    if (isComplete)
        return;
    // This comes 9 s after the use, with timeWater near 8 / 20 = 0.4. The shot is given no length,
    // so it stays until Update ends it.
    PuzzleSteps::Shot(*this, CameraStaticLocation2.Get(), "CameraStaticLocation2", E_CameraTransitions::Fade, 0);
    PuzzleSteps::Play2D(OpenDam, 0.3f);
}

void Puzzle_BeachDam::Update() {
    if (!isTriggered || isComplete)
        return;
    PuzzleSteps::Show(WaterFall.Get(), true);
    // Twice kDuration makes 20 s for the whole way: after 10 s timeWater is 0.5. The clamp makes
    // the last step land exactly on 1.
    timeWater = std::min(1.0f, timeWater + engine::Time::deltaTime() / (2 * kDuration));
    if (Water) {
        // Only y changes. From a start at y = -5, a curve value of 0.5 gives -11, halfway to -17.
        const engine::Vector3 end(startingLocationWater.x, kWaterHeight, startingLocationWater.z);
        Water->transform()->SetLocalPosition(glm::mix(startingLocationWater, end, thisCurve.Evaluate(timeWater)));
    }
    if (timeWater < 1.0f)
        return;
    // The shot is ended and the state saved before Complete, which switches this object off.
    isComplete = true;
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
    PuzzleSteps::Save(*this, true);
    LogInfo("the water is down");
    Complete();
}

// Reached after the sinking and straight from Start, where startingLocationWater was never set; so
// x and z come from the water's present position.
void Puzzle_BeachDam::Complete() {
    PuzzleSteps::Show(WaterFall.Get(), false);
    PuzzleSteps::JumpToEnd(DamAnimation.Get(), kOpening, kDamInstantSpeed);
    if (Water) {
        engine::Vector3 p = Water->transform()->localPosition();
        p.y = kWaterHeight;
        Water->transform()->SetLocalPosition(p);
    }
    gameObject()->SetActive(false);
}

// --- pipe drain --------------------------------------------------------------------------------

void Puzzle_PipeDrain::Reflect(engine::TypeBuilder<Puzzle_PipeDrain>& t) {
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(Water);
    ENGINE_FIELD(WaterStartPosition);
    ENGINE_FIELD(WaterEndPosition);
    ENGINE_FIELD(ObstacleWater);
    ENGINE_FIELD(WaterFall);
    ENGINE_FIELD(WaterFallDust);
    ENGINE_FIELD(WaterfallAudioLoop);
    ENGINE_FIELD(WaterAudioLoop);
    ENGINE_HANDLER(OnUse);
    ENGINE_HANDLER(WaitForIt);
}

// Marks are read as local positions and written to the water's local position, so they must share
// its parent space. Without a mark the water's present position stands in, and without water the
// origin.
engine::Vector3 Puzzle_PipeDrain::Mark(bool drained) const {
    const engine::GameObject* mark = drained ? WaterEndPosition.Get() : WaterStartPosition.Get();
    if (mark)
        return mark->transform()->localPosition();
    return Water ? Water->transform()->localPosition() : engine::Vector3(0, 0, 0);
}

void Puzzle_PipeDrain::ShowFall(bool shown) {
    PuzzleSteps::Show(WaterFall.Get(), shown);
    PuzzleSteps::Show(WaterFallDust.Get(), shown);
    PuzzleSteps::Show(WaterfallAudioLoop.Get(), shown);
}

void Puzzle_PipeDrain::Start() {
    PuzzleSteps::Show(WaterAudioLoop.Get(), true);
    PuzzleSteps::Show(WaterFall.Get(), false);
    PuzzleSteps::Show(WaterFallDust.Get(), false);
    isComplete = PuzzleSteps::Load(*this);
    if (isComplete)
        Complete();
}

void Puzzle_PipeDrain::OnUse() {
    if (isTriggered)
        return;
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade, 0);
    // Progress restarts and the state flips at once, so from here isComplete names the state being
    // moved to, not the one reached. The waterfall follows it immediately: it starts with the
    // draining and stops as soon as filling begins.
    timeWater = 0;
    isComplete = !isComplete;
    ShowFall(isComplete);
    isTriggered = true;
    LogInfo("the water {}", isComplete ? "drains" : "fills up");
    Invoke("WaitForIt", 0.5f);
}

void Puzzle_PipeDrain::WaitForIt() {
    PuzzleSteps::Shake(*this, 1.0f);
}

void Puzzle_PipeDrain::Update() {
    if (!isTriggered)
        return;
    timeWater = std::min(1.0f, timeWater + engine::Time::deltaTime() / kDuration);
    // As the flag has already flipped, the blend runs from the opposite state's mark to the new
    // one: when draining, from Mark(false) to Mark(true).
    if (Water)
        Water->transform()->SetLocalPosition(glm::mix(Mark(!isComplete), Mark(isComplete), thisCurve.Evaluate(timeWater)));
    if (timeWater < 1.0f)
        return;
    Complete();
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
}

// Ends a move in either direction and also restores a drained save. Clearing isTriggered lets
// OnUse accept the next toggle.
void Puzzle_PipeDrain::Complete() {
    PuzzleSteps::Save(*this, isComplete);
    isTriggered = false;
    if (Water)
        Water->transform()->SetLocalPosition(Mark(isComplete));
    PuzzleSteps::Show(ObstacleWater.Get(), !isComplete);
    // Needed on load, where Start has hidden the fall; after a use OnUse has already set it both
    // ways.
    if (isComplete)
        ShowFall(true);
}

// --- water wheel -------------------------------------------------------------------------------

void Puzzle_WaterRad::Reflect(engine::TypeBuilder<Puzzle_WaterRad>& t) {
    ENGINE_FIELD(Rad);
    ENGINE_FIELD(Bakjes);
    ENGINE_FIELD(LookatBakjes);
    ENGINE_FIELD(WaterRadTurnAudio);
    ENGINE_HANDLER(OnUse);
    ENGINE_HANDLER(TurnGear);
}

void Puzzle_WaterRad::OnUse() {
    Invoke("TurnGear", kTurnDelay);
}

// A second use during a turn starts the next quarter from wherever the wheel has reached.
void Puzzle_WaterRad::TurnGear() {
    PuzzleSteps::PlayAt(WaterRadTurnAudio, transform()->position(), 0.3f);
    if (!Rad)
        return;
    oldRotation = Rad->transform()->rotation();
    // Multiplying on the right turns about the wheel's own x axis, whatever way the wheel is
    // facing.
    newRotation = oldRotation * engine::QuaternionMath::AngleAxis(90.0f, engine::Vector3(1, 0, 0));
    rotateSpeed = 0;
    rotating = true;
    LogInfo("the wheel turns a quarter turn");
}

void Puzzle_WaterRad::Update() {
    if (!rotating || !Rad)
        return;
    // Despite its name this is the turn's progress: 0.5 s adds 0.25, and at 1 the wheel rests on
    // newRotation.
    rotateSpeed = std::min(1.0f, rotateSpeed + engine::Time::deltaTime() / 2);
    Rad->transform()->SetRotation(engine::QuaternionMath::Lerp(oldRotation, newRotation, rotateSpeed));
    if (rotateSpeed >= 1.0f)
        rotating = false;
    // The buckets are aimed after the wheel has moved, and the frame that ends the turn still
    // reaches this, so they finish facing the point.
    if (!LookatBakjes)
        return;
    const engine::Vector3 target = LookatBakjes->transform()->position();
    for (const engine::Ref<engine::GameObject>& bucket : Bakjes)
        if (bucket) {
            const engine::Vector3 to = target - bucket->transform()->position();
            // A bucket exactly on the point has no direction to look in and keeps its rotation.
            if (glm::length(to) > 0)
                bucket->transform()->SetRotation(engine::QuaternionMath::LookRotation(to));
        }
}

} // namespace brisal
