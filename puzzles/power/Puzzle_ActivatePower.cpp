/*
 * Plays a show in which power tubes light up one after another between camera shots. OnUse starts
 * it, WaitForIt switches on charging after a delay, Update fills one tube at a time, and Complete
 * schedules the camera's return. Awake must run first, because it fills Mat, the list of usable
 * glow materials that the later steps work through.
 */
#include "puzzles/power/Puzzle_ActivatePower.h"

#include "characters/camera/CameraController.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_ActivatePower)

namespace {
const engine::Name kEmissionColor("_EmissionColor");
constexpr size_t kGlowSlot = 1;
} // namespace

void Puzzle_ActivatePower::Reflect(engine::TypeBuilder<Puzzle_ActivatePower>& t) {
    ENGINE_FIELD(EmissionColor);
    ENGINE_FIELD(PowerTube);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(CameraLerpLocation);
    ENGINE_FIELD(EnergyOn);
    ENGINE_FIELD(chargeSpeed);
    ENGINE_HANDLER(OnUse);
    ENGINE_HANDLER(OnCompleteInstantly);
    ENGINE_HANDLER(WaitForIt);
    ENGINE_HANDLER(CompleteDelay);
}

void Puzzle_ActivatePower::Awake() {
    Mat.clear();
    for (size_t i = 0; i < PowerTube.size(); ++i) {
        engine::Renderer* tube = PowerTube[i].Get();
        std::vector<std::shared_ptr<engine::Material>> own = tube ? tube->materials() : decltype(own){};
        if (own.size() <= kGlowSlot || !own[kGlowSlot]) {
            LogError("field 'PowerTube[{}]' has no glow material in slot 1; that tube stays dark", i);
            continue;
        }
        own[kGlowSlot]->SetColor(kEmissionColor, EmissionColor * 0.0f);
        // Only usable tubes enter the list, and currentTube indexes this list rather than
        // PowerTube. With 4 tubes, one of them lacking the material, the show runs over 3.
        Mat.push_back(own[kGlowSlot]);
    }
    currentTube = 0;
}

void Puzzle_ActivatePower::OnUse() {
    // started_ blocks a second use while the show runs; dontTrigger also blocks use after an
    // instant completion, which never sets started_.
    if (started_ || dontTrigger)
        return;
    started_ = true;
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade, 0);
    Invoke("WaitForIt", kWaitSeconds);
}

void Puzzle_ActivatePower::WaitForIt() {
    PuzzleSteps::Shake(*this, 1.0f);
    PuzzleSteps::Shot(*this, CameraLerpLocation.Get(), "CameraLerpLocation", E_CameraTransitions::Lerp, 0);
    // Charging must stay off here, since Update would index an empty list.
    if (Mat.empty()) {
        LogError("field 'PowerTube' has no tube to light; the show ends at once");
        Complete();
        return;
    }
    isEnabled = true;
}

void Puzzle_ActivatePower::Update() {
    if (!isEnabled)
        return;
    // The cap yields exactly kMaxIntensity, which lets the test below detect a full tube. Filling
    // one takes about kMaxIntensity / chargeSpeed seconds.
    charge = std::min(charge + engine::Time::deltaTime() * chargeSpeed, kMaxIntensity);
    intensity = std::clamp(charge, 0.0f, kMaxIntensity);
    Mat[size_t(currentTube)]->SetColor(kEmissionColor, EmissionColor * intensity);
    if (intensity < kMaxIntensity)
        return;
    PuzzleSteps::Play2D(EnergyOn, 1.0f);
    // The next tube starts from zero on the following frame; the finished one keeps its full
    // colour because its material is not written again.
    intensity = charge = 0;
    if (++currentTube < int(Mat.size()))
        return;
    isEnabled = false;
    Complete();
}

void Puzzle_ActivatePower::Complete() {
    // Lets the camera's return be scheduled only once, and not at all after an instant completion.
    if (dontTrigger)
        return;
    dontTrigger = true;
    LogInfo("every tube is lit");
    Invoke("CompleteDelay", kReturnSeconds);
}

void Puzzle_ActivatePower::CompleteDelay() {
    if (CameraController* camera = PuzzleSteps::Camera()) {
        camera->OnOverrideFixedCinematicCancel(E_CameraTransitions::Fade);
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Fade, 0.0f);
    }
}

// Gives the lit end state without shots, sound or a delayed camera return. Clearing isEnabled
// keeps Update from dimming a tube again.
void Puzzle_ActivatePower::OnCompleteInstantly() {
    for (const std::shared_ptr<engine::Material>& m : Mat)
        m->SetColor(kEmissionColor, EmissionColor * kMaxIntensity);
    isEnabled = false;
    dontTrigger = true;
}

} // namespace brisal
