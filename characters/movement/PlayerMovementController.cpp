#include "characters/movement/PlayerMovementController.h"

#include "characters/camera/CameraController.h"
#include "characters/fronts/MachineScreens.h"
#include "characters/fronts/ReduzeCreature.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CursorManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/input/ControllerManager.h"
#include "core/flow/GameManager.h"
#include "core/menus/MenuController.h"
#include "core/sound/AudioManager.h"
#include "core/sound/SubtitleManager.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(PlayerMovementController)

void PlayerMovementController::Reflect(engine::TypeBuilder<PlayerMovementController>& t) {
    ENGINE_FIELD(walkingMaxDistance);
    ENGINE_FIELD(flyingMaxDistance);
    ENGINE_FIELD(walkingDistance);
    ENGINE_FIELD(walkAnimationInt);
    ENGINE_FIELD(rotationLerpSpeed);
    ENGINE_FIELD(TerrainMask);
    ENGINE_FIELD(WalkMasks);
    ENGINE_FIELD(FlyMasks);
    ENGINE_FIELD(flyingYOffset);
    ENGINE_FIELD(controllerDeadZone);
    ENGINE_FIELD(asyncTime);
    ENGINE_FIELD(takeOffDuration);
    ENGINE_HANDLER(StopMovement);
    ENGINE_HANDLER(OnBusyAnimating);
    ENGINE_HANDLER(OnBackToIdle);
    ENGINE_HANDLER(OnForceFinishAbility);
    ENGINE_HANDLER(OnTeleport);
    ENGINE_HANDLER(OnTeleportDelay);
    ENGINE_HANDLER(StartFlying);
    ENGINE_HANDLER(StopFlying);
    ENGINE_HANDLER(OnSetAnimators);
    ENGINE_HANDLER(OnAbility);
    ENGINE_HANDLER(OnToggleRun);
}

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Quaternion;

const engine::Name& AnimationID() {
    static const engine::Name name("AnimationID");
    return name;
}

int WalkableMask() {
    const int area = engine::NavMesh::GetAreaFromName("Walkable");
    return area < 0 ? 0 : 1 << area;
}

bool IsGame() {
    return GameManager::Instance && GameManager::Instance->CurrentGameState == GameState::IsGame;
}

bool CinematicBars() {
    return SubtitleManager::Instance && SubtitleManager::Instance->IsCinematicEnabled;
}

bool FreeToMove(E_CharacterStates state) {
    return state == E_CharacterStates::Idle || state == E_CharacterStates::Moving ||
           state == E_CharacterStates::Rotating;
}

// A walk order takes Reduze out of standing, walking, turning and ability states; any other state
// (a machine's entering state) belongs to whoever set it and survives the walk.
void EnterMoving(CharactersManager& hub) {
    if (FreeToMove(hub.CurrentCharacterState) || hub.CurrentCharacterState == E_CharacterStates::UsingAbility)
        hub.CurrentCharacterState = E_CharacterStates::Moving;
}

void SetCursor(CursorManager::cursorStates look) {
    if (CursorManager* cursor = CursorManager::instance.Get())
        cursor->SetCursor(look);
}

// Spherical interpolation of two vectors: the direction turns, the length goes linearly.
Vector3 SlerpVectors(const Vector3& a, const Vector3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f)
        return a + (b - a) * t;
    const Vector3 na = a / la;
    const Vector3 nb = b / lb;
    const float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const Vector3 across = nb - na * dot;
    const float acrossLength = glm::length(across);
    if (acrossLength < 1e-6f)
        return a + (b - a) * t;
    const float angle = std::acos(dot) * t;
    const Vector3 direction = na * std::cos(angle) + (across / acrossLength) * std::sin(angle);
    return direction * (la + (lb - la) * t);
}

} // namespace

// --- Life cycle ------------------------------------------------------------------------------

void PlayerMovementController::Start() {
    engine::Camera* main = engine::Camera::main();
    CamController = main ? main->GetComponent<CameraController>() : nullptr;
    if (!CamController)
        LogWarning("could not find 'Main Camera', make sure 'Main Camera' is in the scene");
    thisNavMeshAgent = GetComponent<engine::NavMeshAgent>();
    if (!thisNavMeshAgent)
        LogWarning("could not find 'Navmesh Agent', make sure there is an Navmesh Agent on this object");
    lastPosition = transform()->position();
    // A body set in the scene drives its animators before the creature builder first rebuilds it.
    if (GetComponent<ReduzeCreature>() && !legsAnimator && !leftArmAnimator && !rightArmAnimator)
        OnSetAnimators();
}

void PlayerMovementController::Update() {
    UpdateButtons();

    CharactersManager* hub = CharactersManager::Instance;
    if (!hub) {
        if (!warnedNoHub_)
            LogWarning("no CharactersManager: Reduze does not move");
        warnedNoHub_ = true;
        return;
    }
    if (busyAnimating || hub->CurrentCharacterState == E_CharacterStates::LockedCinematic) {
        for (engine::Animator* limb : {legsAnimator.Get(), leftArmAnimator.Get(), rightArmAnimator.Get()})
            if (limb)
                limb->speed = 1.0f;
        return;
    }
    AnimationSpeed(*hub);
    if (hub->CurrentControlScheme == E_ControlScheme::Keyboard ||
        hub->CurrentControlScheme == E_ControlScheme::Controller)
        GroundMovementControllerKeyboard(*hub);
    GetGroundRestrictions(*hub);
    GroundMovement(*hub);
}

// --- Animation speed and locomotion ----------------------------------------------------------

namespace {

// In the Meadows, with the damaged elephant head and no cinematic running, Reduze cannot run.
bool DamagedHeadRule(const PlayerMovementController& movement) {
    if (!GameManager::Instance || GameManager::Instance->CurrentProgressionState != ProgressionState::Meadows ||
        CinematicBars())
        return false;
    const ReduzeCreature* creature = movement.GetComponent<ReduzeCreature>();
    return creature && creature->head && creature->head->name() == "Head_ElephantDamaged";
}

} // namespace

void PlayerMovementController::AnimationSpeed(CharactersManager& hub) {
    const float dt = engine::Time::deltaTime();
    const Vector3 position = transform()->position();
    // A frame that took no time (time scale 0) measures no speed rather than a division by zero.
    currentSpeed = dt > 0.0f ? glm::distance(position, lastPosition) / dt : 0.0f;
    lastPosition = position;

    ReduzeLocations* anchors = hub.ReduzeLocation;
    if (isFlying && takeOff && takeOffDuration > 0.0f)
        takeOffTime += dt / takeOffDuration;
    if (isFlying && takeOffTime <= 1.0f && anchors && anchors->Root)
        anchors->Root->transform()->SetLocalPosition(Vector3(0.0f, 0.5f * TakeOffCurve.Evaluate(takeOffTime), 0.0f));

    engine::NavMeshAgent* agent = thisNavMeshAgent;
    const float remaining = agent ? agent->remainingDistance() : 0.0f;
    if (currentSpeed > 0.1f) {
        if (DamagedHeadRule(*this))
            isRunning = false;
        if (isRunning) {
            walkSpeedMultiplier = 3.5f;
            if (isFlying) {
                walkSpeedMultiplier = 2.0f;
                if (remaining < 15.0f && walkNavmeshAgentSpeed > 8.0f)
                    walkNavmeshAgentSpeed -= 15.0f * dt;
                else if (walkNavmeshAgentSpeed < 20.0f)
                    walkNavmeshAgentSpeed += 10.0f * dt;
                walkAnimationInt = 4;
            } else {
                walkNavmeshAgentSpeed = 8.0f;
                walkAnimationInt = 2;
            }
        } else {
            // From 4.5 up the run's values stay, so a run slows into a walk before the walk clip starts.
            if (currentSpeed < 4.5f) {
                walkAnimationInt = 1;
                walkSpeedMultiplier = 1.0f;
            }
            if (isFlying) {
                walkSpeedMultiplier = 1.0f;
                if (remaining < 25.0f && walkNavmeshAgentSpeed > 5.0f)
                    walkNavmeshAgentSpeed -= 15.0f * dt;
                else if (walkNavmeshAgentSpeed < 10.0f)
                    walkNavmeshAgentSpeed += 10.0f * dt;
                walkAnimationInt = 4;
            } else {
                walkNavmeshAgentSpeed = 4.0f;
            }
        }
    } else {
        walkAnimationInt = 0;
        walkSpeedMultiplier = 1.0f;
        walkNavmeshAgentSpeed = 1.0f;
        currentSpeed = overrideRotation ? 0.2f : 1.0f;
        if (isFlying) {
            walkSpeedMultiplier = 0.3f;
            walkAnimationInt = 4;
        }
    }

    if (agent)
        agent->speed = walkNavmeshAgentSpeed;
    if (GameManager::Instance && GameManager::Instance->CurrentProgressionState == ProgressionState::Jungle &&
        !hub.SavedReduze)
        walkAnimationInt = 0;

    const float playback = currentSpeed / walkSpeedMultiplier;
    for (engine::Animator* limb : {legsAnimator.Get(), rightArmAnimator.Get(), leftArmAnimator.Get()}) {
        if (!limb)
            continue;
        limb->speed = playback;
        limb->SetInteger(AnimationID(), walkAnimationInt);
    }
}

// --- Keyboard and stick ----------------------------------------------------------------------

void PlayerMovementController::GroundMovementControllerKeyboard(CharactersManager& hub) {
    using engine::Input;
    using engine::KeyCode;
    stickInput = Vector2(0.0f, 0.0f);
    multiplier = 4.0f;
    flyingMultiplier = 4.0f;

    if (!IsGame() || !FreeToMove(hub.CurrentCharacterState) ||
        hub.CurrentCameraState == E_CameraStates::FixedCinematicPositionLerp ||
        hub.CurrentCameraState == E_CameraStates::FixedCinematicPositionFade || CinematicBars())
        return;

    const bool damagedHead = DamagedHeadRule(*this);
    if (hub.CurrentControlScheme == E_ControlScheme::Keyboard) {
        // The later key of each pair wins: W+S walks back, A+D walks right.
        if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow))
            stickInput.y = 1.0f;
        if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow))
            stickInput.y = -1.0f;
        if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow))
            stickInput.x = -1.0f;
        if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow))
            stickInput.x = 1.0f;
        if (Input::GetKey(KeyCode::LeftShift)) {
            multiplier = damagedHead ? 6.0f : 8.0f;
            isRunning = !damagedHead;
        } else {
            multiplier = 4.0f;
            isRunning = false;
        }
    } else {
        stickInput = ControllerManager::JoyL;
        const float length = glm::length(stickInput);
        if (length < controllerDeadZone)
            stickInput = Vector2(0.0f, 0.0f);
        else
            stickInput = stickInput / length * ((length - controllerDeadZone) / (1.0f - controllerDeadZone));
        multiplier = 8.0f;
        UIManager* ui = UIManager::Instance;
        if (ui && (ui->CurrentRadialMenuState == E_RadialMenuState::opened ||
                   ui->CurrentRadialMenuState == E_RadialMenuState::closing)) {
            stickInput = Vector2(0.0f, 0.0f);
            isRunning = false;
        } else {
            isRunning = std::abs(stickInput.x) > 0.5f || std::abs(stickInput.y) > 0.5f;
        }
        if ((stickInput.x != 0.0f || stickInput.y != 0.0f) && CamController)
            CamController->OnResetTimer();
    }

    if (stickInput.x == 0.0f && stickInput.y == 0.0f) {
        if (hub.CurrentCharacterState == E_CharacterStates::Moving)
            hub.CurrentCharacterState = E_CharacterStates::Idle;
        return;
    }

    float x = stickInput.x;
    float y = stickInput.y;
    if (damagedHead) {
        x = std::clamp(x, -0.5f, 0.5f);
        y = std::clamp(y, -0.5f, 0.5f);
    }
    if (hub.CurrentRovuzaCharacterState == E_RovuzaCharacterStates::BigLight)
        hub.OnBigLight();
    engine::NavMeshAgent* agent = thisNavMeshAgent;
    if (agent && agent->hasPath())
        agent->ResetPath();

    engine::Camera* camera = engine::Camera::main();
    if (!camera || !agent)
        return;
    flyingMultiplier = isFlying ? 2.0f : 1.0f;
    const engine::Transform* view = camera->transform();
    const Vector3 forward = view->forward() * (y * multiplier * flyingMultiplier);
    const Vector3 side = view->right() * (x * multiplier * flyingMultiplier);

    if (hub.IsCaptured)
        return;
    if (!agent->isOnNavMesh()) {
        hub.CurrentCharacterState = E_CharacterStates::Idle;
        return;
    }
    const float dt = engine::Time::deltaTime();
    const Quaternion target = engine::QuaternionMath::AngleAxis(view->eulerAngles().y, engine::VectorMath::Up()) *
                              engine::QuaternionMath::LookRotation(Vector3(x, 0.0f, y));
    transform()->SetRotation(
        engine::QuaternionMath::Lerp(transform()->rotation(), target, dt * 5.0f * flyingMultiplier));
    const float blend = x == 0.0f ? 1.0f : std::clamp(std::abs(y / x) * 0.5f, 0.0f, 1.0f);
    const Vector3 step = SlerpVectors(side, forward, blend);
    agent->Move(Vector3(step.x, 0.0f, step.z) * dt);
    hub.CurrentCharacterState = E_CharacterStates::Moving;
}

// --- Pointer ---------------------------------------------------------------------------------

bool PlayerMovementController::IsPointerOverUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events)
        return false;
    if (events->IsPointerOverGameObject())
        return true;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        return touch.phase == engine::TouchPhase::Began && events->IsPointerOverGameObject(touch.fingerId);
    }
    return false;
}

int PlayerMovementController::PointerGroundLayers(const CharactersManager& hub) const {
    // As Update and GetGroundRestrictions decide.
    if (!isActiveAndEnabled() || busyAnimating || hub.CurrentCharacterState == E_CharacterStates::LockedCinematic ||
        hub.CurrentControlScheme != E_ControlScheme::Mouse ||
        (!FreeToMove(hub.CurrentCharacterState) && !CinematicBars()) || !engine::Camera::main())
        return 0;
    return TerrainMask;
}

void PlayerMovementController::GetGroundRestrictions(CharactersManager& hub) {
    // The pointer's UI cast is the dearest question here: it is asked last, and only when its
    // answer can change what happens.
    if (hub.CurrentControlScheme == E_ControlScheme::Keyboard) {
        const CursorManager* cursor = CursorManager::instance.Get();
        if (cursor && cursor->_cursor != CursorManager::cursorStates::mouseDisabled && !IsPointerOverUI())
            SetCursor(CursorManager::cursorStates::mouseDisabled);
        return;
    }
    if (hub.CurrentControlScheme != E_ControlScheme::Mouse)
        return;
    const bool bars = CinematicBars();
    if (!FreeToMove(hub.CurrentCharacterState) && !bars)
        return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera || IsPointerOverUI())
        return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const bool released = engine::Input::GetMouseButtonUp(0) && !bars;
    engine::NavMeshAgent* agent = thisNavMeshAgent;

    if (!engine::Physics::Raycast(ray, _mouseHit, static_cast<float>(maxWalkingDistance), TerrainMask)) {
        asyncTimer = asyncTime; // the next hit previews at once
        SetCursor(CursorManager::cursorStates::walkRestricted);
        engine::RaycastHit anywhere;
        if (released && engine::Physics::Raycast(ray, anywhere)) {
            if (engine::ParticleSystem* effect = hub.NegativeMovementEffect) {
                effect->transform()->SetPosition(anywhere.point);
                effect->Play();
            }
            if (AudioManager::Instance && hub.NegativeMovementSFX)
                AudioManager::Instance->OnPlaySFX(hub.NegativeMovementSFX, 0.5f);
        }
        return;
    }

    if (!_path)
        _path = std::make_unique<engine::NavMeshPath>();
    asyncTimer += engine::Time::deltaTime();
    if (asyncTimer >= asyncTime) {
        asyncTimer = 0.0f;
        if (agent && agent->isOnNavMesh())
            agent->CalculatePath(_mouseHit.point, *_path);
        SetCursor(_path->status == engine::NavMeshPathStatus::PathComplete ? CursorManager::cursorStates::walk
                                                                          : CursorManager::cursorStates::walkReduced);
    }

    if (!released)
        return;
    if (engine::EventSystem* events = engine::EventSystem::current())
        for (int i = 0; i < engine::Input::touchCount(); ++i)
            if (events->IsPointerOverGameObject(engine::Input::GetTouch(i).fingerId))
                return;
    if ((CamController && CamController->LookingAround) || (UIManager::Instance && UIManager::Instance->onMouseHover))
        return;
    if (!agent)
        return;

    if (_path->status != engine::NavMeshPathStatus::PathComplete) {
        if (!engine::NavMesh::SamplePosition(_mouseHit.point, _sampleMouseHit, static_cast<float>(maxWalkingDistance),
                                             WalkableMask()))
            return;
        hub.CurrentCharacterState = E_CharacterStates::Moving;
        agent->CalculatePath(_sampleMouseHit.position, *_path);
    }
    SetGroundDestination(*_path, _mouseHit.point);
}

void PlayerMovementController::SetGroundDestination(const engine::NavMeshPath& path, Vector3 endPosition) {
    engine::NavMeshAgent* agent = thisNavMeshAgent;
    CharactersManager* hub = CharactersManager::Instance;
    if (!agent || !agent->isOnNavMesh() || !hub)
        return;
    EnterMoving(*hub);
    agent->SetIsStopped(false);
    overrideRotation = false; // a pointer walk ends without a turn and without a message
    if (engine::ParticleSystem* effect = hub->PositiveMovementEffect) {
        effect->transform()->SetPosition(endPosition);
        effect->Play();
    }
    if (AudioManager::Instance && hub->PositiveMovementSFX)
        AudioManager::Instance->OnPlaySFX(hub->PositiveMovementSFX, 0.5f);
    agent->SetPath(path);
    isRunning = agent->remainingDistance() >= walkingDistance;
}

// --- Scripted walks and arrival --------------------------------------------------------------

void PlayerMovementController::SetGroundDestination(Vector3 destination, Quaternion rotation, bool alwaysRun) {
    engine::NavMeshAgent* agent = thisNavMeshAgent;
    CharactersManager* hub = CharactersManager::Instance;
    if (!agent || !agent->isOnNavMesh() || !hub)
        return;
    EnterMoving(*hub);
    agent->SetIsStopped(false);
    rotationT = 0.0f;
    overrideRotation = true;
    engine::NavMeshPath path;
    agent->CalculatePath(destination, path);
    agent->SetPath(path);
    isRunning = agent->remainingDistance() >= walkingDistance || alwaysRun;
    const Vector3 current = transform()->eulerAngles();
    const Vector3 wanted = engine::QuaternionMath::EulerAngles(rotation);
    desiredRotation = engine::QuaternionMath::Euler(current.x, wanted.y, current.z);
}

void PlayerMovementController::GroundMovement(CharactersManager& hub) {
    if (!IsGame())
        StopMovement();
    engine::NavMeshAgent* agent = thisNavMeshAgent;
    if (!agent)
        return;
    const float d = agent->hasPath() ? glm::distance(transform()->position(), agent->pathEndPosition()) : 0.0f;
    const bool stickScheme = hub.CurrentControlScheme == E_ControlScheme::Keyboard ||
                             hub.CurrentControlScheme == E_ControlScheme::Controller;
    if (d >= 0.1f || (stickScheme && glm::length(stickInput) >= controllerDeadZone) ||
        agent->velocity() != Vector3(0.0f))
        return;

    if (hub.CurrentCharacterState == E_CharacterStates::Idle)
        return;
    if (hub.CurrentCharacterState == E_CharacterStates::Moving)
        hub.CurrentCharacterState = E_CharacterStates::Idle;
    if (!overrideRotation)
        return;
    if (hub.CurrentCharacterState == E_CharacterStates::Idle)
        hub.CurrentCharacterState = E_CharacterStates::Rotating;

    if (rotationT == 0.0f) {
        reduzeRot = transform()->rotation();
        if (std::abs(engine::QuaternionMath::Dot(reduzeRot, desiredRotation)) > 0.999999f)
            rotationT = 1.0f;
    }
    rotationT += engine::Time::deltaTime() * rotationLerpSpeed;
    transform()->SetRotation(engine::QuaternionMath::Slerp(reduzeRot, desiredRotation, std::min(rotationT, 1.0f)));
    if (legsAnimator)
        legsAnimator->SetInteger(AnimationID(), 1);
    if (rotationT < 1.0f)
        return;

    if (hub.CurrentCharacterState == E_CharacterStates::Rotating)
        hub.CurrentCharacterState = E_CharacterStates::Idle;
    SendMessage("OnForceUpdateLookat");
    overrideRotation = false;
    transform()->SetRotation(desiredRotation);
    UIManager* ui = UIManager::Instance;
    if (hub.CurrentCharacterState == E_CharacterStates::EnteringKnittingMachine && ui)
        ui->OnEnteredKnittingMachineComplete();
    if (hub.CurrentCharacterState == E_CharacterStates::EnteringBluePrintMachine && ui)
        ui->OnEnteredBluePrintMachineComplete();
    OnBackToIdle();
    SendTriggerAbility();
}

void PlayerMovementController::SendTriggerAbility() {
    // An ability object destroyed during the walk reads as none: it is dropped without a message.
    if (engine::Component* waiting = abilityObject.Get()) {
        engine::Log::Info("[PlayerMovementController] OnTriggerAbility {}", waiting->name());
        waiting->BroadcastMessage("OnTriggerAbility", abilityObject, engine::SendMessageOptions::RequireReceiver);
    }
    abilityObject.Reset();
}

void PlayerMovementController::OnForceFinishAbility() {
    CharactersManager* hub = CharactersManager::Instance;
    UIManager* ui = UIManager::Instance;
    if (hub && ui) {
        if (hub->CurrentCharacterState == E_CharacterStates::EnteringKnittingMachine)
            ui->OnEnteredKnittingMachineComplete();
        else if (hub->CurrentCharacterState == E_CharacterStates::EnteringMagnetMachine)
            ui->OnEnteredMagnetMachineComplete();
        else if (hub->CurrentCharacterState == E_CharacterStates::EnteringBluePrintMachine)
            ui->OnEnteredBluePrintMachineComplete();
    }
    if (abilityObject)
        OnBackToIdle();
    SendTriggerAbility();
}

void PlayerMovementController::StopMovement() {
    engine::NavMeshAgent* agent = thisNavMeshAgent;
    if (!agent || !agent->isOnNavMesh())
        return;
    agent->SetIsStopped(true);
    if (CharactersManager* hub = CharactersManager::Instance)
        hub->CurrentCharacterState = E_CharacterStates::Idle;
}

bool PlayerMovementController::OnReturnMovementPossible(engine::GameObject* location) const {
    engine::NavMeshAgent* agent = thisNavMeshAgent;
    if (!agent || !location)
        return false;
    engine::NavMeshPath path;
    return agent->CalculatePath(location->transform()->position(), path) &&
           path.status == engine::NavMeshPathStatus::PathComplete;
}

// --- Limbs -----------------------------------------------------------------------------------

void PlayerMovementController::SetLimbs(int animationID, std::optional<E_ReduzeAbility> ability) {
    auto brings = [&](const ReduzeLimb* part) {
        return !ability || (part && std::find(part->ReduzeAbilityList.begin(), part->ReduzeAbilityList.end(),
                                              *ability) != part->ReduzeAbilityList.end());
    };
    // A part without an animator is skipped: the others still play.
    const std::pair<engine::Animator*, const ReduzeLimb*> limbs[] = {{rightArmAnimator.Get(), rightArmInfo.Get()},
                                                                   {leftArmAnimator.Get(), leftArmInfo.Get()},
                                                                   {legsAnimator.Get(), legsInfo.Get()}};
    for (const auto& [animator, part] : limbs)
        if (animator && brings(part))
            animator->SetInteger(AnimationID(), animationID);
}

void PlayerMovementController::OnBusyAnimating(int animationID) {
    busyAnimating = true;
    SetLimbs(animationID);
}

void PlayerMovementController::OnBusyAnimatingSpecific(int animationID, E_ReduzeAbility ability) {
    busyAnimating = true;
    SetLimbs(animationID, ability);
}

void PlayerMovementController::OnBackToIdle() {
    busyAnimating = false;
    SetLimbs(0);
}

void PlayerMovementController::OnSetAnimators() {
    const ReduzeCreature* creature = GetComponent<ReduzeCreature>();
    if (!creature) {
        LogError("no CreatureController on this object: the limb animators stay as they are");
        return;
    }
    legsAnimator = creature->GetLegsAnimator();
    leftArmAnimator = creature->GetLarmAnimator();
    rightArmAnimator = creature->GetRarmAnimator();
    legsInfo = creature->LegsLimb();
    leftArmInfo = creature->LeftArmLimb();
    rightArmInfo = creature->RightArmLimb();
}

void PlayerMovementController::OnAbility(engine::Component* ability) {
    abilityObject = ability;
}

void PlayerMovementController::OnToggleRun(bool run) {
    isRunning = run;
}

// --- Teleport and flight ---------------------------------------------------------------------

void PlayerMovementController::OnTeleport(Vector3 location) {
    CharactersManager* hub = CharactersManager::Instance;
    if (isFlying && hub)
        hub->OnToggleFly();
    if (hub)
        hub->DisableReduzeSFX = true;
    engine::NavMeshAgent* agent = thisNavMeshAgent;
    if (agent)
        agent->SetEnabled(false);
    transform()->SetPositionAndRotation(location, engine::QuaternionMath::Identity());
    if (agent)
        agent->SetEnabled(true);
    lastPosition = location; // the jump is no speed
    CancelInvoke("OnTeleportDelay");
    Invoke("OnTeleportDelay", 0.5f);
}

void PlayerMovementController::OnTeleportDelay() {
    if (CharactersManager* hub = CharactersManager::Instance)
        hub->DisableReduzeSFX = false;
}

namespace {

engine::Transform* HeadAnchor() {
    CharactersManager* hub = CharactersManager::Instance;
    ReduzeLocations* anchors = hub ? hub->ReduzeLocation.Get() : nullptr;
    return anchors && anchors->Head ? anchors->Head->transform() : nullptr;
}

} // namespace

void PlayerMovementController::StartFlying() {
    StopCoroutine(landingCheck_);
    if (engine::Transform* head = HeadAnchor())
        head->SetPosition(head->position() + Vector3(0.0f, flyingYOffset, 0.0f));
    isFlying = true;
    takeOff = true;
    TerrainMask = FlyMasks;
    maxWalkingDistance = flyingMaxDistance;
    if (engine::NavMeshAgent* agent = thisNavMeshAgent) {
        agent->areaMask = engine::NavMesh::AllAreas;
        agent->acceleration = 30.0f;
    }
    landingCheck_ = StartCoroutine(LandingCheck());
}

void PlayerMovementController::StopFlying() {
    if (engine::Transform* head = HeadAnchor())
        head->SetPosition(head->position() - Vector3(0.0f, flyingYOffset, 0.0f));
    takeOffTime = 0.0f;
    takeOff = false;
    isFlying = false;
    TerrainMask = WalkMasks;
    maxWalkingDistance = walkingMaxDistance;
    if (engine::NavMeshAgent* agent = thisNavMeshAgent) {
        agent->areaMask = WalkableMask();
        agent->acceleration = 12.0f;
    }
    StopCoroutine(landingCheck_);
}

std::optional<bool> PlayerMovementController::OnCheckLandingSpot(Vector3 position) const {
    engine::RaycastHit ground;
    if (!engine::Physics::Raycast(position + Vector3(0.0f, 1.0f, 0.0f), engine::VectorMath::Down(), ground, 10.0f,
                                  FlyMasks))
        return std::nullopt;
    engine::NavMeshHit spot;
    const int walkable = WalkableMask();
    return engine::NavMesh::SamplePosition(ground.point, spot, 1.0f, engine::NavMesh::AllAreas) && walkable != 0 &&
           spot.mask == walkable;
}

engine::Routine PlayerMovementController::LandingCheck() {
    for (;;) {
        const std::optional<bool> landable = OnCheckLandingSpot(transform()->position());
        CharactersManager* hub = CharactersManager::Instance;
        if (landable && hub) {
            if (*landable)
                hub->OnEnableFlyButton();
            else
                hub->OnDisableFlyButton();
        }
        co_await engine::NextFrame();
    }
}

// --- Menu buttons ----------------------------------------------------------------------------

namespace {

bool HudForceHidden() {
    UIManager* ui = UIManager::Instance;
    return ui && ui->GameUIController && ui->GameUIController->ForceHideUI;
}

engine::Button* SelectedButton() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    return selected ? selected->GetComponent<engine::Button>() : nullptr;
}

} // namespace

void PlayerMovementController::OpenPauseMenu() {
    if (HudForceHidden())
        return;
    MenuController* menu = GameManager::Instance ? GameManager::Instance->ThisMenuController.Get() : nullptr;
    if (!menu) {
        LogWarning("no MenuController on the GameManager: the pause menu cannot open");
        return;
    }
    menu->OnGotoMainMenu();
}

void PlayerMovementController::UpdateButtons() {
    using engine::Input;
    using engine::KeyCode;
    CharactersManager* hub = CharactersManager::Instance;
    const E_ControlScheme scheme = hub ? hub->CurrentControlScheme : E_ControlScheme::Mouse;
    if (scheme != E_ControlScheme::Controller) {
        if (Input::GetKeyUp(KeyCode::Escape))
            OpenPauseMenu();
        return;
    }
    if (Input::GetKeyUp(KeyCode::JoystickButton1))
        CancelButton();
    else if (Input::GetKeyUp(KeyCode::JoystickButton0))
        AcceptButton();
    else if (Input::GetKeyUp(KeyCode::JoystickButton7))
        OpenPauseMenu();
    DPadNavigation();
}

void PlayerMovementController::CancelButton() {
    CharactersManager* hub = CharactersManager::Instance;
    UIManager* ui = UIManager::Instance;
    if (!hub || !ui)
        return;
    // Each machine is left the way its own screen leaves it; a knit or patch under way finishes
    // first.
    switch (hub->CurrentCharacterState) {
    case E_CharacterStates::InKnittingMachine: {
        const KnittingScreen* screen = ui->KnittingMachineUIController;
        if (!screen || (!screen->runningKnitter && !screen->runningPatcher))
            ui->OnToggleKnittingMachine(nullptr);
        break;
    }
    case E_CharacterStates::InBluePrintMachine:
        if (BluePrintScreen* screen = ui->BluePrintMachineUIController; screen && screen->InBluePrintMachine)
            screen->OnExitBluePrintMachine();
        break;
    case E_CharacterStates::InMagnetMachine:
        if (MagnetScreen* screen = ui->MagnetMachineUIController)
            screen->OnExitMagnetMachine();
        break;
    default:
        break;
    }
}

void PlayerMovementController::AcceptButton() {
    engine::Button* button = SelectedButton();
    if (!button)
        return;
    if (UIManager::Instance)
        UIManager::Instance->OnPlayMouseClickFX();
    button->onClick.Invoke();
}

void PlayerMovementController::DPadNavigation() {
    if (dpadTimer > 0.0f)
        dpadTimer -= engine::Time::deltaTime();
    const Vector2 pad = ControllerManager::DPad;
    engine::Selectable* candidate = nullptr;
    if (pad.x != 0.0f || pad.y != 0.0f) {
        if (engine::Button* button = SelectedButton()) {
            // A diagonal moves sideways: x decides whenever it is pressed.
            if (pad.x != 0.0f)
                candidate = pad.x > 0.0f ? button->FindSelectableOnRight() : button->FindSelectableOnLeft();
            else
                candidate = pad.y > 0.0f ? button->FindSelectableOnUp() : button->FindSelectableOnDown();
        }
    } else {
        dpadTimer = 0.0f;
    }
    if (candidate && dpadTimer <= 0.0f) {
        dpadTimer = 0.15f;
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject(candidate->gameObject());
    }
}

} // namespace brisal
