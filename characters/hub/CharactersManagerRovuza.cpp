// Rovuza's side of the characters hub: its three abilities (activate, big light, scan), the
// tutorial's knitting-machine entry, its pointing and idle look, and its poses in the machines.

#include "characters/hub/CharactersManager.h"

#include "abilities/buttons/ReduzeAbility_Button.h"
#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/markers/RovuzaLocations.h"
#include "abilities/registry/AbilitiesDatabase.h"
#include "abilities/registry/PickupInfo.h"
#include "abilities/scan/ScanableObject.h"
#include "abilities/scan/ScannerEffect.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/look/ReduzeLookAtController.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/GameManager.h"
#include "creature/blueprint/BluePrintMachineController.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/fabrics/FabricInfo.h"
#include "creature/feedback/FeedBackIcon.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/magnet/MagnetMachineController.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Enum.h"
#include "engine/core/Name.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <string>

namespace brisal {

namespace {

// The same name schedules and cancels the timed call, so both uses must keep matching the name of
// the method to be called.
const engine::Name kLocationNotFound("LocationNotFound");
const engine::Name kBigLightParameter("BigLight");
// These five names have to match the properties of the scanner's material, since UpdateScanning
// writes the wave's width and colours through them.
const engine::Name kScanWidth("_ScanWidth");
const engine::Name kLeadColor("_LeadColor");
const engine::Name kMidColor("_MidColor");
const engine::Name kTrailColor("_TrailColor");
const engine::Name kHBarColor("_HBarColor");

/// Rovuza's machine visits end on their own after this long when nothing completes them.
constexpr float kActivateWatchdogSeconds = 5.0f;
// UpdateBigLight adds dt while the lamp is below this value, so the light takes about 1.5 s to
// build up and may end up to one frame's step above it.
constexpr float kBigLightIntensity = 1.5f;
// Intensity lost per second once the light is off: from 1.5 the lamp is dark after about 0.75 s,
// twice as fast as it rose.
constexpr float kBigLightFallRate = 2.0f;
constexpr float kBigLightTurnRate = 4.0f;
constexpr float kBigLightSpotAngle = 160.0f;
constexpr float kSpotAngle = 10.0f;
// Used through Rate as a share of the remaining gap per second, so the cone changes quickly at
// first and then settles.
constexpr float kSpotAngleRate = 2.0f;
/// Ground (8) and the layers 20 and 21 of the pointable scenery and the glowing mushrooms.
constexpr int kMouseRayLayers = 3145984;
constexpr float kPointRate = 4.0f;
constexpr float kScanTurnRate = 8.0f;
constexpr float kCalmRate = 1.0f;
constexpr float kMachineMoveRate = 1.0f;
constexpr float kMachineHover = 2.0f;
constexpr int kIdleGlanceOdds = 150;
constexpr float kIdleMaxPitch = 20.0f;
/// The scan holds this long after the wave reached its size, and Reduze may shuffle this long
/// after the press.
constexpr float kScanHoldSeconds = 1.0f;
// Reduze's state is not checked until the scan has run this long, so a walk that is still ending
// does not fail the scan at once.
constexpr float kScanGraceSeconds = 1.0f;
// The greatest distance the target may be from where it stood at the press; beyond it the scan
// fails.
constexpr float kScanMaxDrift = 3.5f;
// Index of the scan's icon in FeedBackIcons, counted from zero. UpdateScanning checks the list's
// size before using it.
constexpr size_t kScanIconSlot = 2;
constexpr int kKnittingAnimation = 9;
constexpr int kMachineAnimation = 0;

const engine::Quaternion& StraightDown() {
    static const engine::Quaternion down = engine::QuaternionMath::Euler(90.0f, 0.0f, 0.0f);
    return down;
}

// The weight for one frame's blend. With k = 8 and dt = 0.02 it is 0.16; from dt = 0.125 upwards
// it stays at 1, so a slow frame ends on the target and not beyond it.
float Rate(float k, float dt) {
    return std::clamp(k * dt, 0.0f, 1.0f);
}

// Each call covers a share of what is left, so this is an easing turn and not one of constant
// speed.
void TurnTowards(engine::Transform& rotator, const engine::Quaternion& target, float k, float dt) {
    rotator.SetRotation(engine::QuaternionMath::Lerp(rotator.rotation(), target, Rate(k, dt)));
}

// LookRotation needs a direction, not a place, hence the subtraction of the rotator's own
// position.
void TurnTowardsPoint(engine::Transform& rotator, const engine::Vector3& point, float k, float dt) {
    TurnTowards(rotator, engine::QuaternionMath::LookRotation(point - rotator.position()), k, dt);
}

// The states of Reduze in which a big light or a scan may go on. Anything else ends the light, or
// fails the scan once the grace time is over.
bool StandsOrTurns(E_CharacterStates state) {
    return state == E_CharacterStates::Idle || state == E_CharacterStates::Rotating;
}

// Works for each machine type that has a RovuzaEnterObject, and passes a missing machine on as
// null.
template <class Machine>
engine::GameObject* SpotOf(const engine::Ref<Machine>& machine) {
    return machine ? machine->RovuzaEnterObject.Get() : nullptr;
}

} // namespace

// --- The presses ---------------------------------------------------------------------------------

void CharactersManager::OnUseAbilityRovuza(E_RovuzaAbility _ability) {
    // Pressing another ability ends the big light first, and the new ability then starts from
    // Idle. Pressing the big light again is left to OnBigLight, which switches it off.
    if (CurrentRovuzaCharacterState == E_RovuzaCharacterStates::BigLight && _ability != E_RovuzaAbility::BigLight) {
        DisableBigLight();
    } else if (CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Scanning && _ability == E_RovuzaAbility::Scan) {
        // A second press (only possible by other means than the disabled buttons) calls the scan
        // off: it fails and fades out like any failed scan.
        if (!scanFailed)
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
        // The pending call is dropped before a new one is set, so a second press restarts the five
        // seconds instead of leaving two calls waiting. The timer starts even when OnActivate
        // found no machine.
        CancelInvoke(kLocationNotFound);
        Invoke(kLocationNotFound, kActivateWatchdogSeconds);
        break;
    default:
        break;
    }
}

// Walks the objects in list order and toggles the first machine it finds, so one press reaches at
// most one machine. Empty entries and objects without a machine are passed over.
void CharactersManager::OnActivate() {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui)
        return;
    for (size_t i = 0; i < RovuzaAbilityObjects.size(); ++i) {
        engine::Transform* entry = RovuzaAbilityObjects[i].Get();
        if (!entry)
            continue;
        engine::GameObject* object = entry->gameObject();
        // Among the kinds on one object, the knitting machine comes first.
        if (auto* knitting = object->GetComponent<KnittingMachineController>())
            ui->OnToggleKnittingMachine(knitting);
        else if (auto* blueprint = object->GetComponent<BluePrintMachineController>())
            ui->OnToggleBluePrintMachine(blueprint);
        else if (auto* memory = object->GetComponent<MemoryMachineController>())
            ui->OnToggleMemoryMachine(memory);
        else if (auto* moon = object->GetComponent<MoonMemoryMachineController>())
            ui->OnToggleMoonMemoryMachine(moon);
        else if (auto* magnet = object->GetComponent<MagnetMachineController>())
            ui->OnToggleMagnetMachine(magnet);
        else
            continue;
        // Reached after a machine was toggled; an object of no known kind has already moved on to
        // the next entry.
        AwesomeMusic();
        return;
    }
}

// The tutorial's version of OnActivate: it looks for knitting machines alone, and enters the
// machine where the normal press toggles it.
void CharactersManager::OnTutorialActivate() {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui)
        return;
    for (size_t i = 0; i < RovuzaAbilityObjects.size(); ++i) {
        engine::Transform* entry = RovuzaAbilityObjects[i].Get();
        auto* knitting = entry ? entry->gameObject()->GetComponent<KnittingMachineController>() : nullptr;
        if (!knitting)
            continue;
        ui->OnEnterTutorialKnittingMachine(knitting);
        AwesomeMusic();
        return;
    }
}

void CharactersManager::OnTutorialDeactivate() {
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnExitTutorialKnittingMachine();
    // Stands outside the check for the UI, so Rovuza returns to Idle and its normal light even
    // when there is no UIManager.
    DisableBigLight();
}

// Appends the three abilities in the order Activate, BigLight, Scan. It does not clear the list,
// so each further call would add the three again.
void CharactersManager::OnSetupAbilitiesRovuza() {
    for (E_RovuzaAbility ability : {E_RovuzaAbility::Activate, E_RovuzaAbility::BigLight, E_RovuzaAbility::Scan})
        CurrentAbilitiesRovuza.push_back(RovuzaAbilityInfo{ability, nullptr, false, true});
}

// --- The big light -------------------------------------------------------------------------------

void CharactersManager::SetMainLightEnabled(bool value) const {
    // Each link from the location to the lamp may be absent, and then nothing happens. The Light
    // component is switched, not its object, so UpdateRovuzaRotating can still adjust the cone
    // while the lamp is off.
    engine::GameObject* light = RovuzaLocation ? RovuzaLocation->MainLight.Get() : nullptr;
    if (auto* lamp = light ? light->GetComponent<engine::Light>() : nullptr)
        lamp->SetEnabled(value);
}

void CharactersManager::ToggleBigLightButtons(bool value) {
    for (const auto& button : AllButtonsRovuza)
        if (button && button->Ability == E_RovuzaAbility::BigLight)
            button->OnToggle(value);
}

// Works as a toggle: in the BigLight state it switches the light off, in any other state it
// switches it on.
void CharactersManager::OnBigLight() {
    if (CurrentRovuzaCharacterState == E_RovuzaCharacterStates::BigLight) {
        bigLightTime = 0.0f;
        if (RovuzaRotator)
            bigLightQuat = RovuzaRotator->transform()->rotation();
        DisableBigLight();
        return;
    }
    // Reduze has to stand still first, because UpdateBigLight ends the light as soon as Reduze is
    // neither idle nor rotating.
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->StopMovement();
    EnableBigLight();
}

// Starts the full big light: the narrow main light gives way, the turn and the build-up start from
// zero, and the BigLight state lets UpdateBigLight and UpdateRovuzaRotating take over from the
// next update.
void CharactersManager::EnableBigLight() {
    AwesomeMusic();
    SetMainLightEnabled(false);
    bigLightTime = 0.0f;
    // The rotation is stored once as the fixed start of the turn. UpdateRovuzaRotating blends from
    // it by bigLightTime, which must start at zero together with it.
    if (RovuzaRotator)
        bigLightQuat = RovuzaRotator->transform()->rotation();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::BigLight;
    // Objects gathered before this light are forgotten, so they are not activated by it.
    RovuzaBigLightObjects.clear();
    currentBigLightTween = 0.0f;
    if (RovuzaAnimator)
        RovuzaAnimator->SetBool(kBigLightParameter, true);
    if (RovuzaLocation && RovuzaLocation->BiglightParticles)
        RovuzaLocation->BiglightParticles->SetActive(true);
    ToggleBigLightButtons(true);
}

// The animation, particles and buttons of the big light without its state or its downward turn.
// The machine visits use it and then set their own state, so the objects in the list are not
// activated.
void CharactersManager::SemiEnableBigLight() {
    RovuzaBigLightObjects.clear();
    currentBigLightTween = 0.0f;
    if (RovuzaAnimator)
        RovuzaAnimator->SetBool(kBigLightParameter, true);
    if (RovuzaLocation && RovuzaLocation->BiglightParticles)
        RovuzaLocation->BiglightParticles->SetActive(true);
    SetMainLightEnabled(false);
    ToggleBigLightButtons(true);
}

// Ends both the full and the partial big light. It sets the state to Idle whatever it was, so a
// caller that wants another state has to set it afterwards. The big lamp is not cut here:
// UpdateBigLight fades it out.
void CharactersManager::DisableBigLight() {
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
    if (RovuzaLocation && RovuzaLocation->BiglightParticles)
        RovuzaLocation->BiglightParticles->SetActive(false);
    SetMainLightEnabled(true);
    if (RovuzaAnimator)
        RovuzaAnimator->SetBool(kBigLightParameter, false);
    ToggleBigLightButtons(false);
}

void CharactersManager::ActivateBigLightObjects() {
    // By index: a responder may change the scene while it answers.
    for (size_t i = 0; i < RovuzaBigLightObjects.size(); ++i) {
        // An entry may have become empty since it was gathered, and its object may carry no
        // marker; both are passed over.
        engine::Transform* entry = RovuzaBigLightObjects[i].Get();
        if (auto* marker = entry ? entry->gameObject()->GetComponent<RovuzaAbility_Object>() : nullptr)
            marker->Activate(E_RovuzaAbility::BigLight);
    }
}

// Runs each frame: it fades the lamp outside the BigLight state, and inside it builds the lamp up
// and keeps activating the gathered objects. The buttons are enabled once the build-up time has
// passed.
void CharactersManager::UpdateBigLight() {
    const float dt = engine::Time::deltaTime();
    engine::Light* lamp = RovuzaLocation ? RovuzaLocation->BigLight.Get() : nullptr;
    if (CurrentRovuzaCharacterState != E_RovuzaCharacterStates::BigLight) {
        // With dt = 0.02 each frame takes off 0.04. The lower bound of zero keeps the last step
        // from making the intensity negative.
        if (lamp && lamp->intensity > 0.0f)
            lamp->intensity = std::max(0.0f, lamp->intensity - kBigLightFallRate * dt);
        return;
    }
    // Reduze walking off (or doing anything else) ends the light; this frame's build-up still runs.
    if (!StandsOrTurns(CurrentCharacterState))
        DisableBigLight();
    if (lamp && lamp->intensity < kBigLightIntensity)
        lamp->intensity += dt;
    // Progress from 0 to 1 over BigLightTweenTime seconds. With a time of 2 s and dt = 0.02 each
    // frame adds 0.01.
    currentBigLightTween += dt / BigLightTweenTime;
    if (currentBigLightTween < 1.0f) {
        ActivateBigLightObjects();
        return;
    }
    // From full progress on, this runs every frame the light stays on, because the value is set
    // back to 1 below and the next step passes it again.
    EnableAllRovuzaButtons();
    ActivateBigLightObjects();
    currentBigLightTween = 1.0f;
}

// --- The scan ------------------------------------------------------------------------------------

ScannerEffect* CharactersManager::ScanEffect() {
    // The effect is looked up on first use and then kept. If there is no camera or no effect yet,
    // the member stays empty and the next call tries again, so callers must check the result.
    if (!Scanner)
        if (engine::Camera* camera = MainCam())
            Scanner = camera->GetComponent<ScannerEffect>();
    return Scanner.Get();
}

// Starts a scan of the first object in ScanObjects. If that entry is empty or cannot be scanned,
// it returns before changing the state, the movement or the buttons. UpdateScanning then carries
// the scan on frame by frame.
void CharactersManager::OnScanObject() {
    engine::Transform* first = ScanObjects.empty() ? nullptr : ScanObjects.front().Get();
    auto* target = first ? first->gameObject()->GetComponent<ScanableObject>() : nullptr;
    if (!target)
        return;
    // As with the big light, Reduze is stopped first, since walking on would fail the scan after
    // the grace time.
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->StopMovement();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Scanning;
    // The target is fixed here for the whole scan: the list may be reordered or rebuilt meanwhile,
    // and the object completed must be the one whose fabric is granted.
    scanableObject = target;
    focusObject = target->gameObject();
    // The last scan faded these colours to black, so they are set back to the normal ones before
    // the wave shows again.
    lerp_Leading = Leading;
    lerp_Middle = Middle;
    lerp_Trail = Trail;
    lerp_HorizontalBar = HorizontalBar;
    // Serves twice: as the wave's first origin and as the fixed point from which UpdateScanning
    // measures how far the target has drifted.
    startScanLocation = target->transform()->position();
    if (ScannerEffect* scanner = ScanEffect())
        scanner->Origin = startScanLocation;
    currentScanObject = target->gameObject();
    // One number is both size and time, as the wave grows one unit per second. An object of size 3
    // is covered after 3 s and completes after 4 s, with the one-second hold.
    scanSizeAndTime = target->ObjectSize;
    PlayAt(RovuzaScanStart, RovuzaLocation ? RovuzaLocation->Rotator.Get() : nullptr, 1.0f);
    // The buttons stay off for the scan and its fade; ResetScanner enables them again.
    DisableAllRovuzaButtons();
}

// Marks the scan as failed but leaves the Scanning state on. UpdateScanning then fades the error
// colours to black and calls ResetScanner, which returns Rovuza to Idle.
void CharactersManager::FailScan() {
    if (ScannerEffect* scanner = ScanEffect())
        scanner->SetEnabled(false);
    if (scanableObject)
        scanableObject->BeingScanned = false;
    PlayAt(RovuzaScanNegative, RovuzaLocation ? RovuzaLocation->Rotator.Get() : nullptr, 1.0f);
    scanFailed = true;
}

void CharactersManager::UpdateScanning() {
    const bool scanning = CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Scanning;
    engine::Transform* first = ScanObjects.empty() ? nullptr : ScanObjects.front().Get();
    if (first) {
        // Between scans the target follows the head of the list. During a scan it stays as
        // OnScanObject set it, so a reordered list cannot swap it.
        if (!scanning)
            scanableObject = first->gameObject()->GetComponent<ScanableObject>();
        if (kScanIconSlot < FeedBackIcons.size() && FeedBackIcons[kScanIconSlot]) {
            const AbilitiesDatabase* abilities = AbilitiesDatabase::Instance.Get();
            FeedBackIcons[kScanIconSlot]->OnTriggerFeedBackIcon(
                abilities ? abilities->OnGetIconRovuza(E_RovuzaAbility::Scan) : nullptr, PulseUpdateSpeed + 0.1f);
        }
    }
    if (!scanning) {
        // Time left on the clock outside the Scanning state means that something else took over in
        // the middle of a scan. ResetScanner sets the clock to zero, so this happens once per
        // interruption.
        if (currentScanTime > 0.0f)
            ResetScanner();
        return;
    }

    const float dt = engine::Time::deltaTime();
    ScannerEffect* scanner = ScanEffect();
    // The clock, the wave and the failure checks stop once there is an outcome; after that only
    // the fade below goes on.
    if (!scanFailed && !scanSucces) {
        currentScanTime += dt;
        ScanableObject* target = scanableObject.Get();
        if (target && currentScanTime <= scanSizeAndTime) {
            if (scanner) {
                scanner->SetEnabled(true);
                // The origin is renewed each frame, so the wave stays centred on a target that
                // moves within the allowed drift.
                scanner->Origin = target->transform()->position();
                scanner->scanDistance = currentScanTime;
            }
            currentScanObject = target->gameObject();
            target->BeingScanned = true;
        }
        // Between the full size and the end of the hold neither this block nor the one above runs.
        // For a size of 3 that is the time from 3 s to 4 s, in which the scan can still fail.
        if (target && currentScanTime >= scanSizeAndTime + kScanHoldSeconds) {
            scanSucces = true;
            if (scanner)
                scanner->SetEnabled(false);
            target->BeingScanned = false;
            target->OnScanningComplete();
            AwesomeMusic();
            // The enumerator's name is the key into the fabric catalogue, so renaming an
            // enumerator without renaming its fabric breaks the lookup.
            const std::string fabric(engine::EnumName(target->FabricReward));
            if (FabricDatabase* fabrics = FabricDatabase::Instance.Get()) {
                // The fabric is made known before the record is read. A missing catalogue entry
                // therefore costs the popup, not this step.
                fabrics->OnAddKnown(fabric);
                const FabricInfo record = fabrics->OnReturnFabric(fabric);
                if (!record.Fabric)
                    LogWarning("scan of '{}': the fabric catalogue has no fabric '{}'; no reward popup",
                               target->gameObject()->name(), fabric);
                else if (UIManager* ui = UIManager::Instance.Get())
                    ui->OnTriggerFabricFeedBack(record.Fabric.Get());
            }
            // Saves after the fabric was added, so the save follows the reward. It runs whether or
            // not a popup could be shown.
            OnSavePlayerLocation();
        }
        // A target destroyed mid-scan fails the scan like one carried away.
        const engine::GameObject* watched = currentScanObject.Get();
        // The order matters: the null checks come first, so the distance and the Scanable flag are
        // read from live objects. Walking is forgiven early on: at 0.6 s it does not count, at 1.2
        // s it fails the scan.
        const bool failed =
            !target || !watched ||
            glm::distance(watched->transform()->position(), startScanLocation) > kScanMaxDrift ||
            !target->Scanable || (currentScanTime > kScanGraceSeconds && !StandsOrTurns(CurrentCharacterState));
        if (failed)
            FailScan();
    }

    // Blends from the colours passed in, not from the last frame's result, so the fade is even and
    // ends exactly on black.
    const auto fade = [this, dt](const engine::Color& lead, const engine::Color& mid, const engine::Color& trail,
                                 const engine::Color& bar) {
        // Despite its name this is the fade's progress, summed over frames. With a
        // ScanFadeOutSpeed of 0.5 and dt = 0.02 it grows by 0.01 a frame and reaches 1 after about
        // 2 s.
        fadeSpeed += dt * ScanFadeOutSpeed;
        lerp_Leading = engine::Color::Lerp(lead, engine::Color::Black, fadeSpeed);
        lerp_Middle = engine::Color::Lerp(mid, engine::Color::Black, fadeSpeed);
        lerp_Trail = engine::Color::Lerp(trail, engine::Color::Black, fadeSpeed);
        lerp_HorizontalBar = engine::Color::Lerp(bar, engine::Color::Black, fadeSpeed);
    };
    if (scanSucces)
        fade(Leading, Middle, Trail, HorizontalBar);
    // The error colours replace the normal ones at the start of the fade, so a failed scan changes
    // colour on the frame in which it fails.
    if (scanFailed)
        fade(LeadingError, MiddleError, TrailError, HorizontalBarError);

    // The width swings between half and one and a half times the object's size: for a size of 3,
    // PingPong gives 0 to 3 and the sum runs from 1.5 to 4.5.
    scanWidth = engine::Mathf::PingPong(engine::Time::time() * pulseSpeed, scanSizeAndTime) + scanSizeAndTime * 0.5f;
    engine::Material* material = scanner ? scanner->Material.get() : nullptr;
    if (material) {
        material->SetFloat(kScanWidth, scanWidth);
        material->SetColor(kLeadColor, lerp_Leading);
        material->SetColor(kMidColor, lerp_Middle);
        material->SetColor(kTrailColor, lerp_Trail);
        material->SetColor(kHBarColor, lerp_HorizontalBar);
    }
    // The fade ends on opaque black, which the blend reaches exactly; a lead colour that is opaque
    // from the start ends the scan at once. Without a material the colour itself is the measure.
    const float leadAlpha = material ? material->GetColor(kLeadColor).a : lerp_Leading.a;
    if (leadAlpha == 1.0f)
        ResetScanner();
}

// Clears up after a scan, both when the fade has ended and when another state broke in. It puts
// the flags, the clock and the fade back to zero, which OnScanObject relies on, since it does not
// reset them itself.
void CharactersManager::ResetScanner() {
    EnableAllRovuzaButtons();
    ScannerEffect* scanner = ScanEffect();
    if (scanner && scanner->Material)
        scanner->Material->SetFloat(kScanWidth, 0.0f);
    // An interrupted scan leaves neither the full-screen wave on nor its target marked as scanned.
    if (scanner)
        scanner->SetEnabled(false);
    if (scanableObject)
        scanableObject->BeingScanned = false;
    scanFailed = false;
    scanSucces = false;
    // The zero also tells UpdateScanning that no interrupted scan is waiting to be cleared.
    currentScanTime = 0.0f;
    fadeSpeed = 0.0f;
    // What interrupted the scan (a cinematic lock, a camera shot) keeps Rovuza in its own state.
    if (CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Scanning)
        CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
}

// --- Pointing and poses --------------------------------------------------------------------------

void CharactersManager::UpdateRovuzaRotating() {
    const float dt = engine::Time::deltaTime();
    // Set afresh each frame, so the wide cone lasts no longer than the BigLight state that asks
    // for it.
    rovuzaLightAngle = kSpotAngle;
    // Off by default, on again in the Scanning case: the beam follows the state without a separate
    // step at the end of a scan.
    if (ScanBeam)
        ScanBeam->emission.enabled = false;
    rotationSpeed = kPointRate;

    const bool inGame = GameManager::Instance && GameManager::Instance->CurrentGameState == GameState::IsGame;
    engine::Transform* rotator = RovuzaRotator ? RovuzaRotator->transform() : nullptr;
    // Idle and a game that is not running look the same. The state is not overwritten, so a scan
    // or a visit picks up its pose again afterwards.
    if (CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Idle || !inGame) {
        rotationSpeed = kCalmRate;
        IdleLook(dt);
    } else {
        switch (CurrentRovuzaCharacterState) {
        case E_RovuzaCharacterStates::LookAtMouse:
            PointAtMouse(dt);
            break;
        case E_RovuzaCharacterStates::BigLight:
            rovuzaLightAngle = kBigLightSpotAngle;
            // bigLightTime comes from EnableBigLight as zero and grows by 4 per second, so Rovuza
            // points down after about a quarter of a second and is then held by not being turned
            // any more.
            if (bigLightTime <= 1.0f && rotator) {
                bigLightTime += kBigLightTurnRate * dt;
                rotator->SetRotation(engine::QuaternionMath::Lerp(bigLightQuat, StraightDown(), bigLightTime));
            }
            break;
        case E_RovuzaCharacterStates::Scanning:
            rotationSpeed = kScanTurnRate;
            if (ScanBeam)
                ScanBeam->emission.enabled = true;
            // Aims at the target's present position, so Rovuza follows it if it moves. The target
            // may be gone in the middle of a scan, hence the check.
            if (rotator && scanableObject)
                TurnTowardsPoint(*rotator, scanableObject->transform()->position(), kScanTurnRate, dt);
            break;
        case E_RovuzaCharacterStates::LockedCinematic: {
            rotationSpeed = kCalmRate;
            engine::GameObject* body = ReduzeBody();
            auto* look = body ? body->GetComponent<ReduzeLookAtController>() : nullptr;
            if (look && look->CurrentLookAtObject && rotator) {
                // Stored in the member and not in a local, so that IdleLook goes on from the same
                // direction when the look-at object is lost.
                newRotation = engine::QuaternionMath::LookRotation(look->CurrentLookAtObject->transform()->position() -
                                                                   rotator->position());
                TurnTowards(*rotator, newRotation, kCalmRate, dt);
            } else {
                IdleLook(dt);
            }
            break;
        }
        default:
            PoseInMachine(dt);
            break;
        }
    }

    engine::GameObject* light = RovuzaLocation ? RovuzaLocation->MainLight.Get() : nullptr;
    // The cone keeps easing while the main light is switched off for the big light. When
    // DisableBigLight turns the lamp on again, it starts from the width reached so far and narrows
    // from there.
    if (auto* lamp = light ? light->GetComponent<engine::Light>() : nullptr)
        lamp->spotAngle = engine::Mathf::Lerp(lamp->spotAngle, rovuzaLightAngle, Rate(kSpotAngleRate, dt));
}

// Aims Rovuza and places the LookatMouse mark. The rotator and the mark are each optional, but
// without a camera there is no ray and nothing changes.
void CharactersManager::PointAtMouse(float dt) {
    engine::Camera* camera = MainCam();
    engine::Transform* rotator = RovuzaRotator ? RovuzaRotator->transform() : nullptr;
    engine::GameObject* mark = ReduzeLocation ? ReduzeLocation->LookatMouse.Get() : nullptr;
    if (!camera)
        return;
    engine::RaycastHit hit;
    if (CurrentControlScheme == E_ControlScheme::Controller) {
        // The stick turns the camera, and Rovuza with it, whether or not the view's centre hits.
        if (rotator)
            TurnTowards(*rotator, camera->transform()->rotation(), kPointRate, dt);
        // The point (0.5, 0.5) is the centre of the view. The cast uses RovuzaLayerMask, while the
        // mouse uses the fixed layers of kMouseRayLayers.
        if (engine::Physics::Raycast(camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}), hit, engine::Physics::Infinity,
                                     RovuzaLayerMask) &&
            mark)
            mark->transform()->SetPosition(hit.point);
        return;
    }
    // When the ray hits nothing on these layers, Rovuza keeps its direction and the mark its
    // place.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                  engine::Physics::Infinity, kMouseRayLayers))
        return;
    if (rotator)
        TurnTowardsPoint(*rotator, hit.point, kPointRate, dt);
    if (mark)
        mark->transform()->SetPosition(hit.point);
}

// Drifts towards newRotation at rotationSpeed, which UpdateRovuzaRotating sets to the calm rate
// before each call.
void CharactersManager::IdleLook(float dt) {
    // Without Rovuza's rig there is no one to glance around, and nothing to draw for.
    if (!RovuzaRotator)
        return;
    engine::Random& random = engine::Random::Global();
    // A roll of 0 out of 0 to 149 picks the next glance. Until then the old target stays, so
    // Rovuza settles on it and rests.
    if (random.RangeInclusive(0, kIdleGlanceOdds - 1) == 0) {
        const engine::Vector3 angles = engine::QuaternionMath::EulerAngles(random.rotation());
        // Rovuza glances around and down, never far up.
        newRotation = engine::QuaternionMath::Euler(std::min(angles.x, kIdleMaxPitch), angles.y, 0.0f);
    }
    TurnTowards(*RovuzaRotator->transform(), newRotation, rotationSpeed, dt);
}

// Finds the enter object that belongs to the present state. It returns null without a UIManager,
// without a current machine of that kind, or in a state that is not a machine state.
engine::GameObject* CharactersManager::CurrentMachineSpot() const {
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui)
        return nullptr;
    switch (CurrentRovuzaCharacterState) {
    case E_RovuzaCharacterStates::EnteringKnittingMachine:
    case E_RovuzaCharacterStates::InKnittingMachine:
        return SpotOf(ui->CurrentKnittingMachine);
    case E_RovuzaCharacterStates::EnteringBluePrintMachine:
    case E_RovuzaCharacterStates::InBluePrintMachine:
        return SpotOf(ui->CurrentBluePrintMachine);
    case E_RovuzaCharacterStates::EnteringMemoryMachine:
    case E_RovuzaCharacterStates::InMemoryMachine:
        // There is no separate state for the moon memory machine, so the choice depends on which
        // machine is current, with the moon one first.
        return ui->CurrentMoonMemoryMachine ? SpotOf(ui->CurrentMoonMemoryMachine)
                                            : SpotOf(ui->CurrentMemoryMachine);
    case E_RovuzaCharacterStates::EnteringMagnetMachine:
    case E_RovuzaCharacterStates::InMagnetMachine:
        return SpotOf(ui->CurrentMagnetMachine);
    default:
        return nullptr;
    }
}

// Moves Rovuza a little each frame: to a point above the machine while entering, then down to the
// mark itself once inside. The spot is looked up every frame, so posing stops as soon as the
// machine is no longer current.
void CharactersManager::PoseInMachine(float dt) {
    engine::Transform* rotator = RovuzaRotator ? RovuzaRotator->transform() : nullptr;
    engine::Transform* body = RovuzaObject ? RovuzaObject->transform() : nullptr;
    const E_RovuzaCharacterStates state = CurrentRovuzaCharacterState;
    if (state == E_RovuzaCharacterStates::InKnittingMachine && rotator)
        TurnTowards(*rotator, StraightDown(), kPointRate, dt);
    // A machine state with no machine of that kind current (after an exit, or set by a cinematic)
    // keeps Rovuza where it is.
    const engine::GameObject* spot = CurrentMachineSpot();
    if (!spot)
        return;
    const engine::Transform& mark = *spot->transform();
    switch (state) {
    // The hover point lies along the mark's up axis. At rate 1 and dt = 0.02 each frame covers 2%
    // of the remaining way, so the approach slows near its end.
    case E_RovuzaCharacterStates::EnteringKnittingMachine:
    case E_RovuzaCharacterStates::EnteringBluePrintMachine:
    case E_RovuzaCharacterStates::EnteringMagnetMachine:
    case E_RovuzaCharacterStates::EnteringMemoryMachine:
        if (body)
            body->SetPosition(engine::VectorMath::Lerp(body->position(), mark.position() + mark.up() * kMachineHover,
                                                       Rate(kMachineMoveRate, dt)));
        break;
    case E_RovuzaCharacterStates::InKnittingMachine:
        if (body)
            body->SetPosition(engine::VectorMath::Lerp(body->position(), mark.position(), Rate(kMachineMoveRate, dt)));
        break;
    case E_RovuzaCharacterStates::InBluePrintMachine:
    case E_RovuzaCharacterStates::InMagnetMachine:
    case E_RovuzaCharacterStates::InMemoryMachine:
        // Multiplying by the mark's rotation first makes "down" relative to the machine, so a
        // turned or tilted machine gets a matching pose.
        if (rotator)
            TurnTowards(*rotator, mark.rotation() * StraightDown(), kPointRate, dt);
        if (body)
            body->SetPosition(engine::VectorMath::Lerp(body->position(), mark.position(), Rate(kMachineMoveRate, dt)));
        break;
    default:
        break;
    }
}

// --- The machine visits --------------------------------------------------------------------------

void CharactersManager::OnEnteredKnittingMachine() {
    // The partial light comes first and the state second. Setting InKnittingMachine is what makes
    // PoseInMachine lower Rovuza from the hover point onto the mark.
    SemiEnableBigLight();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InKnittingMachine;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kKnittingAnimation);
    // With nothing carried the pickup icon needs no update, so the method ends here.
    if (!CurrentPickedUpObject)
        return;
    // The carried copy is let go, not destroyed: the knitting machine takes Reduze apart.
    CurrentPickedUpObject.Reset();
    if (UIManager* ui = UIManager::Instance.Get())
        if (ui->GameUIController)
            ui->GameUIController->OnUpdatePickupIcon(PickupInfo{});
}

// Same order as for the knitting machine, but with the general machine animation and without
// letting go of the carried object.
void CharactersManager::OnEnteredBluePrintMachine() {
    SemiEnableBigLight();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InBluePrintMachine;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kMachineAnimation);
}

// InMemoryMachine covers the moon memory machine as well; CurrentMachineSpot tells the two apart.
void CharactersManager::OnEnteredMemoryMachine() {
    SemiEnableBigLight();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InMemoryMachine;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kMachineAnimation);
}

void CharactersManager::OnEnteredMagnetMachine() {
    SemiEnableBigLight();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InMagnetMachine;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kMachineAnimation);
}

// Undoes the entry in two halves: DisableBigLight resets Rovuza's light and state, and
// OnBackToIdle ends the busy animation started on entry. The second half is skipped when there is
// no movement controller.
void CharactersManager::OnExitKnittingMachine() {
    DisableBigLight();
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBackToIdle();
}

void CharactersManager::OnExitBluePrintMachine() {
    DisableBigLight();
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBackToIdle();
}

void CharactersManager::OnExitMemoryMachine() {
    DisableBigLight();
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBackToIdle();
}

// Leaves Rovuza in Idle, so the next update goes to IdleLook and no longer to PoseInMachine.
void CharactersManager::OnExitMagnetMachine() {
    DisableBigLight();
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBackToIdle();
}

} // namespace brisal
