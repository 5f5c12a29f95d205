/*
 * Turns an amplified noise into a whale jump spread over timed calls. OnActivateAbility echoes the
 * noise, decides whether this jump is the one that brings the bridge down, and schedules JumpUp
 * for the take-off splash and HitWater for the landing. whaleIsJumping lets one landing be pending
 * at a time, and rockForBridgeFall carries the decision made at take-off to HitWater. PuzzleSolved
 * applies the final state, both after that landing and from Start when a save is found.
 */
#include "puzzles/creatures/Puzzle_Whale.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Whale)

namespace {
const engine::Name kSwim("Swim");
const engine::Name kJump("Jump");
const engine::Name kFalling("Falling");
const engine::Name kFallingWater("FallingWater");
} // namespace

void Puzzle_Whale::Reflect(engine::TypeBuilder<Puzzle_Whale>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(AmplifierObject);
    ENGINE_FIELD(WaterSplashJumpUp);
    ENGINE_FIELD(WaterSplashJumpDown);
    ENGINE_FIELD(RocksFall);
    ENGINE_FIELD(path);
    ENGINE_FIELD(WhaleAnimator);
    ENGINE_FIELD(RockForBridge);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(Rocks);
    ENGINE_FIELD(WaterSplashParticleSystems);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(JumpUp);
    ENGINE_HANDLER(HitWater);
    ENGINE_HANDLER(StartSwimming);
    ENGINE_HANDLER(Splash);
    ENGINE_HANDLER(PuzzleSolved);
}

void Puzzle_Whale::Start() {
    if (WaterSplashParticleSystems.empty())
        LogError("field 'WaterSplashParticleSystems' is empty; the whale's jumps make no splash");
    if (!RockForBridge)
        LogError("field 'RockForBridge' is not set; no jump brings the bridge down");
    PuzzleSteps::Trigger(WhaleAnimator.Get(), kSwim);
    if (PuzzleSteps::Load(*this)) {
        isComplete = true;
        LogInfo("loaded complete: the bridge is down");
        // Set before PuzzleSolved sends the trigger: at 1000 times normal speed, a fall of 5 s
        // would be over in 5 ms, so the bridge appears already down.
        if (RockForBridge)
            RockForBridge->speed = kLoadSpeed;
        PuzzleSolved();
    }
}

engine::Vector3 Puzzle_Whale::WhalePosition() const {
    return WhaleAnimator ? WhaleAnimator->transform()->position() : transform()->position();
}

// Falls back to this object's own position, so a sound with no place set is still played.
engine::Vector3 Puzzle_Whale::At(const engine::GameObject* object) const {
    return object ? object->transform()->position() : transform()->position();
}

void Puzzle_Whale::Sound(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* at,
                         float volume, bool echo, bool always) const {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume, At(at), {.echo = echo, .alwaysPlay = always});
}

void Puzzle_Whale::OnActivateAbility() {
    // Before Reduze's first noise there is nothing to echo.
    const std::shared_ptr<engine::AudioClip> noise = hub::LastNoiseClip();
    Sound(noise, AmplifierObject.Get(), 5.0f, true);
    // Both delays count from the noise, so the landing at 3.5 s follows the take-off splash at
    // 1.15 s by 2.35 s.
    Invoke("JumpUp", kJumpUpDelay);
    if (whaleIsJumping)
        return;
    whaleIsJumping = true;
    // The distance is measured where the whale swims now, before the path is moved to
    // kBridgeJumpAt. puzzleCompleted keeps later jumps out of this branch, after a load as well.
    if (!puzzleCompleted && RockForBridge &&
        glm::distance(WhalePosition(), RockForBridge->transform()->position()) < kReach) {
        LogInfo("the whale jumps at the bridge rock");
        PuzzleSteps::Narrate(*this, AudioObject.get(), "AudioObject");
        Sound(noise, CameraStaticLocation.Get(), 3.0f, true, true);
        if (path)
            path->SetNormalizedPosition(kBridgeJumpAt);
        // Read by HitWater 3.5 s later; the rock must not fall before the whale lands.
        rockForBridgeFall = true;
        PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation",
                          E_CameraTransitions::Fade, kBridgeShot);
    }
    PuzzleSteps::Trigger(WhaleAnimator.Get(), kJump);
    Invoke("HitWater", kHitWaterDelay);
}

// Places up to kSplashes copies at random offsets of at most 1 unit along x and z, each removed
// after kSplashLife. An empty entry uses up its turn, so fewer may appear.
void Puzzle_Whale::Splashes(const engine::Vector3& scale) const {
    if (WaterSplashParticleSystems.empty())
        return;
    engine::Random& random = engine::Random::Global();
    for (int i = 0; i < kSplashes; ++i) {
        // Needs the integer Range to exclude its upper bound, since size() itself is no valid
        // index.
        const auto& splash = WaterSplashParticleSystems[static_cast<size_t>(
            random.Range(0, int(WaterSplashParticleSystems.size())))];
        if (!splash)
            continue;
        const engine::Vector3 at =
            WhalePosition() + engine::Vector3(random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f));
        engine::GameObject* copy = engine::Instantiate(*splash, at, engine::QuaternionMath::Identity());
        copy->transform()->SetLocalScale(scale);
        engine::Destroy(copy, kSplashLife);
    }
}

void Puzzle_Whale::JumpUp() {
    // Each place gets the sound twice, once with echo and once without.
    for (const engine::GameObject* at : {AmplifierObject.Get(), CameraStaticLocation.Get()}) {
        Sound(WaterSplashJumpUp, at, 0.5f, true);
        Sound(WaterSplashJumpUp, at, 0.5f, false);
    }
    Splashes({25, 25, 25});
}

void Puzzle_Whale::HitWater() {
    Splashes({50, 25, 50});
    Sound(WaterSplashJumpDown, AmplifierObject.Get(), 0.3f, false);
    Sound(WaterSplashJumpDown, CameraStaticLocation.Get(), 0.3f, false);
    // Cleared at the landing, so the next noise can start a jump.
    whaleIsJumping = false;
    for (const engine::Ref<engine::Animator>& rock : Rocks)
        if (rock && glm::distance(WhalePosition(), rock->transform()->position()) < kReach) {
            // Nothing marks a rock as fallen: one still within reach is triggered again at the
            // next landing, and each such rock schedules its own later splash.
            rock->SetTrigger(kFallingWater);
            Sound(RocksFall, AmplifierObject.Get(), 0.1f, false);
            Invoke("Splash", 4.5f);
        }
    if (rockForBridgeFall) {
        // Cleared at once, so an ordinary landing later does not save and solve again.
        rockForBridgeFall = false;
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        PuzzleSolved();
        if (CameraController* camera = PuzzleSteps::Camera())
            camera->OnShakeBig(1.0f);
        // Sent after the bridge jump alone; other landings do not trigger "Swim" from here.
        Invoke("StartSwimming", 1.0f);
    }
}

void Puzzle_Whale::Splash() {
    Sound(WaterSplashJumpDown, AmplifierObject.Get(), 0.1f, false);
}

void Puzzle_Whale::StartSwimming() {
    Sound(RocksFall, CameraStaticLocation.Get(), 0.5f, false);
    PuzzleSteps::Trigger(WhaleAnimator.Get(), kSwim);
}

// Shared by the landing and the load, so it holds just what both need; saving, shaking and
// isComplete are left to the callers.
void Puzzle_Whale::PuzzleSolved() {
    puzzleCompleted = true;
    LogInfo("the bridge rock is down");
    PuzzleSteps::Trigger(RockForBridge.Get(), kFalling);
    PuzzleSteps::Show(NavMeshObstacle.Get(), false);
}

} // namespace brisal
