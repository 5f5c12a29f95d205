/*
 * Plays the game's ending as one long coroutine, started by the first entry. Ending switches
 * objects, sends Reduze from mark to mark and cuts between viewpoints, while Update moves
 * FixedCameraPosition towards LerpLocation frame by frame. The two share glide, LerpLocation and
 * duration: Ending rewrites them to aim a new glide, and Update works from the new values. Since
 * FixedCameraPosition is the one viewpoint Update moves, the first and last shots both use it, and
 * the middle shot has no glide.
 */
#include "encounters/levelends/CinematicTriggerEndGame.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "core/flow/GameManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/MusicManager.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEndGame)

namespace {
// The spiders' animators play slower than authored.
constexpr float kSpiderSpeed = 0.75f;

void SetRovuza(bool shown) {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnToggleRovuza(shown);
}

void Music(bool action) {
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(action, 0.0f);
}
} // namespace

void CinematicTriggerEndGame::Reflect(engine::TypeBuilder<CinematicTriggerEndGame>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(AudioObject3);
    ENGINE_FIELD(CinematicAnimator1);
    ENGINE_FIELD(CinematicAnimator2);
    ENGINE_FIELD(Spiders);
    ENGINE_FIELD(SpiderJump);
    ENGINE_FIELD(FakeRovuza1);
    ENGINE_FIELD(FakeRovuza2);
    ENGINE_FIELD(FakeRovuza2Animator);
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(ReduzePosition2);
    ENGINE_FIELD(ReduzePosition3);
    ENGINE_FIELD(FixedCameraPosition);
    ENGINE_FIELD(FixedCameraPosition2);
    ENGINE_FIELD(FixedCameraPosition3);
    ENGINE_FIELD(LerpLocation);
    ENGINE_FIELD(LerpLocation2);
    ENGINE_FIELD(LerpLocation3);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(CinematicLookAt);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(TriggerEnter);
}

void CinematicTriggerEndGame::Start() {
    if (LerpLocation && !FixedCameraPosition)
        LogError("field 'LerpLocation' is set without 'FixedCameraPosition'; there is no viewpoint to glide, "
                 "the glides are skipped");
    if (CinematicAnimator1)
        CinematicAnimator1->SetTrigger("On");
    if (CinematicAnimator2)
        CinematicAnimator2->SetTrigger("Open");
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
}

void CinematicTriggerEndGame::Update() {
    if (isTriggered && LerpLocation && FixedCameraPosition)
        glide.Step(*FixedCameraPosition, *LerpLocation, thisCurve, engine::Time::deltaTime(), duration);
}

// Without a main camera the earlier starting pose is kept, and just the time, target and length
// change.
void CinematicTriggerEndGame::NewLerp(engine::GameObject* newCameraLerp, float lerpDuration) {
    glide.time = 0.0f;
    if (engine::Camera* main = engine::Camera::main()) {
        glide.startingPos = main->transform()->position();
        glide.startingRot = main->transform()->rotation();
    }
    LerpLocation = newCameraLerp;
    duration = lerpDuration;
}

void CinematicTriggerEndGame::TriggerEnter(engine::GameObject*) {
    if (started)
        return;
    started = true;
    LogInfo("the end of the game begins");
    thisCameraController = CinematicSteps::Camera();
    // Lets Update glide from here on; the sequence does not lower it again, so a later glide needs
    // only a new target, start and length.
    isTriggered = true;
    CinematicSteps::SwitchOff(thisCollider.Get());
    StartCoroutine(Ending());
}

// The step times follow the two clip lengths measured first. With a first clip of 20 s, Rovuza is
// taken at about 19 s, Reduze's second walk starts at 20 s, SpiderJump appears at 21.5 s, his
// third walk starts at 27 s and the last shot at 32.15 s. With a third clip of 10 s, the fade is
// asked for at 43.65 s and the next level at 46.65 s.
engine::Routine CinematicTriggerEndGame::Ending() {
    StoryTimeline timeline;
    CameraController* camera = thisCameraController.Get();
    const float first = CinematicSteps::ClipLength(AudioObject.get());
    const float third = CinematicSteps::ClipLength(AudioObject3.get());

    // 1. The first shot glides from its viewpoint over the first narration.
    CinematicSteps::LandReduze();
    CinematicSteps::FixedShot(camera, FixedCameraPosition.Get(), E_CameraTransitions::Lerp);
    Music(true);
    if (ReduzePosition)
        CinematicSteps::SendReduze(*ReduzePosition, *ReduzePosition, true);
    CinematicSteps::Narrate(*this, AudioObject.get());
    NewLerp(LerpLocation.Get(), first);
    // Must come after NewLerp, which has just stored the main camera's pose as the start; Begin
    // makes the glide start from the viewpoint instead.
    if (FixedCameraPosition)
        glide.Begin(*FixedCameraPosition);
    // The second shot cuts in one second before the first clip ends. The max keeps a clip shorter
    // than a second from giving a negative wait.
    co_await timeline.Wait(std::max(first - 1.0f, 0.0f));
    // 2.
    co_await engine::NextFrame();
    // 3. Rovuza is taken: its copy, the second shot and narration, the spiders.
    SetRovuza(false);
    // The copy is switched on with no wait after the real Rovuza is hidden, so the swap falls
    // within one frame. The real one stays hidden until step 10.
    CinematicSteps::SetActive(FakeRovuza1.Get(), true);
    CinematicSteps::FixedShot(camera, FixedCameraPosition2.Get(), E_CameraTransitions::Fade);
    CinematicSteps::Narrate(*this, AudioObject2.get());
    if (Spiders) {
        Spiders->SetActive(true);
        // The Animator must sit on the child itself; a child without one is skipped. At 0.75 an
        // animation authored for 3 s takes 4 s.
        for (engine::Transform* child : Spiders->transform()->Children())
            if (auto* animator = child->gameObject()->GetComponent<engine::Animator>())
                animator->speed = kSpiderSpeed;
    }
    co_await timeline.Wait(1.0f);
    // 4.
    if (ReduzePosition2)
        CinematicSteps::SendReduze(*ReduzePosition2, *ReduzePosition2, false);
    co_await timeline.Wait(1.5f);
    // 5.
    CinematicSteps::SetActive(SpiderJump.Get(), true);
    co_await timeline.Wait(5.5f);
    // 6.
    if (ReduzePosition3)
        CinematicSteps::SendReduze(*ReduzePosition3, ReduzePosition2 ? *ReduzePosition2 : *ReduzePosition3,
                                   false);
    co_await timeline.Wait(5.15f);
    // 7. The last shot: the viewpoint starts on the third one's pose and glides over the narration.
    CinematicSteps::SetActive(FakeRovuza2.Get(), true);
    if (FakeRovuza2Animator)
        FakeRovuza2Animator->SetBool("BigLight", true);
    // Update now glides towards LerpLocation3 over the third clip's length. If that target is not
    // set, Update's check fails and the last shot stays still.
    LerpLocation = LerpLocation3;
    duration = third;
    if (FixedCameraPosition3)
        glide.Begin(*FixedCameraPosition3);
    // Goes back to the first shot's viewpoint because that is the object Update moves. It is put
    // on FixedCameraPosition3's pose just below with no wait in between, so the cut and the move
    // belong to the same frame.
    CinematicSteps::FixedShot(camera, FixedCameraPosition.Get(), E_CameraTransitions::Fade);
    Music(false);
    CinematicSteps::Narrate(*this, AudioObject3.get());
    if (FixedCameraPosition && FixedCameraPosition3)
        FixedCameraPosition->transform()->SetPositionAndRotation(
            FixedCameraPosition3->transform()->position(), FixedCameraPosition3->transform()->rotation());
    co_await timeline.Wait(third);
    // 8.
    co_await timeline.Wait(1.5f);
    // 9.
    LogInfo("the screen fades to black");
    // Rovuza's return and the end of the shot wait three seconds after this call, which gives the
    // fade time to cover them.
    if (GameManager* game = GameManager::Instance.Get())
        game->OnFadeToBlackPrep();
    co_await timeline.Wait(3.0f);
    // 10.
    SetRovuza(true);
    CinematicSteps::EndFixedShot(camera, E_CameraTransitions::Lerp);
    LogInfo("the game is over");
    if (GameManager* game = GameManager::Instance.Get())
        game->OnLoadNextLevel();
}

} // namespace brisal
