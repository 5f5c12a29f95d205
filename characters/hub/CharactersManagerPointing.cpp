// Rovuza's pointing and idle look, and its poses and Reduze's side of the machine visits.

#include "characters/hub/CharactersManager.h"

#include "characters/fronts/Machines.h"
#include "characters/fronts/RovuzaAnchors.h"
#include "characters/fronts/ScanFronts.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/look/ReduzeLookAtController.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/common/PickupInfo.h"
#include "core/flow/GameManager.h"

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
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <string>

namespace brisal {

namespace {

// Added to bigLightTime per second, so the turn to straight down takes about a quarter of a
// second: 1 / 4.0 = 0.25.
constexpr float kBigLightTurnRate = 4.0f;
constexpr float kBigLightSpotAngle = 160.0f;
constexpr float kSpotAngle = 10.0f;
// Share of the remaining gap closed per second. At a frame of 0.02 s the cone moves 2.0 * 0.02 =
// 4% of the way to its target angle.
constexpr float kSpotAngleRate = 2.0f;
/// Ground (8) and the layers 20 and 21 of the pointable scenery and the glowing mushrooms.
constexpr int kMouseRayLayers = 3145984;
constexpr float kPointRate = 4.0f;
constexpr float kScanTurnRate = 8.0f;
constexpr float kCalmRate = 1.0f;
constexpr float kMachineMoveRate = 1.0f;
constexpr float kMachineHover = 2.0f;
// One frame in this many, on average, draws a new glance. The chance is per frame, not per second:
// at 60 frames a second that is about one glance every 2.5 s.
constexpr int kIdleGlanceOdds = 150;
constexpr float kIdleMaxPitch = 20.0f;
constexpr int kKnittingAnimation = 9;
constexpr int kMachineAnimation = 0;

// The rotation is built on the first call and kept for the whole run, so the returned reference
// stays valid.
const engine::Quaternion& StraightDown() {
    static const engine::Quaternion down = engine::QuaternionMath::Euler(90.0f, 0.0f, 0.0f);
    return down;
}

// Turns a per-second rate into a blend weight for one frame: k = 4 and dt = 0.02 give 0.08. The
// clamp matters on a long frame: with dt = 0.5 the product is 2, and the weight of 1 lands on the
// target instead of shooting past it.
float Rate(float k, float dt) {
    return std::clamp(k * dt, 0.0f, 1.0f);
}

// Blends from the current rotation each frame, so the turn is fast at first and slows as it nears
// the target. It has to be called every frame to get there.
void TurnTowards(engine::Transform& rotator, const engine::Quaternion& target, float k, float dt) {
    rotator.SetRotation(engine::QuaternionMath::Lerp(rotator.rotation(), target, Rate(k, dt)));
}

// The direction is taken from the rotator's present position, so the aim stays right while either
// the rotator or the point moves.
void TurnTowardsPoint(engine::Transform& rotator, const engine::Vector3& point, float k, float dt) {
    TurnTowards(rotator, engine::QuaternionMath::LookRotation(point - rotator.position()), k, dt);
}

// Gives null both when no machine is current and when the machine has no enter object, so callers
// need a single check.
template <class Machine>
engine::GameObject* SpotOf(const engine::Ref<Machine>& machine) {
    return machine ? machine->RovuzaEnterObject.Get() : nullptr;
}

} // namespace

// --- Pointing and poses --------------------------------------------------------------------------

void CharactersManager::UpdateRovuzaRotating() {
    const float dt = engine::Time::deltaTime();
    // The defaults for the frame come first and the states below override them. A state that says
    // nothing about the cone gets the narrow one back.
    rovuzaLightAngle = kSpotAngle;
    // The beam goes off every frame and the Scanning case switches it on again in the same call,
    // so leaving that state by any route needs no clean-up of the beam.
    if (ScanBeam)
        ScanBeam->emission.enabled = false;
    rotationSpeed = kPointRate;

    const bool inGame = GameManager::Instance && GameManager::Instance->CurrentGameState == GameState::IsGame;
    engine::Transform* rotator = RovuzaRotator ? RovuzaRotator->transform() : nullptr;
    // Outside the running game Rovuza idles whatever its state is. The state itself is left as it
    // was, so its pose resumes when the game does. With no GameManager the game counts as not
    // running.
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
            // The blend runs from the fixed start bigLightQuat, so the turn is even rather than
            // easing. With dt = 0.02 each frame adds 0.08: the twelfth reaches 0.96, the
            // thirteenth 1.04, and from then on the rotation is left alone.
            if (bigLightTime <= 1.0f && rotator) {
                bigLightTime += kBigLightTurnRate * dt;
                rotator->SetRotation(
                    engine::QuaternionMath::Lerp(bigLightQuat, StraightDown(), bigLightTime));
            }
            break;
        case E_RovuzaCharacterStates::Scanning:
            rotationSpeed = kScanTurnRate;
            if (ScanBeam)
                ScanBeam->emission.enabled = true;
            if (rotator && scanableObject)
                TurnTowardsPoint(*rotator, scanableObject->transform()->position(), kScanTurnRate, dt);
            break;
        case E_RovuzaCharacterStates::LockedCinematic: {
            rotationSpeed = kCalmRate;
            engine::GameObject* body = ReduzeBody();
            auto* look = body ? body->GetComponent<ReduzeLookAtController>() : nullptr;
            if (look && look->CurrentLookAtObject && rotator) {
                // newRotation is shared with IdleLook. When the look-at object goes away, the idle
                // look carries on from this last direction until it draws a new glance.
                newRotation = engine::QuaternionMath::LookRotation(
                    look->CurrentLookAtObject->transform()->position() - rotator->position());
                TurnTowards(*rotator, newRotation, kCalmRate, dt);
            } else {
                IdleLook(dt);
            }
            break;
        }
        // Takes the machine states and any other state without a case of its own. PoseInMachine
        // finds no spot for a state that is not a machine state and leaves Rovuza alone.
        default:
            PoseInMachine(dt);
            break;
        }
    }

    engine::GameObject* light = RovuzaLocation ? RovuzaLocation->MainLight.Get() : nullptr;
    // Runs in every state, so the cone widens and narrows smoothly across state changes. Going
    // from 10 towards 160 with dt = 0.02, the first frame adds 4% of 150 and gives 16 degrees.
    if (auto* lamp = light ? light->GetComponent<engine::Light>() : nullptr)
        lamp->spotAngle = engine::Mathf::Lerp(lamp->spotAngle, rovuzaLightAngle, Rate(kSpotAngleRate, dt));
}

// Turns Rovuza towards what the player points at and moves the LookatMouse mark to the point hit.
// A controller aims through the centre of the view, a mouse through the cursor, and the two rays
// use different layer masks.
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
        if (engine::Physics::Raycast(camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}), hit,
                                     engine::Physics::Infinity, RovuzaLayerMask) &&
            mark)
            mark->transform()->SetPosition(hit.point);
        return;
    }
    // Reduze's movement casts the same ray onto the ground later in the frame: one walk answers
    // both, the movement's kept for it.
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const PlayerMovementController* movement = ReduzeMovement();
    // Zero means there is no second ray to share. It also stands for a missing movement
    // controller, which is why the sharing call below can use movement without another check.
    const int groundLayers = movement ? movement->PointerGroundLayers(*this) : 0;
    const bool found =
        groundLayers ? engine::Physics::RaycastSharing(ray, hit, engine::Physics::Infinity, kMouseRayLayers,
                                                       groundLayers, static_cast<float>(movement->maxWalkingDistance))
                     : engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, kMouseRayLayers);
    // A miss, such as the cursor over the sky, keeps both the last rotation and the last mark
    // position.
    if (!found)
        return;
    if (rotator)
        TurnTowardsPoint(*rotator, hit.point, kPointRate, dt);
    if (mark)
        mark->transform()->SetPosition(hit.point);
}

// Eases towards newRotation every frame and now and then picks another one. The turn uses
// rotationSpeed, so the caller has to set that before the call.
void CharactersManager::IdleLook(float dt) {
    // Without Rovuza's rig there is no one to glance around, and nothing to draw for.
    if (!RovuzaRotator)
        return;
    engine::Random& random = engine::Random::Global();
    // The range holds the 150 values 0 to 149, and one of them triggers a glance. On the other
    // frames no random rotation is drawn.
    if (random.RangeInclusive(0, kIdleGlanceOdds - 1) == 0) {
        const engine::Vector3 angles = engine::QuaternionMath::EulerAngles(random.rotation());
        // Rovuza glances around and down, never far up.
        newRotation = engine::QuaternionMath::Euler(std::min(angles.x, kIdleMaxPitch), angles.y, 0.0f);
    }
    TurnTowards(*RovuzaRotator->transform(), newRotation, rotationSpeed, dt);
}

// Entering a machine and being in it share one spot; PoseInMachine decides how Rovuza is placed
// relative to it.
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
        // The memory states serve two kinds of machine. A current moon memory machine wins over an
        // ordinary one.
        return ui->CurrentMoonMemoryMachine ? SpotOf(ui->CurrentMoonMemoryMachine)
                                            : SpotOf(ui->CurrentMemoryMachine);
    case E_RovuzaCharacterStates::EnteringMagnetMachine:
    case E_RovuzaCharacterStates::InMagnetMachine:
        return SpotOf(ui->CurrentMagnetMachine);
    default:
        return nullptr;
    }
}

void CharactersManager::PoseInMachine(float dt) {
    engine::Transform* rotator = RovuzaRotator ? RovuzaRotator->transform() : nullptr;
    engine::Transform* body = RovuzaObject ? RovuzaObject->transform() : nullptr;
    const E_RovuzaCharacterStates state = CurrentRovuzaCharacterState;
    // This turn stands before the spot lookup, so Rovuza faces down in the knitting state even
    // when no knitting machine is current.
    if (state == E_RovuzaCharacterStates::InKnittingMachine && rotator)
        TurnTowards(*rotator, StraightDown(), kPointRate, dt);
    // A machine state with no machine of that kind current (after an exit, or set by a cinematic)
    // keeps Rovuza where it is.
    const engine::GameObject* spot = CurrentMachineSpot();
    if (!spot)
        return;
    const engine::Transform& mark = *spot->transform();
    switch (state) {
    // While entering, Rovuza drifts to a point two units along the mark's own up axis, so a tilted
    // mark shifts the hover point sideways too. The rotation is not touched here.
    case E_RovuzaCharacterStates::EnteringKnittingMachine:
    case E_RovuzaCharacterStates::EnteringBluePrintMachine:
    case E_RovuzaCharacterStates::EnteringMagnetMachine:
    case E_RovuzaCharacterStates::EnteringMemoryMachine:
        if (body)
            body->SetPosition(engine::VectorMath::Lerp(
                body->position(), mark.position() + mark.up() * kMachineHover, Rate(kMachineMoveRate, dt)));
        break;
    case E_RovuzaCharacterStates::InKnittingMachine:
        if (body)
            body->SetPosition(
                engine::VectorMath::Lerp(body->position(), mark.position(), Rate(kMachineMoveRate, dt)));
        break;
    case E_RovuzaCharacterStates::InBluePrintMachine:
    case E_RovuzaCharacterStates::InMagnetMachine:
    case E_RovuzaCharacterStates::InMemoryMachine:
        // The downward tilt is applied in the mark's own frame, so Rovuza follows the mark's
        // heading and slope. The knitting machine uses the world's straight down instead.
        if (rotator)
            TurnTowards(*rotator, mark.rotation() * StraightDown(), kPointRate, dt);
        if (body)
            body->SetPosition(
                engine::VectorMath::Lerp(body->position(), mark.position(), Rate(kMachineMoveRate, dt)));
        break;
    default:
        break;
    }
}

// --- The machine visits --------------------------------------------------------------------------

void CharactersManager::OnEnteredKnittingMachine() {
    // SemiEnableBigLight gives the look of the big light without setting a state, so the state is
    // set right after it. Since that state is not BigLight, UpdateBigLight does not wake any
    // objects during the visit.
    SemiEnableBigLight();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InKnittingMachine;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kKnittingAnimation);
    if (!CurrentPickedUpObject)
        return;
    // The carried copy is let go, not destroyed: the knitting machine takes Reduze apart.
    CurrentPickedUpObject.Reset();
    // An empty PickupInfo goes to the icon so that the display matches the now empty
    // CurrentPickedUpObject.
    if (UIManager* ui = UIManager::Instance.Get())
        if (ui->GameUIController)
            ui->GameUIController->OnUpdatePickupIcon(PickupInfo{});
}

// Unlike the knitting machine, this visit leaves the carried object with Reduze.
void CharactersManager::OnEnteredBluePrintMachine() {
    SemiEnableBigLight();
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InBluePrintMachine;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kMachineAnimation);
}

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

// DisableBigLight puts the state back to Idle, which also ends the per-frame posing. Rovuza stays
// where the last frame left it; nothing here moves it back.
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

void CharactersManager::OnExitMagnetMachine() {
    DisableBigLight();
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBackToIdle();
}

} // namespace brisal
