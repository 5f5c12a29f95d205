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
/// The closing shot is asked for again six times, a second apart.
constexpr int kClosingRepeats = 6;

engine::Quaternion WithYaw(const engine::Quaternion& rotation, float yaw) {
    const engine::Vector3 euler = engine::QuaternionMath::EulerAngles(rotation);
    return engine::QuaternionMath::Euler(euler.x, yaw, euler.z);
}
} // namespace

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

void Puzzle_TransportBeetle::Start() {
    if (BeetleAnimator)
        BeetleAnimator->SetEnabled(false);
    if (BeetleNavMeshAgent)
        BeetleNavMeshAgent->SetEnabled(false);
}

void Puzzle_TransportBeetle::TriggerEnter() {
    if (started)
        return;
    started = true;
    for (engine::Collider* collider : gameObject()->GetComponents<engine::Collider>())
        collider->SetEnabled(false);
    LogInfo("breaks out of its rock");
    thisCameraController = PuzzleSteps::Camera();
    StartCoroutine(EngageMachine());
}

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

bool Puzzle_TransportBeetle::TurnStep(float step) {
    engine::Transform* body = BeetleAnimator ? BeetleAnimator->transform() : transform();
    // A turn of no length is made at once.
    t = duration > 0.0f ? std::min(1.0f, t + step / duration) : 1.0f;
    const engine::Quaternion to = WithYaw(body->localRotation(), kTurnYaw);
    body->SetLocalRotation(engine::QuaternionMath::Slerp(startingRotation, to, thisCurve.Evaluate(t)));
    if (!shake && t >= kTurnCut) {
        shake = true;
        Shot(StaticCamera2.Get(), "StaticCamera2", kNone);
    }
    return t >= 1.0f;
}

engine::Routine Puzzle_TransportBeetle::EngageMachine() {
    // 0
    if (BeetleAnimator)
        BeetleAnimator->SetEnabled(true);
    if (BeetleNavMeshAgent)
        BeetleNavMeshAgent->SetEnabled(true);
    Shot(StaticCamera0.Get(), "StaticCamera0", kLerp);
    co_await engine::WaitForSeconds(2.0f);
    // 1
    PuzzleSteps::Narrate(*this, AudioObject.get(), "AudioObject");
    engine::Transform* body = BeetleAnimator ? BeetleAnimator->transform() : transform();
    startingRotation = body->localRotation();
    if (PlayerMovementController* movement = hub::ReduzeMovement())
        if (ReduzePosition)
            movement->SetGroundDestination(ReduzePosition->transform()->position(),
                                           ReduzePosition->transform()->rotation(), false);
    hub::OnForceWalking();
    co_await engine::WaitForSeconds(13.0f);
    // 2
    Shot(StaticCamera1.Get(), "StaticCamera1", kLerp);
    co_await engine::WaitForSeconds(3.0f);
    // 3
    PuzzleSteps::Trigger(BeetleAnimator.Get(), kEngage);
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(true, 0.0f);
    co_await engine::WaitForSeconds(1.25f);
    // 4
    Sound(BreakOut);
    PuzzleSteps::Show(Rock.Get(), false);
    PuzzleSteps::Show(Particles.Get(), true);
    BigShake(1.0f);
    Shot(StaticCamera1.Get(), "StaticCamera1", kLerp);
    co_await engine::WaitForSeconds(1.25f);
    // 5
    if (BeetleRenderer && NormalMaterial)
        BeetleRenderer->SetMaterial(NormalMaterial);
    BigShake(1.0f);
    Sound(Angry);
    co_await engine::WaitForSeconds(2.7f);
    // 6
    if (thisCameraController)
        thisCameraController->OnShake(1.0f);
    t = 0;
    PuzzleSteps::Trigger(BeetleAnimator.Get(), kRotate);
    // 7
    while (!TurnStep(engine::Time::fixedDeltaTime())) {
        co_await engine::WaitForFixedUpdate();
    }
    t = 0;
    PuzzleSteps::Trigger(BeetleAnimator.Get(), kGrab);
    Sound(Grab);
    co_await engine::WaitForSeconds(1.0f);
    // 8
    Shot(StaticCamera2Sub.Get(), "StaticCamera2Sub", kLerp);
    Sound(Throw);
    PuzzleSteps::Show(Rovuza.Get(), true);
    co_await engine::WaitForSeconds(0.5f);
    // 9
    PuzzleSteps::Show(FakeReduze.Get(), true);
    PuzzleSteps::Show(hub::ReduzeBody(), false);
    RovuzaLocations* rovuza = hub::RovuzaLocation();
    PuzzleSteps::Show(rovuza ? rovuza->Rotator.Get() : nullptr, false);
    co_await engine::WaitForSeconds(3.25f);
    // 10
    Shot(StaticCamera3.Get(), "StaticCamera3", kNone);
    BigShake(5.0f);
    Sound(Angry);
    co_await engine::WaitForSeconds(2.8f);
    // 11
    PuzzleSteps::Show(FakeReduze.Get(), false);
    PuzzleSteps::Trigger(BeetleAnimator.Get(), kRampage);
    PuzzleSteps::Show(BeetleRunAudioLoop.Get(), true);
    if (BeetleNavMeshAgent && BeetlePosition)
        BeetleNavMeshAgent->SetDestination(BeetlePosition->transform()->position());
    Shot(StaticCamera4.Get(), "StaticCamera4", kFade);
    body->SetLocalRotation(WithYaw(body->localRotation(), 0.0f));
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(false, 0.0f);
    co_await engine::WaitForSeconds(5.0f);
    // 12
    Shot(StaticCamera5.Get(), "StaticCamera5", kFade);
    co_await engine::WaitForSeconds(1.0f);
    // 13 to 18
    for (int i = 0; i < kClosingRepeats; ++i) {
        Shot(StaticCamera5.Get(), "StaticCamera5", kLerp);
        co_await engine::WaitForSeconds(1.0f);
    }
    // 19
    Shot(StaticCamera5.Get(), "StaticCamera5", kLerp);
    GameManager* game = GameManager::Instance.Get();
    if (game)
        game->OnFadeToBlackPrep();
    co_await engine::WaitForSeconds(2.0f);
    // 20
    rovuza = hub::RovuzaLocation();
    PuzzleSteps::Show(rovuza ? rovuza->Rotator.Get() : nullptr, true);
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
    co_await engine::WaitForSeconds(0.1f);
    // 21
    LogInfo("carries the characters away");
    game = GameManager::Instance.Get();
    if (game)
        game->OnLoadNextLevel();
}

} // namespace brisal
