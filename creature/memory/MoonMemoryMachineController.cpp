/*
 * Runs a two-part narration from Update once OnActivateMemoryMachine has set machineActive: the
 * first active frame opens the machine, and the following ones raise the sound and colours and
 * count time until the memory narration's length is passed. Finish then saves, opens the exit,
 * replaces the shot-cycling coroutine with the colour fade-out and starts the interpretation under
 * one fixed shot. Start has to come first, since it fetches the collider and removes a machine
 * whose save says it is done. The camera is cached in TriggerEnter or, failing that, on first use.
 */
#include "creature/memory/MoonMemoryMachineController.h"

#include "characters/camera/CameraController.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "creature/memory/NarrationLength.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Name.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MoonMemoryMachineController)

namespace {

// Volume per second: a sound started at 0 reaches a target of 1 after 2 s.
constexpr float kSoundFadeRate = 0.5f;
constexpr float kColourDelay = 3.0f;
constexpr float kColourRate = 0.5f;
constexpr float kEmissionRate = 0.25f;
constexpr float kColourOffSeconds = 5.0f;
constexpr int kShotMinSeconds = 8;
constexpr int kShotMaxSeconds = 13;
const engine::Name kOpen("Open");
const engine::Name kClose("Close");
const engine::Name kOn("On");
const engine::Name kOff("Off");
const engine::Name kEmissionColor("_EmissionColor");

// Sets both colours at once, without a fade. An empty entry or a renderer without a material is
// skipped, so a gap in the list does no harm.
void SetColours(engine::Renderer* renderer, const engine::Color& colour, const engine::Color& emission) {
    if (!renderer)
        return;
    if (const auto material = renderer->material()) {
        material->SetColor(colour);
        material->SetColor(kEmissionColor, emission);
    }
}

} // namespace

void MoonMemoryMachineController::Reflect(engine::TypeBuilder<MoonMemoryMachineController>& t) {
    ENGINE_FIELD(AudioObjectMemory);
    ENGINE_FIELD(AudioObjectInterpretation);
    ENGINE_FIELD(thisSource);
    ENGINE_FIELD(CameraStaticInterpretation);
    ENGINE_FIELD(CinematicTriggerExitMoon);
    ENGINE_FIELD(LampAnimator);
    ENGINE_FIELD(TypeMachineAnimator);
    ENGINE_FIELD(UploadTimeNeeded);
    ENGINE_FIELD(materials);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_FIELD(ColorOff);
    ENGINE_FIELD(ColorOn);
    ENGINE_FIELD(thisCameraController);
    ENGINE_FIELD(CameraPositions);
    ENGINE_HANDLER(OnActivateMemoryMachine);
    ENGINE_HANDLER(TriggerEnter);
}

void MoonMemoryMachineController::LogState(const char* state) const {
    engine::Log::Info("[MoonMemoryMachineController] {} {}", name(), state);
}

void MoonMemoryMachineController::Start() {
    for (engine::Renderer* renderer : materials)
        SetColours(renderer, ColorOff, ColorOff);
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    ThisCollider = GetComponent<engine::Collider>();
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (!isComplete) {
        LogState("Waiting");
        return;
    }
    // Played before: the way out of the moon stays open, the machine is gone.
    LogState("AlreadyCompleted");
    if (CinematicTriggerExitMoon)
        CinematicTriggerExitMoon->SetActive(true);
    engine::Destroy(gameObject());
}

void MoonMemoryMachineController::TriggerEnter(engine::GameObject*) {
    if (engine::Camera* main = engine::Camera::main())
        thisCameraController = main->GetComponent<brisal::CameraController>();
}

brisal::CameraController* MoonMemoryMachineController::Camera() {
    if (!thisCameraController)
        if (engine::Camera* main = engine::Camera::main())
            thisCameraController = main->GetComponent<brisal::CameraController>();
    return thisCameraController;
}

void MoonMemoryMachineController::OnActivateMemoryMachine() {
    if (ThisCollider)
        ThisCollider->SetEnabled(false);
    if (engine::AudioSource* source = thisSource) {
        source->SetEnabled(true);
        // Update raises the volume from this 0. The isPlaying test below keeps a sound that
        // already runs from starting over.
        source->volume = 0.0f;
        if (!source->isPlaying())
            source->Play();
    }
    machineActive = true;
    LogState("Active");
}

// Called by Update in the first active frame; isOpen keeps it to one call. The same Update then
// goes on to count its frame time, so the upload clock starts in this very frame.
void MoonMemoryMachineController::Open() {
    isOpen = true;
    if (LampAnimator)
        LampAnimator->SetTrigger(kOpen);
    if (TypeMachineAnimator)
        TypeMachineAnimator->SetTrigger(kOn);
    StartCoroutine(CameraController());
    // The narration's length replaces whatever the scene set. With a length of 0 nothing is
    // played, and the first frame with any elapsed time already exceeds it, so the machine
    // finishes at once instead of hanging.
    UploadTimeNeeded = NarrationLength(*this, AudioObjectMemory.get(), "AudioObjectMemory");
    if (UploadTimeNeeded > 0.0f)
        AudioFileObjectClass::PlayNarration(AudioObjectMemory.get(), "MoonMemoryMachineController");
    currentUploadTime = 0.0f;
    LogState("Open");
}

void MoonMemoryMachineController::Update() {
    if (!machineActive)
        return;
    const float dt = engine::Time::deltaTime();
    if (engine::AudioSource* source = thisSource) {
        // Read anew each frame, so a volume setting raised during the run is followed; without an
        // AudioManager the target is full volume.
        const float target = AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f;
        if (source->volume < target)
            source->volume += kSoundFadeRate * dt;
    }
    if (!isOpen)
        Open();
    // Each second adds a third, so the colours wait 3 s: at 0.02 s a frame that is about 150
    // frames before the other branch is taken.
    if (delay < 1.0f) {
        delay += dt / kColourDelay;
    } else {
        for (engine::Renderer* renderer : materials) {
            if (!renderer)
                continue;
            const auto material = renderer->material();
            if (!material)
                continue;
            // Each frame closes a share of the gap that is left, so the change is quick at first
            // and then slows. At 0.02 s a frame the colour covers 1% of the remainder and the
            // emission 0.5%.
            material->SetColor(engine::Color::Lerp(material->color(), ColorOn, kColourRate * dt));
            material->SetColor(kEmissionColor, engine::Color::Lerp(material->GetColor(kEmissionColor),
                                                                   ColorOn, kEmissionRate * dt));
        }
    }
    currentUploadTime += dt;
    if (currentUploadTime > UploadTimeNeeded && !completeOnce)
        Finish();
}

// Ends the run exactly once: completeOnce blocks a second call, and clearing machineActive stops
// Update from pulling the colours towards ColorOn while EmissionOff darkens them. The save and the
// exit come before the camera work, so they do not depend on a camera being there.
void MoonMemoryMachineController::Finish() {
    completeOnce = true;
    machineActive = false;
    // Saved here: at the next load the exit volume is switched on and the machine removed.
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    LogState("Completed");
    if (CinematicTriggerExitMoon)
        CinematicTriggerExitMoon->SetActive(true);
    if (LampAnimator)
        LampAnimator->SetTrigger(kClose);
    if (TypeMachineAnimator)
        TypeMachineAnimator->SetTrigger(kOff);
    // Ends the endless shot cycle, which would otherwise replace the interpretation's fixed shot.
    // It must precede the next line, or it would stop the fade-out too.
    StopAllCoroutines();
    StartCoroutine(EmissionOff());
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnToggleMoonMemoryMachine(nullptr);
    const float length = NarrationLength(*this, AudioObjectInterpretation.get(), "AudioObjectInterpretation");
    brisal::CameraController* camera = Camera();
    if (!camera)
        return;
    if (length > 0.0f && CameraStaticInterpretation) {
        AudioFileObjectClass::PlayNarration(AudioObjectInterpretation.get(), "MoonMemoryMachineController");
        // The camera returns by itself when the interpretation ends.
        camera->OnToggleFixedCinematic(CameraStaticInterpretation, E_CameraTransitions::Lerp, length);
    } else if (random >= 0) {
        // Nothing to hold a shot for: the last cycling shot, which holds until replaced, ends now.
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
    }
}

int MoonMemoryMachineController::NextShot() {
    const int count = static_cast<int>(CameraPositions.size());
    if (count == 0)
        return -1;
    // A lone shot has to repeat, and without a valid previous index there is nothing to exclude,
    // so the draw covers the whole list.
    if (count == 1 || random < 0 || random >= count)
        return engine::Random::Global().Range(0, count);
    // One draw among the others: no redrawing until a different one comes up.
    const int pick = engine::Random::Global().Range(0, count - 1);
    // The draw is over one index fewer, and results from the last shot upwards move up by one to
    // step over it. With 4 shots and the last being 1, draws 0, 1 and 2 give 0, 2 and 3.
    return pick >= random ? pick + 1 : pick;
}

// Has no end of its own while there are shots; StopAllCoroutines in Finish stops it.
engine::Routine MoonMemoryMachineController::CameraController() {
    while (true) {
        const int shot = NextShot();
        if (shot < 0)
            co_return;
        // Stored even if the shot cannot be shown, so the next draw excludes it. An empty entry
        // leaves the previous shot up for one more wait.
        random = shot;
        brisal::CameraController* camera = Camera();
        if (camera && CameraPositions[static_cast<size_t>(shot)])
            camera->OnToggleFixedCinematic(CameraPositions[static_cast<size_t>(shot)],
                                           E_CameraTransitions::Fade, 0.0f);
        co_await engine::WaitForSeconds(
            static_cast<float>(engine::Random::Global().RangeInclusive(kShotMinSeconds, kShotMaxSeconds)));
    }
}

engine::Routine MoonMemoryMachineController::EmissionOff() {
    float t = 0.0f;
    while (t <= 1.0f) {
        t += engine::Time::deltaTime() / kColourOffSeconds;
        for (engine::Renderer* renderer : materials) {
            if (!renderer)
                continue;
            if (const auto material = renderer->material()) {
                // Starts from the present colour, not a stored one, so the growing t works on an
                // ever smaller remainder: the parts darken faster than a straight 5 s ramp.
                material->SetColor(engine::Color::Lerp(material->color(), ColorOff, t));
                material->SetColor(kEmissionColor,
                                   engine::Color::Lerp(material->GetColor(kEmissionColor), ColorOff, t));
            }
        }
        co_await engine::NextFrame();
    }
}

} // namespace brisal
