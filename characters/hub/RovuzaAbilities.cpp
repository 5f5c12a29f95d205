// Rovuza's abilities: activate opens the machine near Reduze, the big light activates the
// big-light objects around him, the scan makes a target's fabric known; and the tutorial's entry
// into the knitting machine.

#include "characters/hub/RovuzaAbilities.h"

#include "characters/fronts/AbilityButtons.h"
#include "characters/fronts/AbilityIcons.h"
#include "characters/fronts/AbilityMarkers.h"
#include "characters/fronts/Fabrics.h"
#include "characters/fronts/Machines.h"
#include "characters/fronts/RovuzaAnchors.h"
#include "characters/fronts/ScanFronts.h"
#include "characters/hub/AbilitySteps.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/fronts/Front.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Enum.h"
#include "engine/core/Name.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <string>

namespace brisal {

namespace {

// The hub method the watchdog calls by name; cancelling and arming must use the same name, or a
// pending call would not be replaced.
const engine::Name kLocationNotFound("LocationNotFound");
const engine::Name kBigLightParameter("BigLight");
const engine::Name kScanWidth("_ScanWidth");
const engine::Name kLeadColor("_LeadColor");
const engine::Name kMidColor("_MidColor");
const engine::Name kTrailColor("_TrailColor");
const engine::Name kHBarColor("_HBarColor");

/// Rovuza's machine visits end on their own after this long when nothing completes them.
constexpr float kActivateWatchdogSeconds = 5.0f;
// The big light gains one unit of intensity a second up to this value, about 1.5 s, and loses it
// at the fall rate below, so a full light is gone in 1.5 / 2 = 0.75 s.
constexpr float kBigLightIntensity = 1.5f;
constexpr float kBigLightFallRate = 2.0f;
/// The scan holds this long after the wave reached its size, and Reduze may shuffle this long
/// after the press.
constexpr float kScanHoldSeconds = 1.0f;
constexpr float kScanGraceSeconds = 1.0f;
constexpr float kScanMaxDrift = 3.5f;
constexpr size_t kScanIconSlot = 2;

// Both the big light and the scan depend on Reduze staying where he is; turning on the spot does
// not break them.
bool StandsOrTurns(E_CharacterStates state) {
    return state == E_CharacterStates::Idle || state == E_CharacterStates::Rotating;
}

} // namespace

// --- The presses ---------------------------------------------------------------------------------

void RovuzaAbilities::OnUseAbilityRovuza(E_RovuzaAbility _ability) {
    // Another ability pressed under the big light first puts the light out and then still runs
    // below. The BigLight press itself is left to OnBigLight, which needs the state unchanged to
    // know that it has to switch off.
    if (hub_.CurrentRovuzaCharacterState == E_RovuzaCharacterStates::BigLight &&
        _ability != E_RovuzaAbility::BigLight) {
        DisableBigLight();
    } else if (hub_.CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Scanning &&
               _ability == E_RovuzaAbility::Scan) {
        // A second press (only possible by other means than the disabled buttons) calls the scan
        // off: it fails and fades out like any failed scan.
        if (!hub_.scanFailed)
            FailScan();
        return;
    }
    switch (_ability) {
    case E_RovuzaAbility::Scan:
        OnScanObject();
        break;
    case E_RovuzaAbility::BigLight:
        OnBigLight();
        break;
    case E_RovuzaAbility::Activate:
        OnActivate();
        // A pending call is dropped first, so a second press restarts the wait: pressed at 0 s and
        // at 3 s, the watchdog is due at 8 s. It is armed even when OnActivate found no machine.
        hub_.CancelInvoke(kLocationNotFound);
        hub_.Invoke(kLocationNotFound, kActivateWatchdogSeconds);
        break;
    default:
        break;
    }
}

// List order decides between objects: the first live entry that carries a machine is toggled and
// the search ends there. Without one, nothing is toggled and no music plays.
void RovuzaAbilities::OnActivate() {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui)
        return;
    for (size_t i = 0; i < hub_.RovuzaAbilityObjects.size(); ++i) {
        engine::Transform* entry = hub_.RovuzaAbilityObjects[i].Get();
        if (!entry)
            continue;
        engine::GameObject* object = entry->gameObject();
        // Among the kinds on one object, the knitting machine comes first.
        if (auto* knitting = object->GetComponent<KnittingStand>())
            ui->OnToggleKnittingMachine(knitting);
        else if (auto* blueprint = object->GetComponent<BluePrintStand>())
            ui->OnToggleBluePrintMachine(blueprint);
        else if (auto* memory = object->GetComponent<MemoryStand>())
            ui->OnToggleMemoryMachine(memory);
        else if (auto* moon = object->GetComponent<MoonMemoryStand>())
            ui->OnToggleMoonMemoryMachine(moon);
        else if (auto* magnet = object->GetComponent<MagnetStand>())
            ui->OnToggleMagnetMachine(magnet);
        else
            continue;
        PlayAbilityMusic();
        return;
    }
}

// Unlike OnActivate, this looks for a knitting stand alone, so another kind of machine earlier in
// the list is passed over.
void RovuzaAbilities::OnTutorialActivate() {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui)
        return;
    for (size_t i = 0; i < hub_.RovuzaAbilityObjects.size(); ++i) {
        engine::Transform* entry = hub_.RovuzaAbilityObjects[i].Get();
        auto* knitting = entry ? entry->gameObject()->GetComponent<KnittingStand>() : nullptr;
        if (!knitting)
            continue;
        ui->OnEnterTutorialKnittingMachine(knitting);
        PlayAbilityMusic();
        return;
    }
}

void RovuzaAbilities::OnTutorialDeactivate() {
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnExitTutorialKnittingMachine();
    // Runs with or without a UI, and also puts Rovuza in Idle and turns the main light back on.
    DisableBigLight();
}

void RovuzaAbilities::OnSetupAbilitiesRovuza() {
    // The records are appended without clearing the list, so this must run once per hub; a second
    // call would list each ability twice.
    for (E_RovuzaAbility ability :
         {E_RovuzaAbility::Activate, E_RovuzaAbility::BigLight, E_RovuzaAbility::Scan})
        hub_.CurrentAbilitiesRovuza.push_back(RovuzaAbilityInfo{ability, nullptr, false, true});
}

// --- The big light -------------------------------------------------------------------------------

void RovuzaAbilities::SetMainLightEnabled(bool value) const {
    // A missing location, light object or Light component makes this do nothing.
    engine::GameObject* light = hub_.RovuzaLocation ? hub_.RovuzaLocation->MainLight.Get() : nullptr;
    if (auto* lamp = light ? light->GetComponent<engine::Light>() : nullptr)
        lamp->SetEnabled(value);
}

void RovuzaAbilities::ToggleBigLightButtons(bool value) {
    for (const auto& button : hub_.AllButtonsRovuza)
        if (button && button->Ability == E_RovuzaAbility::BigLight)
            button->OnToggle(value);
}

void RovuzaAbilities::OnBigLight() {
    if (hub_.CurrentRovuzaCharacterState == E_RovuzaCharacterStates::BigLight) {
        hub_.bigLightTime = 0.0f;
        if (hub_.RovuzaRotator)
            hub_.bigLightQuat = hub_.RovuzaRotator->transform()->rotation();
        DisableBigLight();
        return;
    }
    // Reduze is halted before the light goes on, because UpdateBigLight puts it out again when he
    // is in neither Idle nor Rotating.
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->StopMovement();
    EnableBigLight();
}

// The BigLight state is what makes UpdateBigLight brighten the lamp and activate objects. The list
// and the tween are reset so that nothing left from an earlier light is activated or counted.
void RovuzaAbilities::EnableBigLight() {
    PlayAbilityMusic();
    SetMainLightEnabled(false);
    hub_.bigLightTime = 0.0f;
    if (hub_.RovuzaRotator)
        hub_.bigLightQuat = hub_.RovuzaRotator->transform()->rotation();
    hub_.CurrentRovuzaCharacterState = E_RovuzaCharacterStates::BigLight;
    hub_.RovuzaBigLightObjects.clear();
    hub_.currentBigLightTween = 0.0f;
    if (hub_.RovuzaAnimator)
        hub_.RovuzaAnimator->SetBool(kBigLightParameter, true);
    if (hub_.RovuzaLocation && hub_.RovuzaLocation->BiglightParticles)
        hub_.RovuzaLocation->BiglightParticles->SetActive(true);
    ToggleBigLightButtons(true);
}

// Gives the look without the BigLight state, so UpdateBigLight keeps lowering the lamp and
// activates no objects, and a later BigLight press turns the light on rather than off.
// DisableBigLight undoes this look too.
void RovuzaAbilities::SemiEnableBigLight() {
    hub_.RovuzaBigLightObjects.clear();
    hub_.currentBigLightTween = 0.0f;
    if (hub_.RovuzaAnimator)
        hub_.RovuzaAnimator->SetBool(kBigLightParameter, true);
    if (hub_.RovuzaLocation && hub_.RovuzaLocation->BiglightParticles)
        hub_.RovuzaLocation->BiglightParticles->SetActive(true);
    SetMainLightEnabled(false);
    ToggleBigLightButtons(true);
}

// Sets Idle whatever the state was, so any other state Rovuza was in is lost. The lamp's intensity
// is not cut here: UpdateBigLight lowers it over the following frames.
void RovuzaAbilities::DisableBigLight() {
    hub_.CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
    if (hub_.RovuzaLocation && hub_.RovuzaLocation->BiglightParticles)
        hub_.RovuzaLocation->BiglightParticles->SetActive(false);
    SetMainLightEnabled(true);
    if (hub_.RovuzaAnimator)
        hub_.RovuzaAnimator->SetBool(kBigLightParameter, false);
    ToggleBigLightButtons(false);
}

// UpdateBigLight calls this each frame while the light is on, so a marker that stays in the list
// is activated repeatedly, not just when the build-up completes.
void RovuzaAbilities::ActivateBigLightObjects() {
    // By index: a responder may change the scene while it answers.
    for (size_t i = 0; i < hub_.RovuzaBigLightObjects.size(); ++i) {
        engine::Transform* entry = hub_.RovuzaBigLightObjects[i].Get();
        if (auto* marker = entry ? entry->gameObject()->GetComponent<RovuzaAbilityMarker>() : nullptr)
            marker->Activate(E_RovuzaAbility::BigLight);
    }
}

void RovuzaAbilities::UpdateBigLight() {
    const float dt = engine::Time::deltaTime();
    engine::Light* lamp = hub_.RovuzaLocation ? hub_.RovuzaLocation->BigLight.Get() : nullptr;
    if (hub_.CurrentRovuzaCharacterState != E_RovuzaCharacterStates::BigLight) {
        // The fall is clamped at 0: an intensity of 0.01 with a 0.02 s frame would otherwise
        // become -0.03.
        if (lamp && lamp->intensity > 0.0f)
            lamp->intensity = std::max(0.0f, lamp->intensity - kBigLightFallRate * dt);
        return;
    }
    // Reduze walking off (or doing anything else) ends the light; this frame's build-up still runs.
    if (!StandsOrTurns(hub_.CurrentCharacterState))
        DisableBigLight();
    // The rise is not clamped, so the lamp can end above 1.5 by less than one frame's time.
    if (lamp && lamp->intensity < kBigLightIntensity)
        lamp->intensity += dt;
    // Progress as a fraction of BigLightTweenTime: with a time of 2 s and a 0.02 s frame each step
    // adds 0.01, so the buttons are enabled after about 100 frames.
    hub_.currentBigLightTween += dt / hub_.BigLightTweenTime;
    if (hub_.currentBigLightTween < 1.0f) {
        ActivateBigLightObjects();
        return;
    }
    hub_.EnableAllRovuzaButtons();
    ActivateBigLightObjects();
    // Held at 1 so that it does not keep growing; the next frame's step lifts it past 1 again, and
    // this finished branch repeats for as long as the light is on.
    hub_.currentBigLightTween = 1.0f;
}

// --- The scan ------------------------------------------------------------------------------------

ScanWave* RovuzaAbilities::ScanEffect() {
    // Looked up only while the hub holds no effect, then kept there. The result is null without a
    // main camera or without a ScanWave on it, so callers check it.
    if (!hub_.Scanner)
        if (engine::Camera* camera = hub_.MainCam())
            hub_.Scanner = camera->GetComponent<ScanWave>();
    return hub_.Scanner.Get();
}

void RovuzaAbilities::OnScanObject() {
    // Only the front entry counts: if it is gone or has no ScanTarget the press does nothing, even
    // when a later entry could be scanned.
    engine::Transform* first = hub_.ScanObjects.empty() ? nullptr : hub_.ScanObjects.front().Get();
    auto* target = first ? first->gameObject()->GetComponent<ScanTarget>() : nullptr;
    if (!target)
        return;
    // Stopped at the press so that Reduze can settle within the grace second, after which
    // UpdateScanning fails the scan if he is doing anything but standing or turning.
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->StopMovement();
    hub_.CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Scanning;
    // The target is fixed here for the whole scan: the list may be reordered or rebuilt meanwhile,
    // and the object completed must be the one whose fabric is granted.
    hub_.scanableObject = target;
    hub_.focusObject = target->gameObject();
    // Each scan starts from the normal colours, since an earlier fade may have left these blends
    // at black.
    hub_.lerp_Leading = hub_.Leading;
    hub_.lerp_Middle = hub_.Middle;
    hub_.lerp_Trail = hub_.Trail;
    hub_.lerp_HorizontalBar = hub_.HorizontalBar;
    hub_.startScanLocation = target->transform()->position();
    if (ScanWave* scanner = ScanEffect())
        scanner->Origin = hub_.startScanLocation;
    hub_.currentScanObject = target->gameObject();
    // One number is both the wave's final distance and the seconds it takes to get there, because
    // scanDistance is set to the elapsed time. An ObjectSize of 3 grows for 3 s and succeeds at 4
    // s, after the hold.
    hub_.scanSizeAndTime = target->ObjectSize;
    PlaySoundAt(hub_.RovuzaScanStart, hub_.RovuzaLocation ? hub_.RovuzaLocation->Rotator.Get() : nullptr,
                1.0f);
    hub_.DisableAllRovuzaButtons();
}

// The state stays Scanning: the flag stops the timer in UpdateScanning and starts the fade in the
// error colours, and ResetScanner brings Idle back once that fade is over.
void RovuzaAbilities::FailScan() {
    if (ScanWave* scanner = ScanEffect())
        scanner->SetEnabled(false);
    if (hub_.scanableObject)
        hub_.scanableObject->BeingScanned = false;
    PlaySoundAt(hub_.RovuzaScanNegative, hub_.RovuzaLocation ? hub_.RovuzaLocation->Rotator.Get() : nullptr,
                1.0f);
    hub_.scanFailed = true;
}

// The order within a frame is: refresh the front target and its icon, clean up after an
// interruption, advance the scan or decide its outcome, then fade and write the colours to the
// material. The end is read from the lead colour last, so it sees this frame's blend.
void RovuzaAbilities::UpdateScanning() {
    const bool scanning = hub_.CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Scanning;
    engine::Transform* first = hub_.ScanObjects.empty() ? nullptr : hub_.ScanObjects.front().Get();
    if (first) {
        if (!scanning)
            hub_.scanableObject = first->gameObject()->GetComponent<ScanTarget>();
        // The size check covers a hub set up with fewer than three icons.
        if (kScanIconSlot < hub_.FeedBackIcons.size() && hub_.FeedBackIcons[kScanIconSlot]) {
            const AbilityIcons* abilities = Front<AbilityIcons>::Get();
            hub_.FeedBackIcons[kScanIconSlot]->OnTriggerFeedBackIcon(
                abilities ? abilities->OnGetIconRovuza(E_RovuzaAbility::Scan) : nullptr,
                hub_.PulseUpdateSpeed + 0.1f);
        }
    }
    if (!scanning) {
        // A time above 0 outside the Scanning state means something else took over mid-scan. If
        // OnBigLight runs during a scan, for example, it sets BigLight; the next update clears the
        // scan and leaves that state alone.
        if (hub_.currentScanTime > 0.0f)
            ResetScanner();
        return;
    }

    const float dt = engine::Time::deltaTime();
    ScanWave* scanner = ScanEffect();
    // Once either flag is set the timer stops and the target is no longer watched; only the fade
    // and the material update go on.
    if (!hub_.scanFailed && !hub_.scanSucces) {
        hub_.currentScanTime += dt;
        ScanTarget* target = hub_.scanableObject.Get();
        // The wave grows by one unit a second and its origin follows a moving target. Past the
        // target's size it keeps its last distance during the hold.
        if (target && hub_.currentScanTime <= hub_.scanSizeAndTime) {
            if (scanner) {
                scanner->SetEnabled(true);
                scanner->Origin = target->transform()->position();
                scanner->scanDistance = hub_.currentScanTime;
            }
            hub_.currentScanObject = target->gameObject();
            target->BeingScanned = true;
        }
        if (target && hub_.currentScanTime >= hub_.scanSizeAndTime + kScanHoldSeconds) {
            hub_.scanSucces = true;
            if (scanner)
                scanner->SetEnabled(false);
            target->BeingScanned = false;
            target->OnScanningComplete();
            PlayAbilityMusic();
            const std::string fabric(engine::EnumName(target->FabricReward));
            // A fabric the catalogue cannot define gives a warning in place of the popup. Without
            // a catalogue this whole step is skipped, yet the save below still runs.
            if (FabricCatalogue* fabrics = Front<FabricCatalogue>::Get(); fabrics && fabrics->HasCatalogue()) {
                fabrics->OnAddKnown(fabric);
                FabricDefinition* definition = fabrics->OnReturnFabricDefinition(fabric);
                if (!definition)
                    hub_.LogWarning("scan of '{}': the fabric catalogue has no fabric '{}'; no reward popup",
                                    target->gameObject()->name(), fabric);
                else if (UIManager* ui = UIManager::Instance.Get())
                    ui->OnTriggerFabricFeedBack(definition);
            }
            hub_.OnSavePlayerLocation();
        }
        // A target destroyed mid-scan fails the scan like one carried away.
        const engine::GameObject* watched = hub_.currentScanObject.Get();
        // One of these is enough: the target gone, more than 3.5 units from its start, no longer
        // Scanable, or Reduze neither standing nor turning after the first second. Walking at 0.8
        // s still passes; at 1.1 s it fails the scan.
        const bool failed =
            !target || !watched ||
            glm::distance(watched->transform()->position(), hub_.startScanLocation) > kScanMaxDrift ||
            !target->Scanable ||
            (hub_.currentScanTime > kScanGraceSeconds && !StandsOrTurns(hub_.CurrentCharacterState));
        if (failed)
            FailScan();
    }

    const auto fade = [this, dt](const engine::Color& lead, const engine::Color& mid,
                                 const engine::Color& trail, const engine::Color& bar) {
        // Despite its name this is the fade's progress: with ScanFadeOutSpeed 2 and a 0.02 s frame
        // it gains 0.04, so about 25 frames reach 1. Blending from the fixed start colours, not
        // from the last blend, keeps the fade even.
        hub_.fadeSpeed += dt * hub_.ScanFadeOutSpeed;
        hub_.lerp_Leading = engine::Color::Lerp(lead, engine::Color::Black, hub_.fadeSpeed);
        hub_.lerp_Middle = engine::Color::Lerp(mid, engine::Color::Black, hub_.fadeSpeed);
        hub_.lerp_Trail = engine::Color::Lerp(trail, engine::Color::Black, hub_.fadeSpeed);
        hub_.lerp_HorizontalBar = engine::Color::Lerp(bar, engine::Color::Black, hub_.fadeSpeed);
    };
    if (hub_.scanSucces)
        fade(hub_.Leading, hub_.Middle, hub_.Trail, hub_.HorizontalBar);
    if (hub_.scanFailed)
        fade(hub_.LeadingError, hub_.MiddleError, hub_.TrailError, hub_.HorizontalBarError);

    // The width swings between half and one and a half times the size: for a size of 3, from 1.5
    // to 4.5. It follows the global time, so a scan can begin anywhere in the swing.
    hub_.scanWidth = engine::Mathf::PingPong(engine::Time::time() * hub_.pulseSpeed, hub_.scanSizeAndTime) +
                     hub_.scanSizeAndTime * 0.5f;
    engine::Material* material = scanner ? scanner->Material.get() : nullptr;
    if (material) {
        material->SetFloat(kScanWidth, hub_.scanWidth);
        material->SetColor(kLeadColor, hub_.lerp_Leading);
        material->SetColor(kMidColor, hub_.lerp_Middle);
        material->SetColor(kTrailColor, hub_.lerp_Trail);
        material->SetColor(kHBarColor, hub_.lerp_HorizontalBar);
    }
    // The fade ends on opaque black, which the blend reaches exactly; a lead colour that is opaque
    // from the start ends the scan at once. Without a material the colour itself is the measure.
    const float leadAlpha = material ? material->GetColor(kLeadColor).a : hub_.lerp_Leading.a;
    // A lead colour with alpha 0.2 reads 0.6 halfway through the fade and 1 at its end, which
    // triggers the reset. Before an outcome the blend keeps its 0.2, so the scan goes on.
    if (leadAlpha == 1.0f)
        ResetScanner();
}

// Restores what the next scan relies on: OnScanObject does not clear the flags, the elapsed time
// or the fade progress itself.
void RovuzaAbilities::ResetScanner() {
    hub_.EnableAllRovuzaButtons();
    ScanWave* scanner = ScanEffect();
    if (scanner && scanner->Material)
        scanner->Material->SetFloat(kScanWidth, 0.0f);
    // An interrupted scan leaves neither the full-screen wave on nor its target marked as scanned.
    if (scanner)
        scanner->SetEnabled(false);
    if (hub_.scanableObject)
        hub_.scanableObject->BeingScanned = false;
    hub_.scanFailed = false;
    hub_.scanSucces = false;
    // The zero also tells UpdateScanning that nothing is left to clean up, so it does not reset
    // again every frame.
    hub_.currentScanTime = 0.0f;
    hub_.fadeSpeed = 0.0f;
    // What interrupted the scan (a cinematic lock, a camera shot) keeps Rovuza in its own state.
    if (hub_.CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Scanning)
        hub_.CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
}

} // namespace brisal
