/*
 * Plays a scripted scene as one coroutine. TriggerEnter guards the start, fetches the camera
 * controller and launches EngageMachine, which runs a first table of beats, turns the beetle by
 * physics steps, runs a second table and then asks GameManager for the next level. The beats call
 * the small helpers here for shots, sounds and shakes, so the pacing is set by the holds in the
 * two tables. The turn depends on startingRotation, which a beat of the first table stores, so the
 * first table must run before TurnStep is called.
 */
#include "puzzles/creatures/Puzzle_TransportBeetle.h"

#include "abilities/markers/RovuzaLocations.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/GameManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/MusicManager.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_TransportBeetle)

namespace {
const engine::Name kEngage("Engage");
const engine::Name kRotate("Rotate");
const engine::Name kGrab("GrabReduzeAndGo");
const engine::Name kRampage("RampageAway");
constexpr int kLerp = 0;
constexpr int kFade = 1;
constexpr int kNone = 2;

// Replaces the yaw alone and keeps pitch and roll: Euler angles of (10, 30, 0) with a yaw of 96
// become (10, 96, 0).
engine::Quaternion WithYaw(const engine::Quaternion& rotation, float yaw) {
    const engine::Vector3 euler = engine::QuaternionMath::EulerAngles(rotation);
    return engine::QuaternionMath::Euler(euler.x, yaw, euler.z);
}
} // namespace

// The state of a run (t, shake, started, startingRotation, thisCameraController) is left out of
// this list, and so is thisCurve.
void Puzzle_TransportBeetle::Reflect(engine::TypeBuilder<Puzzle_TransportBeetle>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(BeetleAnimator);
    ENGINE_FIELD(BeetleNavMeshAgent);
    ENGINE_FIELD(BeetleRenderer);
    ENGINE_FIELD(NormalMaterial);
    ENGINE_FIELD(Particles);
    ENGINE_FIELD(Rock);
    ENGINE_FIELD(Rovuza);
    ENGINE_FIELD(FakeReduze);
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(BeetlePosition);
    ENGINE_FIELD(StaticCamera0);
    ENGINE_FIELD(StaticCamera1);
    ENGINE_FIELD(StaticCamera2);
    ENGINE_FIELD(StaticCamera2Sub);
    ENGINE_FIELD(StaticCamera3);
    ENGINE_FIELD(StaticCamera4);
    ENGINE_FIELD(StaticCamera5);
    ENGINE_FIELD(BreakOut);
    ENGINE_FIELD(Angry);
    ENGINE_FIELD(Grab);
    ENGINE_FIELD(Throw);
    ENGINE_FIELD(BeetleRunAudioLoop);
    ENGINE_FIELD(duration);
    ENGINE_HANDLER(TriggerEnter);
}

// The animator and the agent stay off until the first beat of EngageMachine enables them, so the
// beetle neither animates nor navigates while it waits in the rock.
void Puzzle_TransportBeetle::Start() {
    if (BeetleAnimator)
        BeetleAnimator->SetEnabled(false);
    if (BeetleNavMeshAgent)
        BeetleNavMeshAgent->SetEnabled(false);
}

void Puzzle_TransportBeetle::TriggerEnter() {
    if (started)
        return;
    // Set before the coroutine starts and never cleared here, so the guard above holds even if an
    // entry is reported while the colliders are being switched off.
    started = true;
    for (engine::Collider* collider : gameObject()->GetComponents<engine::Collider>())
        collider->SetEnabled(false);
    LogInfo("breaks out of its rock");
    // Fetched before the coroutine starts, because BigShake and the shake ahead of the turn read
    // this reference; when it is null they skip the shake.
    thisCameraController = PuzzleSteps::Camera();
    StartCoroutine(EngageMachine());
}

// Maps the local int codes to the camera's transitions; a value other than kFade or kNone falls
// through to Lerp.
void Puzzle_TransportBeetle::Shot(engine::GameObject* mark, const char* field, int transition) {
    const E_CameraTransitions how = transition == kFade   ? E_CameraTransitions::Fade
                                    : transition == kNone ? E_CameraTransitions::None
                                                          : E_CameraTransitions::Lerp;
    PuzzleSteps::Shot(*this, mark, field, how, 0);
}

void Puzzle_TransportBeetle::BigShake(float seconds) const {
    if (thisCameraController)
        thisCameraController->OnShakeBig(seconds);
}

void Puzzle_TransportBeetle::Sound(const std::shared_ptr<engine::AudioClip>& clip) const {
    PuzzleSteps::Play2D(clip, kSoundVolume);
}

// Advances t by the step's share of duration and poses the body at that point of the curve. With a
// duration of 1.5 s and a step of 0.02 s, t grows by about 0.0133 a call, so the turn takes about
// 75 calls and the camera cuts after about 0.9 s. The cap at 1 makes the last call evaluate the
// curve exactly at its end.
bool Puzzle_TransportBeetle::TurnStep(float step) {
    engine::Transform* body = BeetleAnimator ? BeetleAnimator->transform() : transform();
    // A turn of no length is made at once.
    t = duration > 0.0f ? std::min(1.0f, t + step / duration) : 1.0f;
    // The target is rebuilt at each step from the body's present pitch and roll, with the yaw
    // fixed at kTurnYaw; the start of the slerp stays the stored rotation.
    const engine::Quaternion to = WithYaw(body->localRotation(), kTurnYaw);
    body->SetLocalRotation(engine::QuaternionMath::Slerp(startingRotation, to, thisCurve.Evaluate(t)));
    // Compared with >= because t moves in steps and may jump over 0.6; the shake flag then keeps
    // the cut from being requested again in the later steps.
    if (!shake && t >= kTurnCut) {
        shake = true;
        Shot(StaticCamera2.Get(), "StaticCamera2", kNone);
    }
    return t >= 1.0f;
}

// startingRotation is read from this transform and applied to the one TurnStep picks, so both must
// keep the same choice.
engine::Transform* Puzzle_TransportBeetle::Body() {
    return BeetleAnimator ? BeetleAnimator->transform() : transform();
}

void Puzzle_TransportBeetle::ShowRovuzasRotator(bool shown) {
    RovuzaAnchors* rovuza = hub::RovuzaLocation();
    PuzzleSteps::Show(rovuza ? rovuza->Rotator.Get() : nullptr, shown);
}

// The holds add up to 23.2 s in kBreakOut and 21.65 s in kCarry; with the default turn of 1.5 s
// the scene lasts a little over 46 s. A changed hold shifts everything after it, since no beat
// looks at a clock of its own.
engine::Routine Puzzle_TransportBeetle::EngageMachine() {
    // Each beat acts, then holds for its seconds (scaled); the beetle's turn between the two tables
    // takes the physics steps it needs.
    struct Beat {
        // A plain function pointer, so the lambdas can capture nothing and reach the beetle
        // through b. That lets the tables be static constexpr, shared by all instances and still
        // valid after each co_await.
        void (*act)(Puzzle_TransportBeetle& b);
        float hold;
    };
    static constexpr Beat kBreakOut[] = {
        {[](Puzzle_TransportBeetle& b) {
             if (b.BeetleAnimator)
                 b.BeetleAnimator->SetEnabled(true);
             if (b.BeetleNavMeshAgent)
                 b.BeetleNavMeshAgent->SetEnabled(true);
             b.Shot(b.StaticCamera0.Get(), "StaticCamera0", kLerp);
         },
         2.0f},
        {[](Puzzle_TransportBeetle& b) {
             PuzzleSteps::Narrate(b, b.AudioObject.get(), "AudioObject");
             // The start of the turn, taken 21.2 s of holds before the turn begins. If something
             // rotated the body in between, the first TurnStep would pull it back towards this
             // rotation.
             b.startingRotation = b.Body()->localRotation();
             if (PlayerMovementController* movement = hub::ReduzeMovement())
                 if (b.ReduzePosition)
                     movement->SetGroundDestination(b.ReduzePosition->transform()->position(),
                                                    b.ReduzePosition->transform()->rotation(), false);
             // Called whether or not a movement controller and a ReduzePosition mark were found.
             hub::OnForceWalking();
         },
         13.0f},
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera1.Get(), "StaticCamera1", kLerp); }, 3.0f},
        {[](Puzzle_TransportBeetle& b) {
             PuzzleSteps::Trigger(b.BeetleAnimator.Get(), kEngage);
             if (MusicManager* music = MusicManager::Instance.Get())
                 music->OnActionMusic(true, 0.0f);
         },
         1.25f},
        {[](Puzzle_TransportBeetle& b) {
             b.Sound(b.BreakOut);
             PuzzleSteps::Show(b.Rock.Get(), false);
             PuzzleSteps::Show(b.Particles.Get(), true);
             b.BigShake(1.0f);
             b.Shot(b.StaticCamera1.Get(), "StaticCamera1", kLerp);
         },
         1.25f},
        {[](Puzzle_TransportBeetle& b) {
             if (b.BeetleRenderer && b.NormalMaterial)
                 b.BeetleRenderer->SetMaterial(b.NormalMaterial);
             b.BigShake(1.0f);
             b.Sound(b.Angry);
         },
         2.7f},
    };
    static constexpr Beat kCarry[] = {
        {[](Puzzle_TransportBeetle& b) {
             // The turn has finished by now and the beats below do not read t.
             b.t = 0;
             PuzzleSteps::Trigger(b.BeetleAnimator.Get(), kGrab);
             b.Sound(b.Grab);
         },
         1.0f},
        {[](Puzzle_TransportBeetle& b) {
             b.Shot(b.StaticCamera2Sub.Get(), "StaticCamera2Sub", kLerp);
             b.Sound(b.Throw);
             PuzzleSteps::Show(b.Rovuza.Get(), true);
         },
         0.5f},
        {[](Puzzle_TransportBeetle& b) {
             PuzzleSteps::Show(b.FakeReduze.Get(), true);
             PuzzleSteps::Show(hub::ReduzeBody(), false);
             b.ShowRovuzasRotator(false);
         },
         3.25f},
        {[](Puzzle_TransportBeetle& b) {
             b.Shot(b.StaticCamera3.Get(), "StaticCamera3", kNone);
             b.BigShake(5.0f);
             b.Sound(b.Angry);
         },
         2.8f},
        {[](Puzzle_TransportBeetle& b) {
             PuzzleSteps::Show(b.FakeReduze.Get(), false);
             PuzzleSteps::Trigger(b.BeetleAnimator.Get(), kRampage);
             PuzzleSteps::Show(b.BeetleRunAudioLoop.Get(), true);
             if (b.BeetleNavMeshAgent && b.BeetlePosition)
                 b.BeetleNavMeshAgent->SetDestination(b.BeetlePosition->transform()->position());
             b.Shot(b.StaticCamera4.Get(), "StaticCamera4", kFade);
             engine::Transform* body = b.Body();
             // The turn left the body's local yaw at 96; setting it to 0 lines the body up with
             // its parent's heading again for the run. Pitch and roll are kept.
             body->SetLocalRotation(WithYaw(body->localRotation(), 0.0f));
             if (MusicManager* music = MusicManager::Instance.Get())
                 music->OnActionMusic(false, 0.0f);
         },
         5.0f},
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kFade); }, 1.0f},
        // The closing shot is taken again each second, then the screen fades and the region is left.
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kLerp); }, 1.0f},
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kLerp); }, 1.0f},
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kLerp); }, 1.0f},
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kLerp); }, 1.0f},
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kLerp); }, 1.0f},
        {[](Puzzle_TransportBeetle& b) { b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kLerp); }, 1.0f},
        {[](Puzzle_TransportBeetle& b) {
             b.Shot(b.StaticCamera5.Get(), "StaticCamera5", kLerp);
             if (GameManager* game = GameManager::Instance.Get())
                 game->OnFadeToBlackPrep();
         },
         2.0f},
        {[](Puzzle_TransportBeetle& b) {
             // Undoes the hiding of the rotator from the third beat of this table, before the shot
             // ends and the next level is requested.
             b.ShowRovuzasRotator(true);
             PuzzleSteps::EndShot(b, E_CameraTransitions::Lerp);
         },
         0.1f},
    };

    for (const Beat& beat : kBreakOut) {
        beat.act(*this);
        co_await engine::WaitForSeconds(beat.hold);
    }
    if (thisCameraController)
        thisCameraController->OnShake(1.0f);
    // TurnStep adds to t, so it has to start from 0.
    t = 0;
    PuzzleSteps::Trigger(BeetleAnimator.Get(), kRotate);
    // The step is made before the wait, so the step that completes the turn goes straight on to
    // kCarry, and a duration of 0 costs no physics step at all.
    while (!TurnStep(engine::Time::fixedDeltaTime()))
        co_await engine::WaitForFixedUpdate();
    for (const Beat& beat : kCarry) {
        beat.act(*this);
        co_await engine::WaitForSeconds(beat.hold);
    }
    LogInfo("carries the characters away");
    // Comes after the last hold, so the fade requested 2.1 s earlier has had that time to run.
    if (GameManager* game = GameManager::Instance.Get())
        game->OnLoadNextLevel();
}

} // namespace brisal
