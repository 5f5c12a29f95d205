// The characters hub's flight, run mode, body solvers, button groups and ability-available icons,
// which Reduze's ability sequences and Rovuza's abilities use.

#include "characters/hub/CharactersManager.h"
#include "characters/hub/AbilitySteps.h"

#include "characters/fronts/AbilityButtons.h"
#include "characters/fronts/AbilityIcons.h"
#include "characters/fronts/AbilityMarkers.h"
#include "characters/fronts/Pickups.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/fronts/Front.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/solvers/FootPlacementSolver.h"
#include "engine/solvers/LimbSolver.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace brisal {

namespace {

// Agent speeds that ToggleRunning switches between: 9.0 while running, 3.5 while walking.
constexpr float kRunSpeed = 9.0f;
constexpr float kWalkSpeed = 3.5f;
// Foot weight for flight and for OnDisableFootIK. It is also where a following ramp starts, so the
// climb from 0.05 to 1.0 takes about 0.95 seconds of frame time.
constexpr float kLowFootWeight = 0.05f;
constexpr int kIconSlots = 3;

// Noise and Sing form the audio group, which the button methods below can switch apart from the
// other abilities.
bool IsAudio(E_ReduzeAbility ability) {
    return ability == E_ReduzeAbility::Noise || ability == E_ReduzeAbility::Sing;
}

// Returns null when there is no UIManager or it holds no controller, so callers have to test the
// result.
GameUIController* Hud() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->GameUIController.Get() : nullptr;
}

} // namespace

// --- Flight and run mode -------------------------------------------------------------------------

void CharactersManager::OnToggleFly() {
    // May be null. The buttons and solvers still switch in that case, and only the movement calls
    // are left out.
    PlayerMovementController* movement = ReduzeMovement();
    // Take-off leaves Noise and Sing usable and disables the other Reduze buttons, Fly included;
    // OnEnableFlyButton can bring Fly back by itself.
    if (!OnIsFlying()) {
        DisableAllButAudioReduzeButtons();
        LimbIKFly();
        if (movement)
            movement->StartFlying();
        return;
    }
    // Landing undoes the take-off: the buttons return, Rovuza's among them, and the feet ramp back
    // to full weight instead of snapping to the ground.
    EnableAllReduzeButtons();
    OnEnableFootIK();
    // Clears the offset the root has from its parent, so the body sits at its parent's origin
    // again after the flight.
    if (ReduzeLocation && ReduzeLocation->Root)
        ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    if (movement)
        movement->StopFlying();
}

// The flag, the agent's speed, the movement controller and the Run buttons all describe one mode,
// so change it through here to keep them in step. A missing agent or controller is skipped, and
// the flag flips regardless.
void CharactersManager::ToggleRunning() {
    running = !running;
    if (engine::NavMeshAgent* agent = ReduzeAgent())
        agent->speed = running ? kRunSpeed : kWalkSpeed;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->isRunning = running;
    for (const auto& button : AllButtons)
        if (button && button->Ability == E_ReduzeAbility::Run)
            button->OnToggle(running);
}

// Sets the opposite mode first so that the toggle lands on running whatever the mode was. Speed,
// controller and buttons are written again even if Reduze was already running.
void CharactersManager::OnForceRunning() {
    running = false;
    ToggleRunning();
}

// Mirror of OnForceRunning: true is flipped to false, which gives the walking speed of 3.5.
void CharactersManager::OnForceWalking() {
    running = true;
    ToggleRunning();
}

// Setup begins in walking mode. Only Run buttons already in AllButtons at this moment receive the
// toggle.
void CharactersManager::OnSetupReduzeAbilities() {
    OnForceWalking();
}

// --- The body solvers ----------------------------------------------------------------------------

void CharactersManager::DisableLimbIK() {
    if (ReduzeLocation && ReduzeLocation->Root)
        for (engine::LimbSolver* solver :
             ReduzeLocation->Root->GetComponentsInChildren<engine::LimbSolver>(true))
            solver->restorePose = false;
}

void CharactersManager::EnableLimbIK() {
    if (ReduzeLocation && ReduzeLocation->Root)
        for (engine::LimbSolver* solver :
             ReduzeLocation->Root->GetComponentsInChildren<engine::LimbSolver>(true))
            solver->restorePose = true;
}

// Lowers the foot weights and also switches off pose restoring in the limb solvers, which
// LimbIKFly leaves as it is.
void CharactersManager::OnDisableFootIK() {
    if (ReduzeLocation && ReduzeLocation->Root)
        for (auto* solver : ReduzeLocation->Root->GetComponentsInChildren<engine::FootPlacementSolver>(true))
            solver->SetWeight(kLowFootWeight);
    DisableLimbIK();
}

void CharactersManager::LimbIKFly() {
    // Every ramp still climbing is stopped, or its feet would reach for the ground in flight.
    for (const engine::Coroutine& ramp : EnableFootIKWeight)
        StopCoroutine(ramp);
    // The stopped handles are of no more use; the next OnEnableFootIK fills the list afresh.
    EnableFootIKWeight.clear();
    if (ReduzeLocation && ReduzeLocation->Root)
        for (auto* solver : ReduzeLocation->Root->GetComponentsInChildren<engine::FootPlacementSolver>(true))
            solver->SetWeight(kLowFootWeight);
}

void CharactersManager::OnEnableFootIK() {
    // Drops the handles of finished ramps, so repeated calls don't make the list grow without end.
    // Running ones stay, because LimbIKFly needs them to stop the climb.
    std::erase_if(EnableFootIKWeight, [](const engine::Coroutine& ramp) { return !ramp.IsRunning(); });
    if (!ReduzeLocation || !ReduzeLocation->Root)
        return;
    for (auto* solver : ReduzeLocation->Root->GetComponentsInChildren<engine::FootPlacementSolver>(true))
        EnableFootIKWeight.push_back(StartCoroutine(FootIKWeightRamp(solver)));
}

// Raises one solver's weight by the frame time each frame, so it gains 1.0 per second whatever the
// frame rate. A solver already at full weight skips the loop, and its feet are not reset.
engine::Routine CharactersManager::FootIKWeightRamp(engine::Ref<engine::FootPlacementSolver> solver) {
    EnableLimbIK();
    // The reference is tested again after every wait, since the solver can be destroyed between
    // two frames.
    while (solver && solver->weight() < 1.0f) {
        solver->SetWeight(solver->weight() + engine::Time::deltaTime());
        // The last step usually overshoots, for example 0.99 + 0.02 = 1.01, so the weight is
        // pinned to 1.0. The feet are reset once, at the end of the climb.
        if (solver->weight() >= 1.0f) {
            solver->SetWeight(1.0f);
            solver->ResetFeet();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// --- The button groups ---------------------------------------------------------------------------

void CharactersManager::OnAssignButtons(engine::GameObject* _buttonScript) {
    auto* button = _buttonScript ? _buttonScript->GetComponent<ReduzeAbilityButton>() : nullptr;
    if (!button) {
        LogWarning("OnAssignButtons: '{}' has no ReduzeAbility_Button; it is left out of the button groups",
                   _buttonScript ? _buttonScript->name() : std::string("none"));
        return;
    }
    // Adds to Reduze's list only; AllButtonsRovuza is not filled here.
    AllButtons.emplace_back(button);
}

void CharactersManager::DisableAllReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button)
            button->OnDisableButton();
    // Of Rovuza's buttons only the Activate ones go off with Reduze's; the others keep their
    // state.
    DisableActivateRovuzaButtons();
}

void CharactersManager::EnableAllReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button)
            button->OnEnableButton();
    // Reaches further than DisableAllReduzeButtons: every Rovuza button is enabled, not just
    // Activate.
    EnableAllRovuzaButtons();
}

void CharactersManager::DisableAllButAudioReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button && !IsAudio(button->Ability))
            button->OnDisableButton();
}

void CharactersManager::DisableOnlyAudioReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button && IsAudio(button->Ability))
            button->OnDisableButton();
}

void CharactersManager::EnableAudioButtons() {
    for (const auto& button : AllButtons)
        if (button && IsAudio(button->Ability))
            button->OnEnableButton();
}

void CharactersManager::OnEnableFlyButton() {
    for (const auto& button : AllButtons)
        if (button && button->Ability == E_ReduzeAbility::Fly)
            button->OnEnableButton();
}

void CharactersManager::OnDisableFlyButton() {
    for (const auto& button : AllButtons)
        if (button && button->Ability == E_ReduzeAbility::Fly)
            button->OnDisableButton();
}

void CharactersManager::DisableActivateRovuzaButtons() {
    for (const auto& button : AllButtonsRovuza)
        if (button && button->Ability == E_RovuzaAbility::Activate)
            button->OnDisableButton();
}

void CharactersManager::DisableAllRovuzaButtons() {
    for (const auto& button : AllButtonsRovuza)
        if (button)
            button->OnDisableButton();
}

void CharactersManager::EnableAllRovuzaButtons() {
    for (const auto& button : AllButtonsRovuza)
        if (button)
            button->OnEnableButton();
}

// --- The ability-available icons -----------------------------------------------------------------

namespace {

// Entering a machine counts as being in it, so the icons already stop during the approach.
bool InMachine(E_CharacterStates state) {
    return state == E_CharacterStates::EnteringKnittingMachine ||
           state == E_CharacterStates::InKnittingMachine ||
           state == E_CharacterStates::EnteringBluePrintMachine ||
           state == E_CharacterStates::InBluePrintMachine;
}

bool Shows(const AbilityIconSlot* slot, const std::shared_ptr<engine::Sprite>& icon) {
    return slot && slot->ShowsIcon(icon);
}

} // namespace

// Object i belongs to icon slot i. A marker that is missing, not ready or secret leaves its slot
// untriggered and later ones don't move up: if only the second object is ready, its icon appears
// in slot 1, not slot 0.
void CharactersManager::UpdateCheckAbility() {
    if (ReduzeAbilityObjects.empty() || InMachine(CurrentCharacterState))
        return;
    if (FeedBackIcons.size() < static_cast<size_t>(kIconSlots)) {
        // The exchange sets the flag as it reads it, so the warning is logged once rather than on
        // each check.
        if (!std::exchange(warnedIconSlots_, true))
            LogWarning("FeedBackIcons holds {} of the {} icon slots; the missing ones show nothing",
                       FeedBackIcons.size(), kIconSlots);
    }
    const AbilityIcons* abilities = Front<AbilityIcons>::Get();
    // The icon stays 0.1 longer than PulseUpdateSpeed, so a value of 0.5 gives 0.6. Checks
    // repeated at that pace therefore overlap and the icon does not blink between them.
    const float stay = PulseUpdateSpeed + 0.1f;
    const size_t count = std::min<size_t>(ReduzeAbilityObjects.size(), kIconSlots);
    for (size_t i = 0; i < count; ++i) {
        const ReduzeAbilityMarker* marker = MarkerOf(ReduzeAbilityObjects[i]);
        if (!marker || !marker->IsReady || marker->Secret)
            continue;
        AbilityIconSlot* slot = i < FeedBackIcons.size() ? FeedBackIcons[i].Get() : nullptr;
        if (!slot)
            continue;
        std::shared_ptr<engine::Sprite> icon =
            abilities ? abilities->OnGetIconReduze(marker->AbilityNeeded) : nullptr;
        // Two neighbouring objects with the same ability show one icon. The index is in range
        // because a slot was found at i, so i - 1 exists too.
        const bool sameAsPrevious = i > 0 && Shows(FeedBackIcons[i - 1].Get(), icon);
        if (!sameAsPrevious)
            slot->OnTriggerFeedBackIcon(icon, stay);
        if (marker->AbilityNeeded != E_ReduzeAbility::PickUp)
            continue;
        const auto* place = marker->gameObject()->GetComponent<PickupSpot>();
        // Runs even when the pick-up icon was held back as a repeat. At a drop location the drop
        // icon is triggered last, on the same slot.
        if (place && place->isDropLocation)
            if (const GameUIController* hud = Hud())
                slot->OnTriggerFeedBackIcon(hud->DropIcon, stay);
    }
}

// Rovuza's icons take the slots left after Reduze's objects, counted whether or not those are
// ready. With two Reduze objects, Rovuza's first uses slot 2 and a second finds no room; with
// three or more, none of Rovuza's are shown.
void CharactersManager::UpdateCheckAbilityRovuza() {
    if (RovuzaAbilityObjects.empty())
        return;
    // Stricter than Reduze's check, which rules out only the machine states: here just these three
    // states let icons through.
    if (CurrentCharacterState != E_CharacterStates::Idle &&
        CurrentCharacterState != E_CharacterStates::Moving &&
        CurrentCharacterState != E_CharacterStates::Flying)
        return;
    const AbilityIcons* abilities = Front<AbilityIcons>::Get();
    const size_t n = ReduzeAbilityObjects.size();
    for (size_t i = 0; i < RovuzaAbilityObjects.size(); ++i) {
        const size_t slotIndex = n + i;
        if (slotIndex >= static_cast<size_t>(kIconSlots))
            break;
        const engine::Transform* entry = RovuzaAbilityObjects[i].Get();
        const auto* marker = entry ? entry->gameObject()->GetComponent<RovuzaAbilityMarker>() : nullptr;
        if (!marker || !marker->IsReady || marker->Secret)
            continue;
        AbilityIconSlot* slot = slotIndex < FeedBackIcons.size() ? FeedBackIcons[slotIndex].Get() : nullptr;
        if (!slot)
            continue;
        std::shared_ptr<engine::Sprite> icon =
            abilities ? abilities->OnGetIconRovuza(marker->AbilityNeeded) : nullptr;
        // The neighbour is the slot just before this icon's own, which may hold Reduze's last icon.
        if (i > 0 && Shows(FeedBackIcons[slotIndex - 1].Get(), icon))
            continue;
        slot->OnTriggerFeedBackIcon(icon, PulseUpdateSpeed + 0.1f);
    }
}

} // namespace brisal
