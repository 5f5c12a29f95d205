/*
 * Drives the gameplay camera: an orbit around a moving pivot, fixed and dynamic shots, machine
 * views, shakes, exposure and draw distances. Update turns input into orbit angles, lets the
 * occlusion loop choose a distance and a desired position, then moves the camera by state.
 * LateUpdate picks the target for that state, places the fixed shots and moves the pivot that the
 * next Update orbits. The state itself is kept on CharactersManager, and both steps and requests
 * read and write it there. Neither update does anything before LateStart has set Initiated.
 */
#include "characters/camera/CameraController.h"

#include "characters/camera/RandomPositionBehaviour.h"
#include "characters/fronts/CameraFocus.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CursorManager.h"
#include "characters/hud/UIManager.h"
#include "characters/input/ControllerManager.h"
#include "core/flow/GameManager.h"
#include "core/flow/Layer.h"
#include "core/options/GameOptions.h"
#include "core/options/GraphicsOptions.h"
#include "core/options/PostProcessingManager.h"
#include "core/sound/SubtitleManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/solvers/SpringBone.h"

#include <cmath>

namespace brisal {

using engine::Mathf;
using engine::Vector3;
using engine::VectorMath;

ENGINE_REGISTER_COMPONENT(CameraController)

namespace {

// Rovuza keeps these states through a shot: he is busy in a machine.
bool RovuzaKeepsStateInShot(E_RovuzaCharacterStates state) {
    switch (state) {
    case E_RovuzaCharacterStates::EnteringKnittingMachine:
    case E_RovuzaCharacterStates::EnteringBluePrintMachine:
    case E_RovuzaCharacterStates::EnteringMemoryMachine:
    case E_RovuzaCharacterStates::InMemoryMachine:
    case E_RovuzaCharacterStates::EnteringMagnetMachine:
        return true;
    default:
        return false;
    }
}

// The states in which the stick and the idle timer work. PositionStep hands the same three to
// OrbitFollow, so a new orbiting state has to be added in both places.
bool IsOrbitFollow(E_CameraStates state) {
    return state == E_CameraStates::Reduze || state == E_CameraStates::Rovuza ||
           state == E_CameraStates::EnteredKnittingMachine;
}

// Under other schemes a held button still turns the orbit, but the cursor and LookingAround are
// left alone.
bool PointerScheme(E_ControlScheme scheme) {
    return scheme == E_ControlScheme::Mouse || scheme == E_ControlScheme::Keyboard;
}

void SetBars(bool value) {
    if (SubtitleManager::Instance)
        SubtitleManager::Instance->OnToggleCinematicBars(value);
}

void ToggleCursor(bool value) {
    // The cursor's looks belong to the HUD; it answers by name.
    if (CursorManager::instance)
        CursorManager::instance->SendMessage("OnToggleMouseCursor", engine::Value(value));
}

// No speed cap: the smoothing times alone decide how fast SmoothDamp closes a gap.
constexpr float kSmoothMaxSpeed = Mathf::Infinity;

} // namespace

// Invoke, InvokeRepeating and CancelInvoke name LateStart, OnCancelDelayInvoke and the two
// SlowUpdate methods by string, so renaming one of these handlers means changing those strings
// too.
void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
    ENGINE_FIELD(ReduzeLookAt);
    ENGINE_FIELD(RovuzaLookAt);
    ENGINE_FIELD(CameraCullingIgnoreMasks);
    ENGINE_FIELD(yMinLimit);
    ENGINE_FIELD(yMaxLimit);
    ENGINE_FIELD(occlusionDistanceStep);
    ENGINE_FIELD(maxOcclusionChecks);
    ENGINE_FIELD(MouseOverrideXSensitivity);
    ENGINE_FIELD(MouseOverrideYSensitivity);
    ENGINE_FIELD(MouseWheelSensitivity);
    ENGINE_FIELD(camDistanceMax);
    ENGINE_FIELD(CinematicStaticLookat);
    ENGINE_FIELD(randomOffsetMarginX);
    ENGINE_FIELD(randomOffsetMarginY);
    ENGINE_FIELD(randomOffsetMarginZ);
    ENGINE_FIELD(gradingValue);
    ENGINE_FIELD(Critters);
    ENGINE_FIELD(LayerEnvironmentImportant);
    ENGINE_FIELD(LayerEnvironmentNotImportant);
    ENGINE_HANDLER(LateStart);
    ENGINE_HANDLER(OnCancelDelayInvoke);
    ENGINE_HANDLER(OnOverrideFixedCinematicCancel);
    ENGINE_HANDLER(OnForceSwitchCinematicCamera);
    ENGINE_HANDLER(OnResetTimer);
    ENGINE_HANDLER(OnStopIdleCinematic);
    ENGINE_HANDLER(OnStartLevel);
    ENGINE_HANDLER(OnResetDefaults);
    ENGINE_HANDLER(OnShakeSuperSmall);
    ENGINE_HANDLER(OnShakeSmall);
    ENGINE_HANDLER(OnShake);
    ENGINE_HANDLER(OnShakeBig);
    ENGINE_HANDLER(OnScare);
    ENGINE_HANDLER(SlowUpdateCameraLOD);
    ENGINE_HANDLER(SlowUpdateSpringBones);
}

// --- state and helpers --------------------------------------------------------------------------

E_CameraStates CameraController::CameraState() const {
    // Without a hub the camera reads as Idle and SetCameraState has no effect, so no orbit input
    // is taken and PositionStep only keeps the pivot ahead of the camera.
    return CharactersManager::Instance ? CharactersManager::Instance->CurrentCameraState : E_CameraStates::Idle;
}

void CameraController::SetCameraState(E_CameraStates state) {
    if (CharactersManager::Instance)
        CharactersManager::Instance->CurrentCameraState = state;
}

engine::Transform* CameraController::Pivot() const {
    return actualLookatObject ? actualLookatObject->transform() : nullptr;
}

Vector3 CameraController::PivotPosition() const {
    engine::Transform* pivot = Pivot();
    return pivot ? pivot->position() : transform()->position();
}

Vector3 CameraController::LookPoint() const {
    return PivotPosition() + Vector3(0.0f, _middleMouseOffset, 0.0f);
}

// A look-at point that matches the present view. Storing it in lookAtLerp lets a later LookAt
// start from the current direction instead of snapping to a new one.
Vector3 CameraController::InFrontOfCamera() const {
    return transform()->position() + transform()->forward() * 5.0f;
}

// The desired distance starts below the player's own distance (4 against 5), so the next occlusion
// loop probes at 5 and raises the desired distance to 5 if nothing is in the way.
void CameraController::ResetOrbit() {
    camDistanceCurrent = 5.0f;
    desiredDistance = 4.0f;
    mouseX = 0.0f;
    mouseY = 10.0f;
    preOccludedDistance = 5.0f;
}

// The render texture is requested before the coroutine starts. Without a RandomPositionBehaviour
// on this object the transition is skipped, while the callers still change state and move the
// camera.
void CameraController::StartTransitionRoutine(float time) {
    if (!cinematicCamera)
        return;
    cinematicCamera->OnCreateRenderTexture();
    StartCoroutine(cinematicCamera->SmoothCameraTransition(time));
}

// Unlocking goes to LookAtMouse, not to the state he had before the shot. The machine states are
// passed over both when locking and when unlocking, so a shot cannot knock him out of a machine.
void CameraController::SetRovuzaState(bool locked) {
    CharactersManager* hub = CharactersManager::Instance;
    if (!hub || RovuzaKeepsStateInShot(hub->CurrentRovuzaCharacterState))
        return;
    hub->CurrentRovuzaCharacterState =
        locked ? E_RovuzaCharacterStates::LockedCinematic : E_RovuzaCharacterStates::LookAtMouse;
}

// --- life cycle ---------------------------------------------------------------------------------

void CameraController::Start() {
    // The drag reads one finger; a second finger must not turn the camera as well.
    engine::Input::SetMultiTouchEnabled(false);
    cinematicCamera = GetComponent<RandomPositionBehaviour>();
    // The managers that LateStart reads get a moment to come up first. ExposureRoutine starts at
    // once, so it has to cope with colorGradingLayer still being null.
    Invoke("LateStart", 0.1f);
    StartCoroutine(ExposureRoutine());
}

void CameraController::LateStart() {
    Initiated = true;
    if (!ReduzeLookAt)
        LogError("ReduzeLookAt is not set; the camera has nothing to follow and holds still");
    // Smoothing starts from where the camera stands; otherwise the first SmoothDamp would travel
    // from whatever the fields held.
    position = desiredPosition = transform()->position();
    PostProcessingVolume = PostProcessingManager::Instance ? PostProcessingManager::Instance->ThisVolume
                                                           : engine::Ref<engine::PostProcessVolume>();
    profile_ = PostProcessingVolume ? PostProcessingVolume->profile : nullptr;
    // These three point into the profile itself, so they are good only as long as that profile
    // lives. Each is null without a volume or profile, and their users check for that.
    colorGradingLayer = profile_ ? &profile_->colorGrading : nullptr;
    vignetteLayer = profile_ ? &profile_->vignette : nullptr;
    chromaticAberrationLayer = profile_ ? &profile_->chromaticAberration : nullptr;
    ResetOrbit();
    lodDistances.fill(0.0f);
    InvokeRepeating("SlowUpdateCameraLOD", 0.0f, 1.0f);
    InvokeRepeating("SlowUpdateSpringBones", 0.0f, 1.0f);
    // Gives OnResetTimer a state to return to if the camera is in Idle before IdleTimerStep has
    // stored one.
    beforeIdleState = E_CameraStates::Reduze;
    // The pivot is a separate object, so it can trail the followed target smoothly; the camera
    // orbits the pivot, not the target.
    if (!actualLookatObject) {
        engine::GameObject* pivot = engine::GameObject::Create("CameraLookat");
        if (CharactersManager::Instance)
            pivot->transform()->SetParent(CharactersManager::Instance->transform(), false);
        actualLookatObject = pivot;
    }
    if (RovuzaLookAt)
        actualLookatObject->transform()->SetPosition(RovuzaLookAt->position());
}

// The order matters: input sets the angles and distances, the occlusion loop turns them into
// desiredPosition, ShakeStep updates the amount that the position step uses, and only then does
// the camera move. CurrentLookAtObject is filled by LookStep, so the first Update after LateStart
// may return here.
void CameraController::Update() {
    if (!Initiated || !CurrentLookAtObject || !Pivot())
        return;
    const float dt = engine::Time::deltaTime();
    CharactersManager* hub = CharactersManager::Instance;
    const E_ControlScheme scheme = hub ? hub->CurrentControlScheme : E_ControlScheme::Mouse;
    const GameState gameState = GameManager::Instance ? GameManager::Instance->CurrentGameState : GameState::IsGame;

    // Loading takes no input and leaves the state alone. Any other state outside play, such as a
    // menu, forces the static view again each frame.
    if (gameState == GameState::IsGame) {
        PointerInput(dt);
        if (IsOrbitFollow(CameraState())) {
            if (scheme == E_ControlScheme::Controller)
                StickInput(dt);
            IdleTimerStep(dt);
        }
    } else if (gameState != GameState::IsLoading) {
        SetCameraState(E_CameraStates::CinematicStatic);
    }

    RunOcclusionLoop();
    ShakeStep(dt);
    PositionStep(dt);
    ExposureStep(dt);

    // Runs after IdleTimerStep, so a held key puts the timer back to zero every frame. If this
    // wakes the camera from Idle, LookStep sees the restored state in the same frame and
    // PositionStep in the next.
    if (engine::Input::anyKey())
        OnResetTimer();
    if (scheme == E_ControlScheme::Controller && glm::length(ControllerManager::JoyR) >= 0.25f)
        OnResetTimer();

    // Replaces the roll with a slight sway of at most one degree either way: a _wiggle.z of 0.1
    // gives 0.5 degrees, while 0.3 gives 1.5 and is cut to 1. It follows PositionStep because
    // LookAt there sets the whole rotation.
    const Vector3 euler = transform()->eulerAngles();
    transform()->SetEulerAngles(Vector3(euler.x, euler.y, Mathf::Clamp(_wiggle.z * 5.0f, -1.0f, 1.0f)));
}

void CameraController::LateUpdate() {
    if (Initiated)
        LookStep(engine::Time::deltaTime());
}

// --- requests -----------------------------------------------------------------------------------

void CameraController::OnUpdateSensitivity(int sensitivityX, int sensitivityY) {
    MouseOverrideXSensitivity = static_cast<float>(sensitivityX);
    MouseOverrideYSensitivity = static_cast<float>(sensitivityY);
}

void CameraController::OnResetDefaults() {
    ResetOrbit();
}

// A position starts a shot or moves on to another one; null ends it. Starting only records the
// shot's data and state, and LookStep then places the camera each frame. Ending hands over to
// ReturnFromShot through the state EndFixedCinematicPosition.
void CameraController::OnToggleFixedCinematic(engine::GameObject* _fixedCinematicPosition,
                                              E_CameraTransitions _camTransition, float _delay) {
    engine::Random& random = engine::Random::Global();
    if (_fixedCinematicPosition) {
        if (_delay > 0.0f) {
            // Drops the end still pending from an earlier shot, which would otherwise cut this one
            // short.
            CancelInvoke("OnCancelDelayInvoke");
            Invoke("OnCancelDelayInvoke", _delay);
        }
        cameraTransition = _camTransition;
        if (auto* focus = GetComponent<CameraFocus>())
            focus->OnDisableFocus();
        SetRovuzaState(true);
        SetBars(true);
        FixedCinematicLookAt = _fixedCinematicPosition->transform();
        offsetSpeed = 100.0f;
        newPos = Vector3(0.0f);
        if (_camTransition == E_CameraTransitions::Fade) {
            const bool escapeRoom = CharactersManager::Instance && CharactersManager::Instance->InEscapeRoom;
            if (!escapeRoom)
                StartTransitionRoutine(0.5f);
            SetCameraState(E_CameraStates::FixedCinematicPositionFade);
        } else if (_camTransition == E_CameraTransitions::Lerp) {
            SetCameraState(E_CameraStates::FixedCinematicPositionLerp);
            // The lerp shot blends from this stored pose, not from the moving camera, so the path
            // depends only on the curve. The time is a tenth of the distance, held between 3 and
            // 10 seconds: 20 units take 3 s, 50 take 5 s and 200 take 10 s.
            fixedStaticPosition = transform()->position();
            fixedStaticRotation = transform()->rotation();
            fixedT = 0.0f;
            fixedDuration = Mathf::Clamp(
                VectorMath::Distance(transform()->position(), FixedCinematicLookAt->position()) / 10.0f, 3.0f, 10.0f);
        } else {
            // Any other transition is a cut with a very short blend; from here on it runs like a
            // faded shot.
            StartTransitionRoutine(0.1f);
            SetCameraState(E_CameraStates::FixedCinematicPositionFade);
        }
        // The drift goes to either side and forward or back, but with a positive Y margin never
        // downwards, so the camera does not sink below its viewpoint.
        randomOffset = Vector3(random.Range(-randomOffsetMarginX, randomOffsetMarginX),
                               random.Range(0.0f, randomOffsetMarginY),
                               random.Range(-randomOffsetMarginZ, randomOffsetMarginZ));
        lookAtLerp = InFrontOfCamera();
        return;
    }

    // The end: the arguments do not count; the transition stored at the start decides.
    lookAtLerp = InFrontOfCamera();
    // ReturnFromShot blends from here to the orbit, with t counting up from 0.
    StartingPosition = transform()->position();
    SetBars(false);
    SetCameraState(E_CameraStates::EndFixedCinematicPosition);
    SetRovuzaState(false);
    t = 0.0f;
    CameraFocus* focus = GetComponent<CameraFocus>();
    // A faded return needs no duration, because ReturnFromShot jumps straight to its end and
    // clears the stored transition.
    if (cameraTransition == E_CameraTransitions::Fade) {
        StartTransitionRoutine(0.5f);
        if (focus)
            focus->OnResetFocus(0.0f);
        return;
    }
    // The return takes a tenth of the distance between Reduze and the camera, held between 2 and
    // 10 seconds: 35 units take 3.5 s. Without a location the distance is 0 and it takes 2 s. The
    // focus resets over the same time.
    Vector3 body = transform()->position();
    if (CharactersManager* hub = CharactersManager::Instance; hub && hub->ReduzeLocation) {
        engine::GameObject* reduze =
            hub->ReduzeLocation->Reduze ? hub->ReduzeLocation->Reduze.Get() : hub->ReduzeLocation->gameObject();
        body = reduze->transform()->position();
    }
    duration = Mathf::Clamp(VectorMath::Distance(body, transform()->position()) / 10.0f, 2.0f, 10.0f);
    if (focus)
        focus->OnResetFocus(duration);
}

// Changes how the running shot will end without ending it, since the stored transition is the one
// the end reads.
void CameraController::OnOverrideFixedCinematicCancel(E_CameraTransitions _camTransition) {
    cameraTransition = _camTransition;
}

// Called by the timer of a shot that was started with a delay. The null position is what ends it.
void CameraController::OnCancelDelayInvoke() {
    OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
}

void CameraController::OnToggleCinematicDynamic(bool _toggle, const std::vector<engine::GameObject*>& _objects) {
    if (_toggle) {
        lookAtLerp = InFrontOfCamera();
        SetBars(true);
        SetCameraState(E_CameraStates::CinematicDynamic);
        // The list has to be filled before the switch below, which builds its first shot from it.
        CinematicDynamicLookAt.assign(_objects.begin(), _objects.end());
        OnForceSwitchCinematicCamera();
        FixedCinematicLookAt = ReduzeLookAt;
        return;
    }
    // The state goes straight to Reduze, so OrbitFollow is what consumes this Fade: on its next
    // run it cuts the camera to the pivot.
    cameraTransition = E_CameraTransitions::Fade;
    StartTransitionRoutine(0.5f);
    SetBars(false);
    CinematicDynamicLookAt.clear();
    SetCameraState(E_CameraStates::Reduze);
    // With both distances equal there is nothing for ResetDesiredDistance to win back, and the
    // orbit settles at 4.
    desiredDistance = preOccludedDistance = 4.0f;
}

void CameraController::OnForceSwitchCinematicCamera() {
    newShotTimer = 0.0f;
    if (!cinematicCamera)
        return;
    // Objects destroyed since the list was stored are left out, so the shot is built from living
    // ones only. The stored list keeps its entries.
    std::vector<engine::GameObject*> objects;
    objects.reserve(CinematicDynamicLookAt.size());
    for (const auto& object : CinematicDynamicLookAt)
        if (object)
            objects.push_back(object);
    cinematicCamera->OnChangeCameraPosition(objects, 1.0f);
}

// Any sign of the player restarts the wait and, when the camera is already idle, returns it to the
// state IdleTimerStep remembered. In the other states only the timer changes.
void CameraController::OnResetTimer() {
    idleTimer = 0.0f;
    if (CameraState() == E_CameraStates::Idle)
        SetCameraState(beforeIdleState);
}

// Changes no state itself; the stored Fade makes the next OrbitFollow cut to the pivot instead of
// gliding there.
void CameraController::OnStopIdleCinematic() {
    cameraTransition = E_CameraTransitions::Fade;
    StartTransitionRoutine(0.5f);
}

// Puts the pivot on its target in one step; otherwise LookStep would draw it across the level from
// its old place.
void CameraController::OnStartLevel() {
    if (CurrentLookAtObject && Pivot())
        Pivot()->SetPosition(CurrentLookAtObject->position());
}

// --- input --------------------------------------------------------------------------------------

void CameraController::PointerInput(float dt) {
    using engine::Input;
    CharactersManager* hub = CharactersManager::Instance;
    const bool pointerScheme = PointerScheme(hub ? hub->CurrentControlScheme : E_ControlScheme::Mouse);
    // Read every frame: looked up by name once.
    static const engine::AxisId kMouseX("Mouse X"), kMouseY("Mouse Y"), kWheel("Mouse ScrollWheel");
    const float axisX = Input::GetAxis(kMouseX);
    const float axisY = Input::GetAxis(kMouseY);
    // Moving the pointer counts as activity even with no button held.
    if (axisX != 0.0f || axisY != 0.0f)
        OnResetTimer();

    // Remembers the angles at the press. The button counts as looking around, not as a click, once
    // either angle has moved more than 4 degrees from them.
    if (Input::GetMouseButtonDown(0) && pointerScheme) {
        mX = mouseX;
        mY = mouseY;
        LookingAround = false;
    }
    if (Input::GetMouseButton(0)) {
        // A finger drags by its movement; a mouse has no finger and drags by the pointer axes.
        engine::Vector2 drag(axisX, axisY);
        if (Input::touchCount() > 0)
            drag = Input::GetTouch(0).deltaPosition;
        const bool reverseY = GameOptions::Instance && GameOptions::Instance->currentReverseY != 0;
        // The drag is scaled by frame time and sensitivity: a movement of 10 at 0.02 s and
        // sensitivity 5 turns the orbit by 1 degree. The horizontal angle may run past 360 since
        // it only feeds a rotation, while the vertical one is held within its limits.
        mouseX += drag.x * dt * MouseOverrideXSensitivity;
        mouseY += (reverseY ? 1.0f : -1.0f) * drag.y * dt * MouseOverrideYSensitivity;
        mouseY = Mathf::Clamp(mouseY, yMinLimit, yMaxLimit);
        camDistanceCurrent = Mathf::Clamp(camDistanceCurrent, camDistanceMin, camDistanceMax);
        if (pointerScheme) {
            ToggleCursor(false);
            if (Mathf::Abs(mouseX - mX) > 4.0f || Mathf::Abs(mouseY - mY) > 4.0f)
                LookingAround = true;
        }
    } else if (Input::GetMouseButtonUp(0) && pointerScheme) {
        ToggleCursor(true);
    }

    const float wheel = Input::GetAxis(kWheel);
    if (wheel != 0.0f) {
        // Writing both distances makes this the player's own choice, the one occlusion returns to
        // later. It counts from the current distance, even one that a wall has shortened: at 5, a
        // wheel step of 0.1 with sensitivity 10 asks for 4.
        desiredDistance = preOccludedDistance =
            Mathf::Clamp(camDistanceCurrent - wheel * MouseWheelSensitivity, camDistanceMinScroll, camDistanceMax);
    }

    // The look point can be shifted up or down only in the knitting machine; anywhere else the
    // offset goes back to zero, so LookPoint is the pivot itself.
    if (!hub || hub->CurrentCharacterState != E_CharacterStates::InKnittingMachine) {
        _middleMouseOffset = 0.0f;
    } else if (Input::GetMouseButton(2)) {
        // An axis value of 2 lowers the look point by 0.1. While the offset stays between -1 and
        // 0.75 the drag tilts the orbit as well; at a limit the offset is held there and the tilt
        // stops too.
        _middleMouseOffset += axisY / -20.0f;
        if (_middleMouseOffset < -1.0f)
            _middleMouseOffset = -1.0f;
        else if (_middleMouseOffset > 0.75f)
            _middleMouseOffset = 0.75f;
        else
            mouseY += axisY * MouseOverrideYSensitivity / -10.0f;
    }
}

void CameraController::StickInput(float dt) {
    engine::Vector2 s = ControllerManager::JoyR;
    const float length = glm::length(s);
    if (length < controllerDeadZone) {
        s = engine::Vector2(0.0f);
    } else {
        OnResetTimer();
        // Rescales what lies beyond the dead zone to the range from 0 to 1, so motion starts
        // gently at its edge instead of jumping. With a dead zone of 0.2 a push of 0.6 becomes
        // (0.6 - 0.2) / 0.8 = 0.5 in the same direction.
        s = s / length * ((length - controllerDeadZone) / (1.0f - controllerDeadZone));
    }
    // While a radial menu is open the stick does not turn the orbit, though it has already reset
    // the idle timer above. At sensitivity 5 a full push turns 5 * 12 * 2 = 120 degrees a second
    // sideways and 5 * 12 * 1.5 = 90 up or down.
    if (!UIManager::Instance || UIManager::Instance->CurrentRadialMenuState == E_RadialMenuState::closed) {
        const bool reverseY = GameOptions::Instance && GameOptions::Instance->currentReverseY != 0;
        mouseX += dt * s.x * 12.0f * MouseOverrideXSensitivity * 2.0f;
        mouseY += (reverseY ? -1.0f : 1.0f) * dt * s.y * 12.0f * MouseOverrideYSensitivity * 1.5f;
    }
    mouseY = Mathf::Clamp(mouseY, yMinLimit, yMaxLimit);
}

void CameraController::IdleTimerStep(float dt) {
    CharactersManager* hub = CharactersManager::Instance;
    if (!hub)
        return;
    const bool cinematic = SubtitleManager::Instance && SubtitleManager::Instance->IsCinematicEnabled;
    const bool still = hub->CurrentCharacterState == E_CharacterStates::Idle ||
                       (hub->CurrentCharacterState == E_CharacterStates::Rotating && cinematic);
    // Moving about only pauses the timer; it is OnResetTimer that takes it back to zero.
    if (!still)
        return;
    idleTimer += dt;
    if (idleTimer >= IdleTimerEnd) {
        // Update calls this only in the orbit states, so the remembered state is one of those and
        // never Idle itself.
        beforeIdleState = CameraState();
        SetCameraState(E_CameraStates::Idle);
    }
}

// --- shakes -------------------------------------------------------------------------------------

void CameraController::StartShake(float time, float amount, float fringe) {
    // Written as a negation so that a time that is not a number is turned away along with zero and
    // negative ones.
    if (!(time > 0.0f)) {
        // No length: nothing to shake, and a running shake stops.
        isShake = false;
        return;
    }
    // A new shake replaces the running one; amounts do not add up. EndShakeWhenSpent clears the
    // flag once the amount has fallen below zero.
    isShake = true;
    shakeDuration = time;
    shakeAmount = amount;
    if (chromaticAberrationLayer)
        chromaticAberrationLayer->intensity = fringe;
}

void CameraController::OnShakeSuperSmall(float time) {
    StartShake(time, 0.05f, 0.1f);
}
void CameraController::OnShakeSmall(float time) {
    StartShake(time, 0.2f, 0.4f);
}
void CameraController::OnShake(float time) {
    StartShake(time, 0.4f, 0.8f);
}
void CameraController::OnShakeBig(float time) {
    StartShake(time, 0.75f, 1.5f);
}
void CameraController::OnScare(float time) {
    // Checked before the field of view is touched, so a scare of no length does not widen the view
    // either.
    if (!(time > 0.0f)) {
        isShake = false;
        return;
    }
    if (engine::Camera* camera = engine::Camera::main())
        camera->fieldOfView = 80.0f;
    StartShake(time, 0.4f, 1.5f);
}

void CameraController::ShakeStep(float dt) {
    engine::Camera* camera = engine::Camera::main();
    if (isShake && shakeAmount > 0.0f) {
        // The amount falls by 1 over shakeDuration, so a weaker shake is spent sooner: OnShake(2)
        // starts at 0.4 and is spent after about 0.8 s.
        if (shakeDuration > 0.0f)
            shakeAmount -= dt / shakeDuration;
        else
            shakeAmount = -1.0f; // a duration set to 0 from outside: spent at once
        // While a shake lasts it widens the view, faster the stronger it is, up to 75 degrees. The
        // 80 that OnScare sets is therefore cut to 75 by the first step of its shake.
        if (camera)
            camera->fieldOfView = Mathf::Clamp(camera->fieldOfView + dt * 50.0f * shakeAmount, 60.0f, 75.0f);
    }
    if (camera && camera->fieldOfView > 60.0f) {
        // Easing alone would only creep towards 60, so the last tenth of a degree is snapped.
        camera->fieldOfView = Mathf::Lerp(camera->fieldOfView, 60.0f, dt * 0.5f);
        if (camera->fieldOfView < 60.1f)
            camera->fieldOfView = 60.0f;
    }
    if (chromaticAberrationLayer && chromaticAberrationLayer->intensity > 0.1f)
        chromaticAberrationLayer->intensity = 0.1f * dt;
}

// Answers whether a shake is still running, after closing one whose amount is used up. OrbitFollow
// calls it for the orbit and ShakeRotation for the fixed shots.
bool CameraController::EndShakeWhenSpent() {
    if (isShake && shakeAmount < 0.0f)
        isShake = false;
    return isShake;
}

void CameraController::ShakeRotation() {
    if (!EndShakeWhenSpent())
        return;
    // Tilts the view at random by at most 4 degrees times the amount, so 1.6 degrees at 0.4. Both
    // fixed shots set their rotation anew just before calling this, so the tilts do not pile up
    // from frame to frame.
    const Vector3 euler = engine::Random::Global().insideUnitSphere() * shakeAmount * 4.0f;
    transform()->SetRotation(transform()->rotation() * engine::QuaternionMath::Euler(euler));
}

// --- position step ------------------------------------------------------------------------------

void CameraController::PositionStep(float dt) {
    switch (CameraState()) {
    case E_CameraStates::Idle:
    case E_CameraStates::CinematicStatic:
    case E_CameraStates::CinematicDynamic:
        // Zero speeds make OrbitFollow pick up gently when play returns, and the pivot is held
        // ahead of the camera so that the view carries on from its present direction. Update has
        // made sure that the pivot exists.
        camRotateSpeedXZ = camRotateSpeedY = 0.0f;
        lookAtLerp = InFrontOfCamera();
        Pivot()->SetPosition(lookAtLerp);
        break;
    case E_CameraStates::Reduze:
    case E_CameraStates::Rovuza:
    case E_CameraStates::EnteredKnittingMachine:
        OrbitFollow(dt);
        break;
    case E_CameraStates::EnteredBluePrintMachine:
    case E_CameraStates::EnteredMagnetMachine:
        MachineView(dt);
        break;
    case E_CameraStates::EndFixedCinematicPosition:
        ReturnFromShot(dt);
        break;
    default:
        break; // the shot states are placed by the look step
    }
}

// Smooths twice: position is damped towards desiredPosition, then the camera itself eases towards
// position at speeds that grow after each halt. The second stage is what softens the way back from
// another state.
void CameraController::OrbitFollow(float dt) {
    engine::Transform* self = transform();
    position = Vector3(Mathf::SmoothDamp(position.x, desiredPosition.x, velocityX, xSmooth, kSmoothMaxSpeed, dt),
                       Mathf::SmoothDamp(position.y, desiredPosition.y, velocityY, ySmooth, kSmoothMaxSpeed, dt),
                       Mathf::SmoothDamp(position.z, desiredPosition.z, velocityZ, xSmooth, kSmoothMaxSpeed, dt));
    if (cameraTransition == E_CameraTransitions::Fade) {
        // A cut back: the camera starts inside the pivot and grows out to its orbit.
        cameraTransition = E_CameraTransitions::None;
        CurrentLookAtObject = ReduzeLookAt;
        if (CurrentLookAtObject)
            Pivot()->SetPosition(CurrentLookAtObject->position());
        self->SetPosition(PivotPosition());
        lookAtLerp = LookPoint();
    }
    // From rest the sideways speed takes about 2 s to reach 10 and the vertical one 0.8 s to reach
    // 4, so the camera rises and sinks more lazily than it follows.
    if (camRotateSpeedXZ < 10.0f)
        camRotateSpeedXZ += 5.0f * dt;
    if (camRotateSpeedY < 4.0f)
        camRotateSpeedY += 5.0f * dt;
    Vector3 p = self->position();
    // The height is kept here and blended on the next line at its own speed.
    p = VectorMath::Lerp(p, Vector3(position.x, p.y, position.z), dt * camRotateSpeedXZ);
    p.y = Mathf::Lerp(p.y, position.y, dt * camRotateSpeedY);
    self->SetPosition(p);
    lookAtLerp = VectorMath::Lerp(lookAtLerp, LookPoint(), dt * 10.0f);
    // In the orbit a shake moves the look point rather than the camera. The blend above draws it
    // back each frame, so the view returns to the pivot when the shake ends.
    if (isShake && shakeAmount >= 0.0f)
        lookAtLerp += engine::Random::Global().insideUnitSphere() * shakeAmount;
    EndShakeWhenSpent();
    self->LookAt(lookAtLerp);
}

void CameraController::MachineView(float dt) {
    camRotateSpeedXZ = camRotateSpeedY = 0.0f;
    lookAtLerp = InFrontOfCamera();
    Pivot()->SetPosition(lookAtLerp);
    // Starts from 0, because LookStep clears it whenever the state changes, and takes about 2 s to
    // reach full speed. The camera thus leaves its old place slowly and settles on the machine's
    // viewpoint.
    if (bluePrintSpeed < 1.0f)
        bluePrintSpeed += 0.5f * dt;
    engine::Transform* self = transform();
    self->SetPosition(VectorMath::Lerp(self->position(), CurrentLookAtObject->position(), dt * bluePrintSpeed));
    self->SetRotation(
        engine::QuaternionMath::Lerp(self->rotation(), CurrentLookAtObject->rotation(), dt * bluePrintSpeed));
}

// Brings the camera from the end of a fixed shot back to the orbit, over duration seconds or, for
// a fade, within this one call. The occlusion loop has already set desiredPosition this frame, so
// the path leads to a place that is still moving with the player.
void CameraController::ReturnFromShot(float dt) {
    engine::Transform* self = transform();
    if (cameraTransition == E_CameraTransitions::Fade) {
        cameraTransition = E_CameraTransitions::None;
        CharactersManager* hub = CharactersManager::Instance;
        if (hub && hub->ReduzeLocation && hub->ReduzeLocation->Head)
            desiredPosition = hub->ReduzeLocation->Head->transform()->position();
        self->SetPosition(desiredPosition);
        StartingPosition = desiredPosition;
        self->LookAt(PivotPosition());
        lookAtLerp = LookPoint();
        // Returns to the default orbit and works out its place at once, since the desiredPosition
        // set above was only the head. With t at 1 the code below then finishes the return in the
        // same frame.
        ResetOrbit();
        RunOcclusionLoop();
        t = 1.0f;
    }
    t = Mathf::Min(t + dt / duration, 1.0f);
    position = Vector3(Mathf::SmoothDamp(position.x, desiredPosition.x, velocityX, xSmooth, kSmoothMaxSpeed, dt),
                       Mathf::SmoothDamp(position.y, desiredPosition.y, velocityY, ySmooth, kSmoothMaxSpeed, dt),
                       Mathf::SmoothDamp(position.z, desiredPosition.z, velocityZ, xSmooth, kSmoothMaxSpeed, dt));
    self->SetPosition(VectorMath::Lerp(StartingPosition, position, thisCurve.Evaluate(t)));
    // The first half keeps the direction of the shot and only moves; the second half turns towards
    // the player. There the curve is read at t / 5, from 0.1 to 0.2, which gives the share of the
    // turn made in each frame.
    if (t > 0.5f) {
        lookAtLerp = VectorMath::Lerp(lookAtLerp, LookPoint(), thisCurve.Evaluate(t / 5.0f));
        self->LookAt(lookAtLerp);
    } else {
        lookAtLerp = InFrontOfCamera();
    }
    if (t >= 1.0f) {
        t = 0.0f;
        // From here OrbitFollow takes over, starting from the position and velocities that were
        // damped during the return.
        SetCameraState(E_CameraStates::Reduze);
    }
}

// --- look step ----------------------------------------------------------------------------------

void CameraController::LookStep(float dt) {
    // Chooses the target for the state first, since the pivot at the end follows it. A fixed shot
    // keeps the target it found, so the pivot goes on following it while the camera is elsewhere.
    const E_CameraStates state = CameraState();
    switch (state) {
    case E_CameraStates::Rovuza:
        CurrentLookAtObject = RovuzaLookAt;
        break;
    case E_CameraStates::EnteredKnittingMachine:
        CurrentLookAtObject = KnittingMachineLookAt;
        break;
    case E_CameraStates::EnteredBluePrintMachine:
        CurrentLookAtObject = BluePrintMachineLookAt;
        break;
    case E_CameraStates::EnteredMagnetMachine:
        CurrentLookAtObject = MagnetMachineLookAt;
        break;
    case E_CameraStates::FixedCinematicPositionLerp:
    case E_CameraStates::FixedCinematicPositionFade:
        break;
    default:
        CurrentLookAtObject = ReduzeLookAt;
        break;
    }

    engine::Transform* self = transform();
    const bool inShot =
        state == E_CameraStates::FixedCinematicPositionLerp || state == E_CameraStates::FixedCinematicPositionFade;
    if (inShot && !FixedCinematicLookAt) {
        // A script destroyed the viewpoint while its shot ran: the camera goes back to the orbit.
        LogWarning("the viewpoint of the fixed shot is gone; the shot ends");
        OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
    } else if (state == E_CameraStates::FixedCinematicPositionLerp) {
        fixedT += dt / fixedDuration;
        // The progress is not capped here, so once the time is up the curve's value past its end
        // decides; the unclamped blends also let a curve overshoot the viewpoint.
        const float k = fixedStaticCurve.Evaluate(fixedT);
        self->SetPosition(VectorMath::LerpUnclamped(fixedStaticPosition, FixedCinematicLookAt->position(), k));
        self->SetRotation(engine::QuaternionMath::SlerpUnclamped(fixedStaticRotation, FixedCinematicLookAt->rotation(), k));
        if (VectorMath::Distance(FixedCinematicLookAt->position(), self->position()) < 5.0f)
            offsetSpeed += 2.0f * dt;
        self->SetPosition(self->position() + randomOffset * dt / offsetSpeed);
        ShakeRotation();
    } else if (state == E_CameraStates::FixedCinematicPositionFade) {
        // The drift slows as it moves out: the blend is dt at the start, but at a length of 0.09
        // it is 0.01 / 0.1, a tenth of that. The offset is added to the viewpoint each frame, so
        // the shot also follows a moving viewpoint.
        newPos = VectorMath::Lerp(newPos, randomOffset, 0.01f / (glm::length(newPos) + 0.01f) * dt);
        self->SetPosition(FixedCinematicLookAt->position() + newPos);
        self->SetRotation(FixedCinematicLookAt->rotation());
        ShakeRotation();
    }

    _prevCamState = _currentCamState;
    // Read again instead of reusing state, since ending a lost shot above may have changed it.
    _currentCamState = CameraState();
    if (_prevCamState == _currentCamState) {
        // In a steady state the pivot's speed builds up to about 5; a change of state starts it
        // again from near zero, so the pivot glides to a new target instead of jumping.
        if (updatePositionLerpSpeed < 5.0f)
            updatePositionLerpSpeed += 0.5f * dt;
    } else {
        engine::Log::Info("[CameraController] {} -> {}", engine::EnumName(_prevCamState),
                          engine::EnumName(_currentCamState));
        bluePrintSpeed = 0.0f;
        updatePositionLerpSpeed = 0.5f * dt;
    }

    // A machine whose look-at object is unset falls back to Reduze. If that is missing too, the
    // pivot stays where it is.
    if (!CurrentLookAtObject)
        CurrentLookAtObject = ReduzeLookAt;
    engine::Transform* pivot = Pivot();
    if (!CurrentLookAtObject || !pivot)
        return;
    const Vector3 target = CurrentLookAtObject->position();
    // A pivot that lags more than 0.1 behind gains speed quickly, up to 20, to catch up with a
    // fast player. Once it is close, the speed falls back to about 5.
    if (VectorMath::Distance(pivot->position(), target) > 0.1f)
        updatePositionLerpSpeed += 5.0f * dt;
    else if (updatePositionLerpSpeed > 5.0f)
        updatePositionLerpSpeed -= 4.0f * dt;
    updatePositionLerpSpeed = Mathf::Clamp(updatePositionLerpSpeed, 0.0f, 20.0f);

    engine::Random& random = engine::Random::Global();
    // Every 2 to 5 seconds a new offset is drawn, and _wiggle creeps towards it at a tenth of the
    // frame time. The pivot follows the target plus this offset, which keeps a standing camera
    // faintly alive.
    timer += dt;
    if (timer > endTimer) {
        endTimer = random.Range(2.0f, 5.0f);
        timer = 0.0f;
        _wiggleOffset = Vector3(random.Range(-wiggleMargin, wiggleMargin), random.Range(-wiggleMargin, wiggleMargin),
                                random.Range(-wiggleMargin, wiggleMargin));
    }
    _wiggle = VectorMath::Lerp(_wiggle, _wiggleOffset, dt * 0.1f);
    pivot->SetPosition(
        VectorMath::Lerp(pivot->position(), target + _wiggle, engine::Time::smoothDeltaTime() * updatePositionLerpSpeed));
}

// --- orbit and occlusion ------------------------------------------------------------------------

void CameraController::RunOcclusionLoop() {
    // Stepping the camera in moves nothing the probe at the player's distance reads (pivot, angles,
    // target, camera, world), so one loop asks it once; nor anything the view holds.
    Probe probe = Probe::Unasked;
    const LoopView view = ViewNow();
    // Each blocked pass shortens the distance and asks again. With maxOcclusionChecks at 10,
    // passes 0 to 9 may step in and pass 10 sets the distance outright and answers false, so there
    // are at most 11 passes.
    for (int count = 0;; ++count) {
        CalculateDesiredPosition(probe, view);
        if (!CheckIfOccluded(count, view))
            break;
    }
}

CameraController::LoopView CameraController::ViewNow() const {
    LoopView view;
    // The vertical angle turns about X and the horizontal one about Y, hence mouseY comes first.
    view.orbit = engine::QuaternionMath::Euler(mouseY, mouseX, 0.0f);
    view.pivot = PivotPosition();
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return view;
    const engine::Transform* eye = camera->transform();
    const float n = camera->nearClipPlane;
    // Half the height of the near plane, with the angle turned from degrees into radians; w is
    // half its width. For a near plane at 0.3 and a 60 degree view, h is 0.3 * tan(30) = 0.173,
    // and an aspect of 16:9 makes w about 0.308.
    const float h = n * std::tan(camera->fieldOfView * 0.5f * 0.017453292f);
    const float w = h * camera->aspect();
    view.hasCamera = true;
    view.nearClipPlane = n;
    view.across = eye->right() * w;
    view.upward = eye->up() * h;
    view.ahead = eye->forward() * n;
    return view;
}

// The distance wanted is settled first, then smoothed, then placed behind the pivot. After a step
// inwards CheckIfOccluded has made the wanted and the current distance equal, so the smoothing on
// the next pass has no gap to close.
void CameraController::CalculateDesiredPosition(Probe& probe, const LoopView& view) {
    ResetDesiredDistance(probe, view);
    camDistanceCurrent = Mathf::SmoothDamp(camDistanceCurrent, desiredDistance, velocityDistance, camDistanceSmooth,
                                           kSmoothMaxSpeed, engine::Time::deltaTime());
    desiredPosition = view.pivot + view.orbit * Vector3(0.0f, 0.0f, -camDistanceCurrent);
}

Vector3 CameraController::CalculatePosition(float rotationX, float rotationY, float distance) const {
    return PivotPosition() + engine::QuaternionMath::Euler(rotationX, rotationY, 0.0f) * Vector3(0.0f, 0.0f, -distance);
}

void CameraController::ResetDesiredDistance(Probe& probe, const LoopView& view) {
    // Nothing to win back: either no wall has shortened the distance, or there is no target to
    // cast from.
    if (desiredDistance >= preOccludedDistance || !CurrentLookAtObject)
        return;
    if (probe == Probe::Unasked) {
        const Vector3 p = view.pivot + view.orbit * Vector3(0.0f, 0.0f, -preOccludedDistance);
        // Only whether something blocks within the player's distance counts here, so the first
        // such hit settles it.
        const float n = CheckCameraPoints(CurrentLookAtObject->position(), p, preOccludedDistance, view);
        // An answer of -1 means nothing was hit. With a player's distance of 5 and a desired
        // distance of 3, a wall at 4 keeps the camera at 3; once it is gone, the probe is free and
        // the desired distance returns to 5.
        probe = n == -1.0f || n > preOccludedDistance ? Probe::Free : Probe::Blocked;
    }
    if (probe == Probe::Free)
        desiredDistance = preOccludedDistance;
}

bool CameraController::CheckIfOccluded(int count, const LoopView& view) {
    isOccluded = false;
    if (!CurrentLookAtObject)
        return false;
    // Before the last step only whether anything blocks counts; the last one needs the nearest.
    const float enough = count < maxOcclusionChecks ? Mathf::Infinity : -1.0f;
    const float n = CheckCameraPoints(CurrentLookAtObject->position(), desiredPosition, enough, view);
    nearestDistance = n;
    if (n == -1.0f)
        return false;
    if (count < maxOcclusionChecks) {
        isOccluded = true;
        camDistanceCurrent -= occlusionDistanceStep;
    } else {
        // The last pass stops stepping and sets the camera just in front of the nearest hit: at
        // 2.3 with a near plane at 0.3, the distance becomes 2.0.
        camDistanceCurrent = n - view.nearClipPlane;
    }
    // Held within limits, so the camera keeps its minimum distance even when something blocks
    // closer than that. preOccludedDistance is left alone, as it is what the camera returns to.
    camDistanceCurrent = Mathf::Clamp(camDistanceCurrent, camDistanceMin, camDistanceMax);
    desiredDistance = camDistanceCurrent;
    return isOccluded;
}

float CameraController::CheckCameraPoints(const Vector3& from, const Vector3& to, float enough) {
    return CheckCameraPoints(from, to, enough, ViewNow());
}

// Casts to the four corners of the near plane and to a point just behind the camera, so a wall
// that cuts only an edge of the view counts too. Answers the nearest hit distance or -1, and
// leaves that hit in hitInfo. An endless `enough` lets the first hit end the search; -1 accepts
// none early, so every line is cast.
float CameraController::CheckCameraPoints(const Vector3& from, const Vector3& to, float enough, const LoopView& view) {
    nearestDistanceCheckCameraPoints = -1.0f;
    hitInfo = engine::RaycastHit{};
    // The corners are summed in the order ClipPlaneAtNear sums them, so they come out the same.
    cpp = ClipPlanePoints{};
    if (view.hasCamera) {
        cpp.lowerRight = to + view.across - view.upward + view.ahead;
        cpp.lowerLeft = to - view.across - view.upward + view.ahead;
        cpp.upperRight = to + view.across + view.upward + view.ahead;
        cpp.upperLeft = to - view.across + view.upward + view.ahead;
    }
    const Vector3 targets[5] = {cpp.upperLeft, cpp.lowerLeft, cpp.upperRight, cpp.lowerRight, to - view.ahead};
    // The field names the layers to ignore, so it is inverted into the layers to test.
    const int mask = ~CameraCullingIgnoreMasks;
    // The five lines leave one point with nothing moving between them, so they are cast as one fan,
    // which stops after the first line hit within `enough`.
    // Triggers are left out of the test itself, so a trigger in front cannot hide a wall behind it.
    engine::RaycastHit hits[5];
    const int cast =
        engine::Physics::LinecastFan(from, targets, hits, enough, mask, engine::QueryTriggerInteraction::Ignore);
    // Only the lines really cast are read; the fan may have stopped early.
    for (int i = 0; i < cast; ++i) {
        const engine::RaycastHit& hit = hits[i];
        if (!hit.transform) // missed
            continue;
        // The -1 has to be tested first: no real distance is smaller, so the comparison alone
        // would never take a hit.
        if (nearestDistanceCheckCameraPoints == -1.0f || hit.distance < nearestDistanceCheckCameraPoints) {
            nearestDistanceCheckCameraPoints = hit.distance;
            hitInfo = hit;
        }
    }
    return nearestDistanceCheckCameraPoints;
}

// --- exposure -----------------------------------------------------------------------------------

float CameraController::RegionalExposure() const {
    if (CharactersManager::Instance && CharactersManager::Instance->InEscapeRoom)
        return 1.0f;
    switch (GameManager::Instance ? GameManager::Instance->CurrentProgressionState : ProgressionState::Meadows) {
    case ProgressionState::Jungle:
    case ProgressionState::MachineWorld:
        return 1.0f;
    case ProgressionState::Desert:
        return 1.2f;
    default:
        return 1.5f;
    }
}

// Measures how much of the sky around the camera is shut off from the sun, and keeps the region's
// factor current. It runs as a coroutine so that its rays are spread over frames; ExposureStep
// uses the results.
engine::Routine CameraController::ExposureRoutine() {
    for (;;) {
        if (!SunLight) {
            if (engine::GameObject* sun = engine::GameObject::Find("Directional Light")) {
                SunLight = sun;
                FoundSunLight = true;
            }
            // The brightness is written directly only until a sun has been found for the first
            // time.
            if (!FoundSunLight && colorGradingLayer && GraphicsOptions::Instance)
                colorGradingLayer->postExposure = GraphicsOptions::Instance->currentBrightness;
            _multiPlier = RegionalExposure();
            co_await engine::NextFrame();
            continue;
        }
        currentLightingTimer += engine::Time::deltaTime();
        if (currentLightingTimer >= lightingTimer) {
            currentLightingTimer = 0.0f;
            cubeAmount = 2.0f;
            // The sweep counts on its own; the exposure keeps reading the last complete one.
            int blocked = 0;
            int cast = 0;
            // Five by three by five points give 75 rays, one a frame, so a sweep takes about 1.25
            // s at 60 frames a second. The points lie up to 4 units to each side of the camera and
            // from its height to 4 units above.
            for (int x = -2; x <= 2; ++x) {
                for (int y = 0; y <= 2; ++y) {
                    for (int z = -2; z <= 2; ++z) {
                        ++cast;
                        // Checked for every ray, since the sun may be destroyed during the many
                        // frames of a sweep. Its remaining points then count as clear.
                        if (SunLight) {
                            const Vector3 origin =
                                transform()->position() + Vector3(2.0f * x, 2.0f * y, 2.0f * z);
                            if (engine::Physics::Raycast(origin, -SunLight->transform()->forward()))
                                ++blocked;
                        }
                        co_await engine::NextFrame();
                    }
                }
            }
            // Both are set together after a sweep, so the share read from them always fits: 30
            // blocked of 75 gives 0.4.
            lightingObstructorCount = blocked;
            maxAmount = cast;
        }
        _multiPlier = RegionalExposure();
        co_await engine::NextFrame();
    }
}

void CameraController::ExposureStep(float dt) {
    GraphicsOptions* graphics = GraphicsOptions::Instance;
    const float brightness = graphics ? graphics->currentBrightness : 0.0f;
    if (colorGradingLayer && graphics)
        colorGradingLayer->saturation = (graphics->currentSaturation + 1.0f) * 12.0f;
    // Before the first sweep has ended maxAmount may be 0, which counts as nothing blocked and
    // avoids dividing by it.
    const float blocked =
        maxAmount > 0 ? static_cast<float>(lightingObstructorCount) / static_cast<float>(maxAmount) : 0.0f;
    // Shade lowers the exposure and the brightness option shifts it: 0.4 blocked with a brightness
    // of 0.1 gives -0.3, which a regional factor of 1.5 makes -0.45.
    float g = Mathf::Clamp(-blocked, -1.0f, 0.0f) + brightness;
    if (std::isnan(g))
        g = 0.0f;
    CharactersManager* hub = CharactersManager::Instance;
    const bool jungle = GameManager::Instance && GameManager::Instance->CurrentProgressionState == ProgressionState::Jungle;
    const bool escapeRoom = hub && hub->InEscapeRoom && jungle;
    // The overrides replace the measured value, brightness included, and the later one wins: in
    // the Jungle's escape room a dark place has no effect.
    if (hub && hub->InDarkPlace)
        g = -1.0f;
    if (escapeRoom)
        g = 2.0f;
    gradingValue = g * _multiPlier;
    if (colorGradingLayer)
        colorGradingLayer->postExposure = Mathf::Lerp(colorGradingLayer->postExposure, gradingValue, dt * lightingLerpSpeed);

    // Inside the memory machine the edges of the picture darken more, except in the escape room.
    // Both values are eased in over time, so entering and leaving show no jump.
    const bool memoryMachine = hub && hub->CurrentRovuzaCharacterState == E_RovuzaCharacterStates::InMemoryMachine;
    float target = 0.2f;
    if (memoryMachine && !escapeRoom) {
        vignetteIntensity = 0.3f;
        vignetteSmoothness = 1.0f;
        target = 0.3f;
    } else {
        vignetteIntensity = vignetteSmoothness = 0.2f;
    }
    if (vignetteLayer) {
        vignetteLayer->intensity = Mathf::Lerp(vignetteLayer->intensity, target, dt);
        vignetteLayer->smoothness = Mathf::Lerp(vignetteLayer->smoothness, vignetteSmoothness, dt);
    }
}

// --- level of detail ----------------------------------------------------------------------------

void CameraController::SlowUpdateCameraLOD() {
    GraphicsOptions* graphics = GraphicsOptions::Instance;
    const float bias = engine::QualitySettings::lodBias();
    // Without graphics options these fixed distances apply. All of them are scaled by the
    // quality's LOD bias below: a bias of 2 turns 100 into 200.
    const float lodMax = graphics ? static_cast<float>(graphics->LODMax) : 4000.0f;
    const float lodCritters = graphics ? static_cast<float>(graphics->LODCritters) : 100.0f;
    const float lodImportant = graphics ? static_cast<float>(graphics->LODEnvironmentImportant) : 200.0f;
    const float lodNotImportant = graphics ? static_cast<float>(graphics->LODEnvironmentNotImportant) : 20.0f;
    // An unset mask names no layer (it would otherwise read as layer 31).
    const int critters = Critters > 0 ? Layer::Value(Critters) : -1;
    const int important = LayerEnvironmentImportant > 0 ? Layer::Value(LayerEnvironmentImportant) : -1;
    const int notImportant = LayerEnvironmentNotImportant > 0 ? Layer::Value(LayerEnvironmentNotImportant) : -1;
    // Every layer gets a distance, lodMax unless one of the three masks names it. If two masks
    // name the same layer, the earlier test wins, and the -1 of an unset mask matches none.
    for (int layer = 0; layer < 32; ++layer) {
        float distance = lodMax;
        if (layer == critters)
            distance = lodCritters;
        else if (layer == important)
            distance = lodImportant;
        else if (layer == notImportant)
            distance = lodNotImportant;
        lodDistances[static_cast<size_t>(layer)] = bias * distance;
    }
    if (engine::Camera* camera = engine::Camera::main())
        camera->layerCullDistances = lodDistances;
}

void CameraController::SlowUpdateSpringBones() {
    GraphicsOptions* graphics = GraphicsOptions::Instance;
    if (!graphics || !graphics->AllowSpringBones)
        return;
    engine::Camera* camera = engine::Camera::main();
    const float reach = engine::QualitySettings::lodBias() * static_cast<float>(graphics->LODSpringBones);
    // A reference to the options' own list, so the erasing below removes destroyed bones for good.
    auto& bones = graphics->allSpringBones;
    // The index moves on only past a living bone; after an erase the next one has slid into the
    // same place.
    for (size_t i = 0; i < bones.size();) {
        engine::SpringBone* bone = bones[i];
        if (!bone) {
            bones.erase(bones.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Without a camera there is no distance to judge by: dead entries are still removed and
        // the living bones keep their setting. With one, a bias of 1.5 and an LODSpringBones of 20
        // let bones run within 30 units, and those marked alwaysEnabled at any distance.
        if (camera) {
            const float distance =
                VectorMath::Distance(camera->transform()->position(), bone->transform()->position());
            bone->SetEnabled(distance < reach || bone->alwaysEnabled);
        }
        ++i;
    }
}

} // namespace brisal
