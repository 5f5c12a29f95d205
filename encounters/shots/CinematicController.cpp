/*
 * Plays the shots collected in Awake one after another. ORunCinematic advances cinematicCount to
 * the next usable shot and calls its OnStart, which calls back here to pass its framing to the
 * camera manager and start the cinematic. A shot that runs out calls OnEndCinematicShot, and the
 * space key gets there through OnCancelCinematicShot; that method cleans up and calls
 * ORunCinematic again. A shot counts as running only while cinematicCount points at it and its own
 * isStarted is set.
 */
#include "encounters/shots/CinematicController.h"

#include "characters/camera/CameraManager.h"
#include "core/sound/AudioManager.h"
#include "core/sound/SubtitleManager.h"
#include "encounters/shots/CinematicShotBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicController)

namespace {
void SetMainDepth(float depth) {
    if (engine::Camera* main = engine::Camera::main())
        main->depth = depth;
}
} // namespace

void CinematicController::Reflect(engine::TypeBuilder<CinematicController>& t) {
    ENGINE_HANDLER(ORunCinematic);
    ENGINE_HANDLER(OnEndCinematicShot);
    ENGINE_HANDLER(OnCancelCinematicShot);
    ENGINE_HANDLER(OnStartCinematicShot);
}

void CinematicController::Awake() {
    for (CinematicShotBehaviour* shot : GetComponentsInChildren<CinematicShotBehaviour>(false))
        allCinematics.emplace_back(shot);
}

CinematicShotBehaviour* CinematicController::RunningShot() const {
    // Both ends occur in practice: the index is -1 before the first shot and equals the list's
    // size after the last. A shot that is gone or has cleared isStarted also gives null, so
    // pressing space between shots does nothing.
    if (cinematicCount < 0 || cinematicCount >= static_cast<int>(allCinematics.size()))
        return nullptr;
    CinematicShotBehaviour* shot = allCinematics[static_cast<size_t>(cinematicCount)].Get();
    return shot && shot->isStarted ? shot : nullptr;
}

// The index is tested against the list before a shot is read: the list's end (or a list with no
// active shot) ends the driver rather than reading past it.
void CinematicController::ORunCinematic() {
    const int count = static_cast<int>(allCinematics.size());
    // The index moves before it is tested, so a call never restarts the current shot. With three
    // shots and the second inactive, a call at index 0 tries 1, passes over it and stops at 2. The
    // activity test is made now, so a shot switched off since Awake is skipped too.
    do {
        ++cinematicCount;
    } while (cinematicCount < count &&
             (!allCinematics[static_cast<size_t>(cinematicCount)] ||
              !allCinematics[static_cast<size_t>(cinematicCount)]->gameObject()->activeSelf()));
    if (cinematicCount >= count) {
        // Keeps the index at the list's size if the method is called again after the end: with
        // three shots it would go from 3 to 4 and is set back to 3.
        cinematicCount = count;
        LogInfo("the shot list is over");
        gameObject()->SetActive(false);
        return;
    }
    SetMainDepth(kDepthInShot);
    CinematicShotBehaviour* shot = allCinematics[static_cast<size_t>(cinematicCount)].Get();
    LogInfo("shot {} '{}'", cinematicCount + 1, shot->gameObject()->name());
    shot->OnStart(this);
}

void CinematicController::Update() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Space))
        return;
    if (RunningShot())
        OnCancelCinematicShot();
}

void CinematicController::OnCancelCinematicShot() {
    CinematicShotBehaviour* shot = RunningShot();
    if (!shot)
        return;
    LogInfo("shot {} skipped", cinematicCount + 1);
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->OnStopNarration();
    // The shot must be stopped before OnEndCinematicShot, which starts the next one before it
    // returns. Were isStarted left set, the skipped shot's own Update could later report a second
    // end and cut the next shot short.
    shot->isStarted = false;
    shot->gameObject()->SetActive(false);
    OnEndCinematicShot();
}

void CinematicController::OnEndCinematicShot() {
    if (SubtitleManager* subtitles = SubtitleManager::Instance.Get())
        subtitles->OnClearSubtitles();
    if (CameraManager* director = CameraManager::Instance.Get())
        director->OnEndCinematic();
    SetMainDepth(kDepthInPlay);
    // The next shot starts inside this call, so the depth set above lasts only if the list is
    // over; otherwise ORunCinematic lowers it again at once.
    ORunCinematic();
}

void CinematicController::OnSetupCinematicShot(const std::vector<engine::Ref<engine::GameObject>>& props,
                                               bool crossFade, bool action, bool lerp, bool frontal,
                                               bool closeUp) {
    CameraManager* director = CameraManager::Instance.Get();
    if (!director)
        return;
    // Unset props are left out, and the camera manager's old props are cleared before the new ones
    // are added, so one shot's objects do not carry over into the next. With no camera manager the
    // method returns early, yet the shot still runs on its own clock.
    props_.clear();
    for (const engine::Ref<engine::GameObject>& prop : props)
        if (prop)
            props_.push_back(prop.Get());
    director->OnClearCinematicProps();
    director->OnAddCinematicProps(props_);
    director->CrossFade = crossFade;
    director->ActionCam = action;
    director->LerpCam = lerp;
    director->FrontalCam = frontal;
    director->CloseUpCam = closeUp;
}

void CinematicController::OnStartCinematicShot() {
    if (CameraManager* director = CameraManager::Instance.Get())
        director->OnStartCinematic();
}

void CinematicController::OnPlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->OnStartNarration(clip);
}

void CinematicController::OnPlaySubtitles(const std::string&, float, bool, bool) {}

} // namespace brisal
