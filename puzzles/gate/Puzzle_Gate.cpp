/*
 * Turns the results of four checks into two sliding locks and one opening gate. The symbol rings
 * unlock the right lock, the water pump and the king crab together unlock the left one, and the
 * power chain passes its result on to the rings. Update advances a lock once it is unlocked, and
 * the end of a slide asks CheckEnding whether the gate may open. After a load, Delay calls the
 * same handlers as live play, and isComplete keeps an open gate from taking shots, saving or
 * opening again.
 */
#include "puzzles/gate/Puzzle_Gate.h"

#include "core/sound/AudioFileObjectClass.h"
#include "puzzles/gate/Puzzle_KingCrab.h"
#include "puzzles/gate/Puzzle_Symbols.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "puzzles/water/Puzzle_WaterPump.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Gate)

engine::SingletonRef<Puzzle_Gate> Puzzle_Gate::Instance;

namespace {
const engine::Name kIdle("Idle");
const engine::Name kFixed("Fixed");
const engine::Name kOpen("Open");
const engine::Name kStart("Start");
constexpr float kInstantSpeed = 10000.0f;
} // namespace

void Puzzle_Gate::Reflect(engine::TypeBuilder<Puzzle_Gate>& t) {
    ENGINE_FIELD(GateSaveObject);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(This_Puzzle_PowerConnect);
    ENGINE_FIELD(This_Puzzle_Symbols);
    ENGINE_FIELD(This_Puzzle_WaterPump);
    ENGINE_FIELD(This_Puzzle_KingCrab);
    ENGINE_FIELD(Gate);
    ENGINE_FIELD(GearsPower);
    ENGINE_FIELD(GearsKingCrab);
    ENGINE_FIELD(WaterBridge);
    ENGINE_FIELD(WaterRadBridge);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(LockLeft);
    ENGINE_FIELD(LockRight);
    ENGINE_FIELD(LockLeftGoto);
    ENGINE_FIELD(LockRightGoto);
    ENGINE_FIELD(GearsPowerTurningAudioLoop);
    ENGINE_FIELD(GearsKingCrabTurningAudioLoop);
    ENGINE_FIELD(WaterPumpAudioLoop);
    ENGINE_FIELD(OpenGate);
    ENGINE_FIELD(RemoveBeam);
    ENGINE_HANDLER(Delay);
    ENGINE_HANDLER(LateStart);
}

void Puzzle_Gate::Awake() {
    Instance.Claim(this);
}

void Puzzle_Gate::OnDestroy() {
    Instance.Release(this);
}

void Puzzle_Gate::Start() {
    PuzzleSteps::Show(WaterBridge.Get(), false);
    PuzzleSteps::Trigger(GearsPower.Get(), kIdle);
    PuzzleSteps::Trigger(GearsKingCrab.Get(), kIdle);
    Invoke("Delay", kDelay);
    // The start positions have to be read before a finished load moves the locks to their marks
    // further down, because Slide blends from them.
    if (LockLeft)
        LockLeftStart = LockLeft->transform()->position();
    if (LockRight)
        LockRightStart = LockRight->transform()->position();
    const char* checks[] = {"This_Puzzle_PowerConnect", "This_Puzzle_Symbols", "This_Puzzle_WaterPump",
                            "This_Puzzle_KingCrab"};
    const bool set[] = {bool(This_Puzzle_PowerConnect), bool(This_Puzzle_Symbols), bool(This_Puzzle_WaterPump),
                        bool(This_Puzzle_KingCrab)};
    for (size_t i = 0; i < 4; ++i)
        if (!set[i])
            LogError("field '{}' is not set; that check is never re-applied at load", checks[i]);
    isComplete = PuzzleSteps::Load(*this, GateSaveObject.Get());
    if (!isComplete)
        return;
    // At 1 the slides count as done. When Delay unlocks the right lock again, the next frame takes
    // its time past 1, so Slide moves nothing and CheckEnding returns on isComplete.
    currentTimeLeft = currentTimeRight = 1;
    if (LockLeft && LockLeftGoto)
        LockLeft->transform()->SetPosition(LockLeftGoto->transform()->position());
    if (LockRight && LockRightGoto)
        LockRight->transform()->SetPosition(LockRightGoto->transform()->position());
    PuzzleSteps::Show(NavMeshObstacle.Get(), false);
    PuzzleSteps::JumpToEnd(Gate.Get(), kOpen, kInstantSpeed);
    Invoke("LateStart", PuzzleSteps::kLateStartDelay);
    LogInfo("the gate stands open");
}

// Undoes the raised speed that Start gave the gate's animator for its jump to the open state.
void Puzzle_Gate::LateStart() {
    PuzzleSteps::NormalSpeed(Gate.Get());
}

// Every check has read its own key by now; the finished ones are re-applied in a fixed order.
void Puzzle_Gate::Delay() {
    // The power chain comes first, so the rings have been activated before their own result is
    // applied.
    if (This_Puzzle_PowerConnect && This_Puzzle_PowerConnect->OnCheckCompleted())
        OnPowerConnected();
    if (This_Puzzle_Symbols && This_Puzzle_Symbols->OnCheckCompleted())
        OnSymbolsSet();
    if (This_Puzzle_WaterPump && This_Puzzle_WaterPump->OnCheckCompleted())
        OnWaterPump();
    if (This_Puzzle_KingCrab && This_Puzzle_KingCrab->OnCheckCompleted())
        OnGearKingCrab();
}

void Puzzle_Gate::OnPowerConnected() {
    PuzzleSteps::Trigger(GearsPower.Get(), kFixed);
    PuzzleSteps::Show(GearsPowerTurningAudioLoop.Get(), true);
    if (This_Puzzle_Symbols)
        This_Puzzle_Symbols->OnActivateMe();
}

void Puzzle_Gate::LockShot() {
    // An open gate takes no lock shot, which also covers Delay replaying the rings after a load.
    // CheckEnding sets isComplete before its narration shot and therefore calls PuzzleSteps::Shot
    // directly.
    if (!isComplete)
        PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade,
                          kLockShotSeconds);
}

void Puzzle_Gate::OnSymbolsSet() {
    LockShot();
    checkOnceRight = true;
    unlockedRight = true;
    if (Gate)
        PuzzleSteps::PlayAt(RemoveBeam, Gate->transform()->position());
    LogInfo("the right lock slides out");
}

void Puzzle_Gate::StartCrabGears() {
    PuzzleSteps::Show(GearsKingCrabTurningAudioLoop.Get(), true);
    PuzzleSteps::Trigger(GearsKingCrab.Get(), kFixed);
}

void Puzzle_Gate::OnWaterPump() {
    // The gears need both the pump and the crab. Each handler tests the other's flag before
    // setting its own, so whichever comes second starts them: with the pump done first, the start
    // happens in OnGearKingCrab.
    if (kingCrabDone)
        StartCrabGears();
    PuzzleSteps::Show(WaterBridge.Get(), true);
    PuzzleSteps::Trigger(WaterRadBridge.Get(), kStart);
    PuzzleSteps::Show(WaterPumpAudioLoop.Get(), true);
    waterpumpDone = true;
    CheckBoth();
}

void Puzzle_Gate::OnGearKingCrab() {
    if (waterpumpDone)
        StartCrabGears();
    kingCrabDone = true;
    CheckBoth();
}

void Puzzle_Gate::CheckBoth() {
    if (isComplete || !waterpumpDone || !kingCrabDone)
        return;
    LockShot();
    checkOnceLeft = true;
    unlockedLeft = true;
    if (Gate)
        PuzzleSteps::PlayAt(RemoveBeam, Gate->transform()->position());
    LogInfo("the left lock slides out");
}

void Puzzle_Gate::Slide(engine::GameObject* lock, engine::GameObject* mark, const engine::Vector3& start,
                        bool unlocked, float& time, bool& checkOnce) {
    if (!unlocked)
        return;
    // `time` is a fraction of the slide, not seconds: a 0.05 s frame adds 0.01, and after 2.5 s
    // the lock is halfway at 0.5. It advances even when the lock or its mark is not set, so the
    // gate can still open.
    time += engine::Time::deltaTime() / kSlideSeconds;
    if (time <= 1.0f) {
        if (lock && mark)
            lock->transform()->SetPosition(glm::mix(start, mark->transform()->position(), time));
    } else if (checkOnce) {
        // Cleared so that the ending is tested once per slide, although `time` keeps growing past
        // 1 while the lock stays unlocked.
        checkOnce = false;
        CheckEnding();
    }
}

void Puzzle_Gate::Update() {
    Slide(LockLeft.Get(), LockLeftGoto.Get(), LockLeftStart, unlockedLeft, currentTimeLeft, checkOnceLeft);
    Slide(LockRight.Get(), LockRightGoto.Get(), LockRightStart, unlockedRight, currentTimeRight, checkOnceRight);
}

void Puzzle_Gate::CheckEnding() {
    // Asks whether both locks are unlocked, not whether both have arrived. If the right one starts
    // at 0 s and the left one at 3 s, the right ends at 5 s and the gate opens with the left at
    // 0.4 of its way.
    if (isComplete || !unlockedLeft || !unlockedRight)
        return;
    PuzzleSteps::Show(NavMeshObstacle.Get(), false);
    isComplete = true;
    PuzzleSteps::Save(*this, true, GateSaveObject.Get());
    PuzzleSteps::Trigger(Gate.Get(), kOpen);
    if (Gate)
        PuzzleSteps::PlayAt(OpenGate, Gate->transform()->position());
    // A lock still sliding stops where it is.
    unlockedLeft = unlockedRight = false;
    LogInfo("the gate opens");
    PuzzleSteps::Narrate(*this, AudioObject.get(), "AudioObject");
    // Without a narration clip the shot would never end by itself: it takes a lock's length then.
    const float seconds = PuzzleSteps::NarrationLength(AudioObject.get());
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade,
                      seconds > 0 ? seconds : kLockShotSeconds);
}

} // namespace brisal
