/*
 * Plays a fixed, timed chase once Reduze enters the trigger volume, then hands over to the bird's
 * take-off. TriggerEnter sets the guard flag, fetches the camera and starts the Chase coroutine,
 * which does the rest. Chase drives everything through small helpers that skip a target that is
 * not set, so a gap costs its own effect but not the timing. The sequence runs on a clock: no step
 * waits for Reduze to arrive or for an animation to end.
 */
#include "encounters/escapebird/CinematicRunToEscapeBirdTrigger.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"
#include "encounters/cinematics/CinematicSteps.h"
#include "encounters/engagements/Engagement_SuperSpider.h"
#include "encounters/escapebird/EscapeBirdController.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicRunToEscapeBirdTrigger)

namespace {

// These three helpers accept an unset figure and do nothing for it. Figure switches the whole
// object, not just the animator, so a hidden spider is gone from the scene until its turn.
void Figure(engine::Animator* figure, bool shown) {
    if (figure)
        figure->gameObject()->SetActive(shown);
}

void Trigger(engine::Animator* figure, engine::Name trigger) {
    if (figure)
        figure->SetTrigger(trigger);
}

void Speed(engine::Animator* figure, float speed) {
    if (figure)
        figure->speed = speed;
}

} // namespace

// The run-time members thisCameraController and isTriggered are not listed; TriggerEnter sets
// both.
void CinematicRunToEscapeBirdTrigger::Reflect(engine::TypeBuilder<CinematicRunToEscapeBirdTrigger>& t) {
    ENGINE_FIELD(thisEscapeBirdCinematic);
    ENGINE_FIELD(ThisSpiderEngagement);
    ENGINE_FIELD(SpiderScream);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(SuperSpider);
    ENGINE_FIELD(ReduzePosition1);
    ENGINE_FIELD(ReduzePosition2);
    ENGINE_FIELD(ReduzePosition3);
    ENGINE_FIELD(ReduzePosition4);
    ENGINE_FIELD(ReduzePosition5);
    ENGINE_FIELD(Spider1);
    ENGINE_FIELD(Spider2);
    ENGINE_FIELD(Spider3);
    ENGINE_FIELD(Spider4);
    ENGINE_FIELD(CameraStatic1);
    ENGINE_FIELD(CameraStatic2);
    ENGINE_FIELD(CameraStatic3);
    ENGINE_FIELD(CameraStatic4);
    ENGINE_FIELD(CameraStatic5);
    ENGINE_FIELD(SpiderLocation);
    ENGINE_HANDLER(TriggerEnter);
}

void CinematicRunToEscapeBirdTrigger::Awake() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

// Only reports. The chase still runs with these fields empty, because Chase checks each of the
// three before using it.
void CinematicRunToEscapeBirdTrigger::Start() {
    if (!ThisSpiderEngagement)
        LogError("field 'ThisSpiderEngagement' is not set; the spider's watch stops the chase's music");
    if (!thisEscapeBirdCinematic)
        LogError("field 'thisEscapeBirdCinematic' is not set; the chase ends without the bird and the level stays");
    if (!ReduzePosition5)
        LogError("field 'ReduzePosition5' is not set; Reduze is not brought to the bird");
}

// The volume keeps its collider and the pulse reports Reduze again after he leaves it: a second
// chase would call the bird twice, so only the first entry of a load counts.
void CinematicRunToEscapeBirdTrigger::TriggerEnter(engine::GameObject*) {
    if (isTriggered)
        return;
    // Set before the coroutine starts, so a second entry in the same frame is already turned away.
    isTriggered = true;
    thisCameraController = CinematicSteps::Camera();
    LogInfo("the chase begins");
    StartCoroutine(Chase());
}

// Position and facing both come from the same mark. The destination is given first and the running
// forced after it; with no mark, neither happens, so Reduze is not made to run without a goal.
void CinematicRunToEscapeBirdTrigger::RunTo(const engine::GameObject* mark) const {
    PlayerMovementController* movement = hub::ReduzeMovement();
    if (!movement || !mark)
        return;
    movement->SetGroundDestination(mark->transform()->position(), mark->transform()->rotation(), false);
    hub::OnForceRunning();
}

// With no viewpoint the camera is told nothing, so a missing shot leaves the one before it in
// place.
void CinematicRunToEscapeBirdTrigger::Shot(engine::GameObject* viewpoint) const {
    if (thisCameraController && viewpoint)
        thisCameraController->OnToggleFixedCinematic(viewpoint, E_CameraTransitions::Fade, 0.0f);
}

// Called at 0, 5.25, 9.25 and 16.75 s. The gaps of 5.25, 4 and 7.5 s are shorter than kShake, so
// each shake begins before the last one has run its ten seconds.
void CinematicRunToEscapeBirdTrigger::Shake() const {
    if (thisCameraController)
        thisCameraController->OnShake(kShake);
}

// Takes the figure's position at the moment of the call, so a figure has to be moved before it
// screams.
void CinematicRunToEscapeBirdTrigger::Scream(const engine::Animator* figure) const {
    if (AudioManager* audio = AudioManager::Instance.Get(); audio && SpiderScream && figure)
        audio->OnPlaySFX(SpiderScream, kScreamVolume, figure->transform()->position());
}

// The waits add up to these marks: 3, 4.75, 5.25, 9.25, 9.5, 12.5, 12.75, 16.75 (the bird) and
// 22.75 s (the music). Changing one wait moves every later mark.
engine::Routine CinematicRunToEscapeBirdTrigger::Chase() {
    PlayerMovementController* movement = hub::ReduzeMovement();
    // 1. Landed, the spider's watch won, the action music; a frame for the landing.
    CinematicSteps::LandReduze();
    if (ThisSpiderEngagement)
        ThisSpiderEngagement->isSuccess = true;
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(true, 0.0f);
    co_await engine::NextFrame();

    // The waits are counted from here, so their frame rounding does not add up.
    StoryTimeline timeline;
    // 2. The giant spider gives way to the first figure.
    if (AudioObject)
        CinematicSteps::Narrate(*this, AudioObject.get());
    CinematicSteps::SetActive(SuperSpider.Get(), false);
    Figure(Spider1.Get(), true);
    Trigger(Spider1.Get(), "Intimidate");
    Shake();
    Scream(Spider1.Get());
    Shot(CameraStatic1.Get());
    RunTo(ReduzePosition1.Get());
    co_await timeline.Wait(3.0f);
    // 3.
    Trigger(Spider1.Get(), "Pounce");
    co_await timeline.Wait(1.75f);
    // 4.
    Shot(CameraStatic2.Get());
    Figure(Spider1.Get(), false);
    Figure(Spider2.Get(), true);
    Trigger(Spider2.Get(), "WalkForwards");
    RunTo(ReduzePosition2.Get());
    co_await timeline.Wait(0.5f);
    // 5.
    Shake();
    co_await timeline.Wait(4.0f);
    // 6. On past the next cut, heading for the last mark.
    movement = hub::ReduzeMovement();
    if (movement && ReduzePosition3)
        movement->OnTeleport(ReduzePosition3->transform()->position());
    // Not RunTo, which takes position and facing from one mark: here he runs to mark 4 but already
    // faces as at mark 5. The teleport comes first so that the run starts from mark 3.
    if (movement && ReduzePosition4 && ReduzePosition5)
        movement->SetGroundDestination(ReduzePosition4->transform()->position(),
                                       ReduzePosition5->transform()->rotation(), false);
    Shake();
    Shot(CameraStatic3.Get());
    co_await timeline.Wait(0.25f);
    // 7.
    Figure(Spider2.Get(), false);
    Figure(Spider3.Get(), true);
    Trigger(Spider3.Get(), "WalkForwards");
    Speed(Spider3.Get(), 1.8f);
    co_await timeline.Wait(3.0f);
    // 8.
    movement = hub::ReduzeMovement();
    if (movement && ReduzePosition4)
        movement->OnTeleport(ReduzePosition4->transform()->position());
    if (movement && ReduzePosition5)
        movement->SetGroundDestination(ReduzePosition5->transform()->position(),
                                       ReduzePosition5->transform()->rotation(), false);
    Shot(CameraStatic4.Get());
    co_await timeline.Wait(0.25f);
    // 9.
    Figure(Spider3.Get(), false);
    Figure(Spider4.Get(), true);
    Speed(Spider4.Get(), 1.0f);
    Trigger(Spider4.Get(), "WalkForwards");
    co_await timeline.Wait(4.0f);
    // 10. The last pounce, and the bird.
    Shot(CameraStatic5.Get());
    // Moved before the trigger and the scream, so that both the pounce and its sound start from
    // SpiderLocation.
    if (Spider4 && SpiderLocation)
        Spider4->transform()->SetPositionAndRotation(SpiderLocation->transform()->position(),
                                                     SpiderLocation->transform()->rotation());
    Trigger(Spider4.Get(), "Pounce");
    Speed(Spider4.Get(), 1.6f);
    Shake();
    Scream(Spider4.Get());
    movement = hub::ReduzeMovement();
    // Ends the run of step 8 after 4.25 s, wherever he has got to, so that he stands at mark 5
    // before the bird is called.
    if (movement && ReduzePosition5)
        movement->OnTeleport(ReduzePosition5->transform()->position());
    LogInfo("the bird is called");
    if (thisEscapeBirdCinematic)
        thisEscapeBirdCinematic->OnStartFlight();
    // Does not hold up the bird: the take-off runs in its own component while this coroutine
    // counts on to the change of music.
    co_await timeline.Wait(6.0f);
    // 11.
    if (MusicManager* music = MusicManager::Instance.Get()) {
        // The flight asks for the same music when it starts, which may be before or after this
        // point; the action music is switched off only here.
        music->OnActionMusic(false, 0.0f);
        music->OnAwesomeMusic(true, false);
    }
    CinematicSteps::Narrate(*this, AudioObject2.get());
}

} // namespace brisal
