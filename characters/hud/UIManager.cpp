/*
 * Routes calls from the rest of the game to the HUD, the popups, the fade and the machine screens,
 * and runs Reduze's visits to the machines. A toggle enters or leaves a visit: the entry writes
 * the hub's shared states and hides the HUD, a later completion advances those states and puts the
 * machine to use, and the exit restores the states and clears the current machine. Two templates,
 * driven by one constant row per machine kind, hold the entry steps. At the end of each frame it
 * also gives pointer and controller feedback on buttons.
 */
#include "characters/hud/UIManager.h"

#include "characters/camera/CameraController.h"
#include "characters/fronts/AbilityMarkers.h"
#include "characters/fronts/Fabrics.h"
#include "characters/fronts/MachineScreens.h"
#include "characters/fronts/Machines.h"
#include "characters/fronts/MagnetTrain.h"
#include "characters/fronts/ReduzeCreature.h"
#include "characters/fronts/RewardPopups.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/CursorManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/MouseEnterTween.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/FadeController.h"
#include "core/flow/GameManager.h"
#include "core/menus/MenuController.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <array>
#include <optional>

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIManager)

engine::SingletonRef<UIManager> UIManager::Instance;

// The delayed completions are started further down by name, through Name strings that the compiler
// does not check. A completion that is renamed must change both here and in its string.
void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    ENGINE_FIELD(GameUIController);
    ENGINE_FIELD(MenuController);
    ENGINE_FIELD(MouseEnterFX);
    ENGINE_FIELD(MouseClickFX);
    ENGINE_FIELD(MainCameraController);
    ENGINE_FIELD(KnittingMachineUIController);
    ENGINE_FIELD(CamouflageUIController);
    ENGINE_FIELD(BluePrintMachineUIController);
    ENGINE_FIELD(MagnetMachineUIController);
    ENGINE_FIELD(FadeController);
    ENGINE_FIELD(FeedbackController);
    ENGINE_FIELD(ControllerFeedbackImage);
    ENGINE_HANDLER(OnForceHideGameUI);
    ENGINE_HANDLER(OnForceNormalGameUI);
    ENGINE_HANDLER(OnForceShowGameUI);
    ENGINE_HANDLER(OnForceHideRovuzaUI);
    ENGINE_HANDLER(OnForceNormalRovuzaUI);
    ENGINE_HANDLER(OnForceHideReduzeUI);
    ENGINE_HANDLER(OnforceNormalReduzeUI);
    ENGINE_HANDLER(OnUpdateReduzeAbilityButtons);
    ENGINE_HANDLER(OnTriggerFabricFeedBack);
    ENGINE_HANDLER(OnTriggerMemoryReward);
    ENGINE_HANDLER(OnTriggerCaveReward);
    ENGINE_HANDLER(OnTriggerFoundNewSnake);
    ENGINE_HANDLER(OnFadeOut);
    ENGINE_HANDLER(OnFadeIn);
    ENGINE_HANDLER(OnPlayMouseOverFX);
    ENGINE_HANDLER(OnPlayMouseClickFX);
    // Scene data binds the screens' buttons to these (a toggle with no argument leaves).
    ENGINE_HANDLER(OnToggleKnittingMachine);
    ENGINE_HANDLER(OnEnteredKnittingMachineComplete);
    ENGINE_HANDLER(OnEnterTutorialKnittingMachine);
    ENGINE_HANDLER(OnExitTutorialKnittingMachine);
    ENGINE_HANDLER(OnFakeKnittingMachineActivateMachine);
    ENGINE_HANDLER(OnFakeKnittingMachineFixReduze);
    ENGINE_HANDLER(OnEndCreditsVideo);
    ENGINE_HANDLER(OnToggleBluePrintMachine);
    ENGINE_HANDLER(OnEnteredBluePrintMachineComplete);
    ENGINE_HANDLER(OnInitializedBluePrintMachine);
    ENGINE_HANDLER(OnFinishedBluePrintMachine);
    ENGINE_HANDLER(OnForceExitBluePrintMachine);
    ENGINE_HANDLER(OnBluePrintMachineButton);
    ENGINE_HANDLER(OnToggleMemoryMachine);
    ENGINE_HANDLER(OnToggleMoonMemoryMachine);
    ENGINE_HANDLER(OnToggleMagnetMachine);
    ENGINE_HANDLER(OnInitializedMagnetMachine);
    ENGINE_HANDLER(OnSuccesMagnetMachine);
    ENGINE_HANDLER(OnForceExitMagnetMachine);
    ENGINE_HANDLER(OnMagnetMachineButton);
    // The delayed completions, called by name.
    ENGINE_HANDLER(OnEnteredMemoryMachineComplete);
    ENGINE_HANDLER(OnEnteredMoonMemoryMachineComplete);
    ENGINE_HANDLER(OnEnteredMagnetMachineComplete);
    ENGINE_HANDLER(OnEnteredMagnetMachineCameraComplete);
}

void UIManager::Awake() {
    Instance.Claim(this);
}

void UIManager::OnDestroy() {
    Instance.Release(this);
}

// The HUD forwarders from here to OnforceNormalReduzeUI do nothing when no HUD is set, so their
// callers need no check of their own.
void UIManager::OnForceHideGameUI() {
    if (GameUIController)
        GameUIController->OnForceHideUI();
}

void UIManager::OnForceNormalGameUI() {
    if (GameUIController)
        GameUIController->OnNormalUI();
}

void UIManager::OnForceHideRovuzaUI() {
    if (GameUIController)
        GameUIController->OnForceHideRovuzaUI();
}

void UIManager::OnForceNormalRovuzaUI() {
    if (GameUIController)
        GameUIController->OnForceNormalRovuzaUI();
}

void UIManager::OnForceHideReduzeUI() {
    if (GameUIController)
        GameUIController->OnForceHideReduzeUI();
}

void UIManager::OnforceNormalReduzeUI() {
    if (GameUIController)
        GameUIController->OnForceNormalReduzeUI();
}

namespace {

// Delayed calls by name on the mediator: each completion of a visit that is not an arrival.
const engine::Name kMemoryComplete("OnEnteredMemoryMachineComplete");
// The names must stay above the visit rows. The rows are built from them during static
// initialization, which runs from top to bottom within one source file.
const engine::Name kMoonMemoryComplete("OnEnteredMoonMemoryMachineComplete");
const engine::Name kMagnetComplete("OnEnteredMagnetMachineComplete");
const engine::Name kMagnetCameraComplete("OnEnteredMagnetMachineCameraComplete");
// Seconds from a stand-still entry to its completion, then from the magnet completion to the state
// InMagnetMachine. When the delayed call completes the visit that is 2 + 3 = 5 s after the entry;
// it is sooner when the watchdog completes it first.
constexpr float kCompletionDelay = 2.0f;
constexpr float kMagnetCameraDelay = 3.0f;

// Writes the three shared states together. Callers do this before they notify the hub, so code run
// by the notification sees a matching set and not a mix of old and new.
void SetStates(CharactersManager& hub, E_CharacterStates character, E_RovuzaCharacterStates rovuza,
               E_CameraStates camera) {
    hub.CurrentCharacterState = character;
    hub.CurrentRovuzaCharacterState = rovuza;
    hub.CurrentCameraState = camera;
}

// Without a game manager this reports true, so a scene run on its own counts as play, and
// UpdateController then drops the on-screen selection unless Rovuza is inside a machine with
// buttons.
bool InGameOrLoading() {
    const GameManager* game = GameManager::Instance;
    return !game || game->CurrentGameState == GameState::IsGame ||
           game->CurrentGameState == GameState::IsLoading;
}

// A missing cursor manager gives 0, which passes both tests made on it (equal to 0, and at most
// 0). Restoring the selection and showing the highlight therefore work without one.
float HideMouseTimer() {
    const CursorManager* cursor = CursorManager::instance.Get();
    return cursor ? cursor->HideMouseTimer : 0.0f;
}

void SetCursor(CursorManager::cursorStates state) {
    if (CursorManager* cursor = CursorManager::instance.Get())
        cursor->SetCursor(state);
}

// The tween removes itself at its end, so finding one means that a squeeze is still running. A
// second one started then would remember the half-narrowed width as the width to restore.
void Squeeze(engine::GameObject& target) {
    if (!target.GetComponent<MouseEnterTween>())
        target.AddComponent<MouseEnterTween>();
}

} // namespace

// Fills both cached references early if the hub is already there. If it is not, the two getters
// try again whenever they are used, so nothing depends on the start order.
void UIManager::Start() {
    Movement();
    Creature();
}

// --- Collaborators -------------------------------------------------------------------------------

PlayerMovementController* UIManager::Movement() {
    // The hub is asked only while the cached reference is empty. Use this getter in place of the
    // field, and still check for null: there may be no hub yet.
    if (!reduzeMovementController && CharactersManager::Instance)
        reduzeMovementController = CharactersManager::Instance->ReduzeMovement();
    return reduzeMovementController;
}

// Needs the hub, Reduze's body and the component on it. If one of them is missing the cache stays
// empty, the result is null, and the next call searches again.
ReduzeCreature* UIManager::Creature() {
    if (!reduzeCreatureController && CharactersManager::Instance)
        if (engine::GameObject* body = CharactersManager::Instance->ReduzeBody())
            reduzeCreatureController = body->GetComponent<ReduzeCreature>();
    return reduzeCreatureController;
}

// Tries three sources in order: the field, the movement controller's camera, and the component on
// the main camera. The result is not stored, so a camera that turns up later is found by the next
// call. Null when all three fail.
CameraController* UIManager::Camera() {
    if (MainCameraController)
        return MainCameraController;
    if (const PlayerMovementController* movement = Movement(); movement && movement->CamController)
        return movement->CamController;
    engine::Camera* main = engine::Camera::main();
    return main ? main->GetComponent<CameraController>() : nullptr;
}

// The hub offers a toggle, not a plain switch-off, so isFlying has to be checked first. Without
// the check, a visit begun on the ground would toggle flying as well.
void UIManager::FlyOff() {
    const PlayerMovementController* movement = Movement();
    if (movement && movement->isFlying && CharactersManager::Instance)
        CharactersManager::Instance->OnToggleFly();
}

// The mark supplies both the position and the rotation of the destination. Without a mark Reduze
// gets no new destination, and the rest of the entry or exit still runs.
void UIManager::WalkTo(const engine::GameObject* mark) {
    PlayerMovementController* movement = Movement();
    if (movement && mark)
        movement->SetGroundDestination(mark->transform()->position(), mark->transform()->rotation(), false);
}

void UIManager::StopReduze() {
    if (PlayerMovementController* movement = Movement())
        movement->StopMovement();
}

// The knitting entries switch the capsule off and ExitKnittingMachine switches it on again. A new
// way out of that visit must do the same, or Reduze keeps walking about without his collider.
void UIManager::SetReduzeCollider(bool value) {
    engine::GameObject* body =
        CharactersManager::Instance ? CharactersManager::Instance->ReduzeBody() : nullptr;
    if (engine::CapsuleCollider* capsule = body ? body->GetComponent<engine::CapsuleCollider>() : nullptr)
        capsule->SetEnabled(value);
}

// Makes the end of the walk exact. A visit can also be completed by the watchdog, when Reduze may
// still be short of the mark, so the completion puts him on it.
void UIManager::PlaceReduzeAt(const engine::GameObject* mark) {
    engine::GameObject* body =
        CharactersManager::Instance ? CharactersManager::Instance->ReduzeBody() : nullptr;
    if (!body || !mark)
        return;
    body->transform()->SetRotation(mark->transform()->rotation());
    body->transform()->SetPosition(mark->transform()->position());
    // The agent would pull him back to where it stood.
    if (engine::NavMeshAgent* agent = body->GetComponent<engine::NavMeshAgent>();
        agent && agent->isOnNavMesh())
        agent->Warp(mark->transform()->position());
}

// --- HUD and rewards -----------------------------------------------------------------------------

void UIManager::OnUpdateReduzeAbilityButtons() {
    if (GameUIController)
        GameUIController->OnUpdateReduzeAbilityButtons();
}

void UIManager::OnTriggerFabricFeedBack(FabricDefinition* _fabric) {
    if (FeedbackController)
        FeedbackController->OnCollectNewFabric(_fabric);
}

// The names of animals, memories and caves are not shown: the popup gets the empty text and hides
// its name line.
void UIManager::OnTriggerAnimalReward(std::string, std::shared_ptr<engine::Texture2D> _texture) {
    if (FeedbackController)
        FeedbackController->OnCollectNewAnimal("", std::move(_texture));
}

void UIManager::OnTriggerMemoryReward(std::string) {
    if (FeedbackController)
        FeedbackController->OnCollectNewMemory("");
}

void UIManager::OnTriggerCaveReward(std::string) {
    if (FeedbackController)
        FeedbackController->OnCollectNewCave("");
}

void UIManager::OnTriggerFoundNewSnake(std::string) {
    if (FeedbackController)
        FeedbackController->OnCollectNewSnake();
}

void UIManager::OnFadeOut(float _speed) {
    if (FadeController)
        FadeController->OnFadeToBlack(_speed);
}

void UIManager::OnFadeIn(float _speed) {
    if (FadeController)
        FadeController->OnFadeToGame(_speed);
}

// Used by UpdateMouse for the pointer and by ShowConsoleCursor for the controller, so both give
// the same sound. Silent when the audio manager or the clip is missing.
void UIManager::OnPlayMouseOverFX() {
    if (AudioManager::Instance && MouseEnterFX)
        AudioManager::Instance->OnPlaySFX(MouseEnterFX, 1.0f);
}

void UIManager::OnPlayMouseClickFX() {
    if (AudioManager::Instance && MouseClickFX)
        AudioManager::Instance->OnPlaySFX(MouseClickFX, 1.0f);
}

// --- The two shapes of a machine visit -----------------------------------------------------------
// A toggle's first step is always the same: a machine given becomes the current one of its kind.
// Then it leaves when a visit of that kind runs, and otherwise enters, when a machine is current.

// Reduze walks to the machine's enter mark; his arrival (or the ability watchdog) completes the
// visit.
template <class Machine>
struct UIManager::WalkInVisit {
    /// The machine's name in the log lines.
    const char* name;
    // A pointer to member and not to an object: the rows are static constants, and the manager
    // they act on is the one whose toggle runs.
    engine::Ref<Machine> UIManager::*current;
    /// A visit runs while Reduze's state is either.
    E_CharacterStates entering;
    // Written by the kind's completion, not by the toggle. It is listed here so that a toggle made
    // in this state leaves the visit.
    E_CharacterStates inside;
    E_RovuzaCharacterStates rovuzaEntering;
    E_CameraStates camera;
    /// The entry writes the camera state before Reduze's and Rovuza's (else after them).
    bool cameraStateFirst;
    /// The camera's look-at target of this machine kind.
    engine::Ref<engine::Transform> CameraController::*lookAt;
    /// Reduze's capsule collider goes off: he stands inside the machine.
    bool colliderOff;
    // The walk-in kinds leave by different steps: knitting has a collider, a creature and arm
    // particles to restore, blueprint has none of these. The row therefore names a whole exit
    // function. It is called without a null check, so a row must give one.
    void (UIManager::*exit)();
};

// Reduze stops where he stands; a delayed call completes the visit.
template <class Machine>
struct UIManager::StandStillVisit {
    /// The machine's name in the log lines.
    const char* name;
    engine::Ref<Machine> UIManager::*current;
    // Decides whether a toggle leaves (true) or enters (false). Called without a null check, so a
    // row must give one.
    bool (*visitRuns)(const CharactersManager& hub);
    E_CharacterStates entering;
    E_RovuzaCharacterStates rovuzaEntering;
    /// The entry's camera state; none when the machine moves the camera itself.
    std::optional<E_CameraStates> camera;
    /// The machine's own Rovuza ability marker is made not ready on entry.
    bool marksNotReady;
    /// The camera's look-at target of this machine kind and where it comes from; none for none.
    engine::Ref<engine::Transform> CameraController::*lookAt;
    // Called whenever lookAt is set, without a check of its own, so a row must give both or
    // neither. With neither, the camera's look-at targets are left alone.
    engine::GameObject* (UIManager::*cameraTarget)(const Machine& machine) const;
    /// The delayed completion, and a second one the entry and the exit also cancel (or none).
    engine::Name complete;
    // An empty name stands for none, and the template tests for that before it cancels.
    engine::Name secondComplete;
    /// Reset by the entry and the exit: the visit has had its completion (or none).
    bool UIManager::*completed;
    // Called without a null check, unlike readyScreen below, so a row must give one.
    void (CharactersManager::*hubExit)();
    /// The machine screen's last step on the exit, before the HUD returns (or none).
    void (UIManager::*readyScreen)();
};

namespace {

// During the 2 s wait neither state holds, because the stop has made Reduze Idle.
// CompleteMemoryVisit writes the entering state again, and only from then on does a toggle leave.
bool MemoryVisitRuns(const CharactersManager& hub) {
    return hub.CurrentCharacterState == E_CharacterStates::EnteringMemoryMachine ||
           hub.CurrentCharacterState == E_CharacterStates::InMemoryMachine;
}

// The magnet visit is decided by the camera state, not the character state: that stays Idle (after
// the stop) until 5 s in.
bool MagnetVisitRuns(const CharactersManager& hub) {
    // The completion sets this camera state and the exit replaces it, so a toggle enters before
    // the completion and leaves after it.
    return hub.CurrentCameraState == E_CameraStates::EnteredMagnetMachine;
}

} // namespace

// One row per machine kind.
const UIManager::WalkInVisit<KnittingStand> UIManager::kKnittingVisit{
    "KnittingMachine",
    &UIManager::CurrentKnittingMachine,
    E_CharacterStates::EnteringKnittingMachine,
    E_CharacterStates::InKnittingMachine,
    E_RovuzaCharacterStates::EnteringKnittingMachine,
    E_CameraStates::Rovuza,
    true,
    &CameraController::KnittingMachineLookAt,
    true,
    &UIManager::ExitKnittingMachine,
};
// The initializers go by position, and the two flags have the same type, so swapping them would
// still compile. Here the first false writes the camera state after the other two, and the second
// leaves Reduze's collider on.
const UIManager::WalkInVisit<BluePrintStand> UIManager::kBluePrintVisit{
    "BluePrintMachine",
    &UIManager::CurrentBluePrintMachine,
    E_CharacterStates::EnteringBluePrintMachine,
    E_CharacterStates::InBluePrintMachine,
    E_RovuzaCharacterStates::EnteringBluePrintMachine,
    E_CameraStates::Rovuza,
    false,
    &CameraController::BluePrintMachineLookAt,
    false,
    &UIManager::ExitBluePrintMachine,
};
// The null and empty entries switch steps off in ToggleStandStill: no look-at target is set, there
// is a single delayed completion, no flag is reset, and no screen method runs on the exit.
const UIManager::StandStillVisit<MemoryStand> UIManager::kMemoryVisit{
    "MemoryMachine",
    &UIManager::CurrentMemoryMachine,
    &MemoryVisitRuns,
    E_CharacterStates::EnteringMemoryMachine,
    E_RovuzaCharacterStates::EnteringMemoryMachine,
    E_CameraStates::Rovuza,
    false,
    nullptr,
    nullptr,
    kMemoryComplete,
    engine::Name(),
    nullptr,
    &CharactersManager::OnExitMemoryMachine,
    nullptr,
};
// Uses the same states and the same hub exit as the row above. It differs in leaving the camera
// state alone on entry, though the exit still sets that state back to Reduze, and in making the
// stand's ability marker not ready.
const UIManager::StandStillVisit<MoonMemoryStand> UIManager::kMoonMemoryVisit{
    "MoonMemoryMachine",
    &UIManager::CurrentMoonMemoryMachine,
    &MemoryVisitRuns,
    E_CharacterStates::EnteringMemoryMachine,
    E_RovuzaCharacterStates::EnteringMemoryMachine,
    std::nullopt,
    true,
    nullptr,
    nullptr,
    kMoonMemoryComplete,
    engine::Name(),
    nullptr,
    &CharactersManager::OnExitMemoryMachine,
    nullptr,
};
// Unlike the memory rows this one sets a look-at target, has a second delayed completion and keeps
// a completed flag. Each of these is also reset or cancelled on the exit.
const UIManager::StandStillVisit<MagnetStand> UIManager::kMagnetVisit{
    "MagnetMachine",
    &UIManager::CurrentMagnetMachine,
    &MagnetVisitRuns,
    E_CharacterStates::EnteringMagnetMachine,
    E_RovuzaCharacterStates::EnteringMagnetMachine,
    E_CameraStates::Rovuza,
    false,
    &CameraController::MagnetMachineLookAt,
    &UIManager::MagnetCameraTarget,
    kMagnetComplete,
    kMagnetCameraComplete,
    &UIManager::magnetVisitCompleted_,
    &CharactersManager::OnExitMagnetMachine,
    &UIManager::OnSuccesMagnetMachine,
};

// Only starts a walk-in visit: it writes the entering states and sends Reduze to the mark, and the
// completion comes later from outside this function. The entering state already counts as a
// running visit, so a second toggle during the walk calls the visit off.
template <class Machine>
void UIManager::ToggleWalkIn(const WalkInVisit<Machine>& visit, Machine* given) {
    if (given)
        this->*visit.current = given;
    CharactersManager* hub = CharactersManager::Instance;
    if (!hub)
        return;
    const E_CharacterStates state = hub->CurrentCharacterState;
    if (state == visit.entering || state == visit.inside) {
        (this->*visit.exit)();
        return;
    }
    Machine* machine = (this->*visit.current).Get();
    if (!machine)
        return;
    engine::Log::Info("[UIManager] Enter {} {}", visit.name, machine->name());
    FlyOff();
    if (visit.cameraStateFirst)
        hub->CurrentCameraState = visit.camera;
    // This state is what lets Reduze's arrival complete the visit. The tutorial entry does the
    // same walk without writing it, and so is not completed by the arrival.
    hub->CurrentCharacterState = visit.entering;
    hub->CurrentRovuzaCharacterState = visit.rovuzaEntering;
    if (!visit.cameraStateFirst)
        hub->CurrentCameraState = visit.camera;
    // A machine without a CameraPosition empties the target, so the camera does not keep the one
    // left by an earlier machine.
    if (CameraController* camera = Camera())
        camera->*visit.lookAt = machine->CameraPosition ? machine->CameraPosition->transform() : nullptr;
    WalkTo(machine->ReduzeEnterObject);
    if (visit.colliderOff)
        SetReduzeCollider(false);
    if (GameUIController)
        GameUIController->OnForceHideUI();
}

// Holds both directions of a stand-still visit. Which one runs depends on the row's visitRuns, and
// for every kind that becomes true only through the completion, not through the entry made here.
template <class Machine>
void UIManager::ToggleStandStill(const StandStillVisit<Machine>& visit, Machine* given) {
    if (given)
        this->*visit.current = given;
    CharactersManager* hub = CharactersManager::Instance;
    if (!hub)
        return;
    if (!visit.visitRuns(*hub)) {
        Machine* machine = (this->*visit.current).Get();
        if (!machine)
            return;
        engine::Log::Info("[UIManager] Enter {} {}", visit.name, machine->name());
        FlyOff();
        if (visit.marksNotReady)
            if (RovuzaAbilityMarker* marker = machine->template GetComponent<RovuzaAbilityMarker>())
                marker->IsReady = false;
        hub->CurrentCharacterState = visit.entering;
        hub->CurrentRovuzaCharacterState = visit.rovuzaEntering;
        if (visit.camera)
            hub->CurrentCameraState = *visit.camera;
        if (visit.lookAt) {
            // Asked for before the camera is looked up, so a wrongly wired stand is logged even
            // when there is no camera. A null target empties the camera's look-at.
            engine::GameObject* target = (this->*visit.cameraTarget)(*machine);
            if (CameraController* camera = Camera())
                camera->*visit.lookAt = target ? target->transform() : nullptr;
        }
        // Must be false before the delayed call fires, because the completion returns at once
        // while the flag is still set from an earlier visit.
        if (visit.completed)
            this->*visit.completed = false;
        // A second toggle while Reduze stands Idle is another entry: one completion stays pending.
        CancelInvoke(visit.complete);
        if (!visit.secondComplete.Empty())
            CancelInvoke(visit.secondComplete);
        // Toggles at 0 s and at 1.5 s leave one completion, due at 3.5 s, since the cancel above
        // has removed the one due at 2 s.
        Invoke(visit.complete, kCompletionDelay);
        // The stop turns the entering state written above into Idle, so that state does not last
        // through the wait. The memory completion writes it again; the magnet visit goes straight
        // to InMagnetMachine with its second delayed call.
        StopReduze();
        if (GameUIController)
            GameUIController->OnForceHideUI();
        return;
    }
    engine::Log::Info("[UIManager] Exit {}", visit.name);
    // Both delayed calls are dropped before anything else changes. Leaving a magnet visit 4 s
    // after the entry, for example, cancels the second call that was due at 5 s.
    CancelInvoke(visit.complete);
    if (!visit.secondComplete.Empty())
        CancelInvoke(visit.secondComplete);
    if (visit.completed)
        this->*visit.completed = false;
    // The states are restored before the hub is told, so whatever its exit method starts already
    // finds the visit over.
    SetStates(*hub, E_CharacterStates::Moving, E_RovuzaCharacterStates::Idle, E_CameraStates::Reduze);
    (hub->*visit.hubExit)();
    StopReduze();
    if (visit.readyScreen)
        (this->*visit.readyScreen)();
    if (GameUIController)
        GameUIController->OnNormalUI();
    (this->*visit.current).Reset();
    // Only a kind that sets a look-at target on entry empties it here.
    if (visit.lookAt)
        if (CameraController* camera = Camera())
            (camera->*visit.lookAt).Reset();
}

// --- Knitting machine ----------------------------------------------------------------------------

void UIManager::OnToggleKnittingMachine(KnittingStand* _KnittingMachine) {
    ToggleWalkIn(kKnittingVisit, _KnittingMachine);
}

// Reached from the toggle and from the tutorial's exit. Without a current machine it skips the
// walk out and the arm particles, but still restores the states, the collider, the screen and the
// HUD.
void UIManager::ExitKnittingMachine() {
    engine::Log::Info("[UIManager] Exit KnittingMachine");
    // Read once, so the later steps work on the same machine even if one of the calls in between
    // changes the current one.
    KnittingStand* machine = CurrentKnittingMachine;
    if (CharactersManager* hub = CharactersManager::Instance) {
        SetStates(*hub, E_CharacterStates::Moving, E_RovuzaCharacterStates::Idle, E_CameraStates::Reduze);
        hub->OnExitKnittingMachine();
    }
    if (machine)
        WalkTo(machine->ReduzeExitObject);
    if (ReduzeCreature* creature = Creature())
        creature->OnExitKnittingMachine();
    SetReduzeCollider(true);
    if (KnittingMachineUIController)
        KnittingMachineUIController->OnDisengageKnittingMachineUI();
    if (GameUIController) {
        // The ability buttons follow Reduze's current body parts. Of the machine exits here, this
        // is the one that also refreshes them after the HUD returns to normal.
        GameUIController->OnNormalUI();
        GameUIController->OnUpdateReduzeAbilityButtons();
    }
    if (machine)
        machine->OnToggleParticleSystemArm(false);
    // With the reference empty, a completion that arrives after the exit returns at its first
    // check and cannot bring the visit back.
    CurrentKnittingMachine.Reset();
}

// Replaces the entering states by the inside ones, which the toggle also reads as a running visit.
// The screen is engaged with Reduze's body after he has been put on the mark.
void UIManager::OnEnteredKnittingMachineComplete() {
    KnittingStand* machine = CurrentKnittingMachine;
    CharactersManager* hub = CharactersManager::Instance;
    if (!machine || !hub)
        return;
    PlaceReduzeAt(machine->ReduzeEnterObject);
    if (KnittingMachineUIController)
        KnittingMachineUIController->OnEngageKnittingMachineUI(hub->ReduzeBody());
    SetStates(*hub, E_CharacterStates::InKnittingMachine, E_RovuzaCharacterStates::InKnittingMachine,
              E_CameraStates::EnteredKnittingMachine);
    hub->OnEnteredKnittingMachine();
    machine->OnToggleParticleSystemArm(true);
    if (ReduzeCreature* creature = Creature())
        creature->OnEnterKnittingMachine();
}

// The scripted first visit sets only Rovuza's state, so Reduze's arrival does not complete it: the
// tutorial's own sequence does the rest.
void UIManager::OnEnterTutorialKnittingMachine(KnittingStand* _KnittingMachine) {
    if (_KnittingMachine)
        CurrentKnittingMachine = _KnittingMachine;
    KnittingStand* machine = CurrentKnittingMachine;
    CharactersManager* hub = CharactersManager::Instance;
    if (!machine || !hub)
        return;
    engine::Log::Info("[UIManager] Enter TutorialKnittingMachine {}", machine->name());
    // ToggleWalkIn goes by Reduze's own state, which is left as it was, so a toggle would not
    // learn of this visit from here. OnExitTutorialKnittingMachine therefore calls the exit
    // directly.
    hub->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::EnteringKnittingMachine;
    if (CameraController* camera = Camera())
        camera->KnittingMachineLookAt =
            machine->CameraPosition ? machine->CameraPosition->transform() : nullptr;
    WalkTo(machine->ReduzeEnterObject);
    SetReduzeCollider(false);
    if (GameUIController)
        GameUIController->OnForceHideUI();
}

void UIManager::OnExitTutorialKnittingMachine() {
    ExitKnittingMachine();
}

void UIManager::OnFakeKnittingMachineActivateMachine() {
    if (CurrentKnittingMachine)
        CurrentKnittingMachine->OnToggleParticleSystemArm(true);
}

void UIManager::OnFakeKnittingMachineFixReduze() {
    // The screen supplies the routine and this component runs it, so the call can return before
    // the routine has finished.
    if (KnittingMachineUIController)
        StartCoroutine(KnittingMachineUIController->OnFixTutorialReduze());
}

void UIManager::OnEndCreditsVideo() {
    if (KnittingMachineUIController)
        StartCoroutine(KnittingMachineUIController->OnBuildRandomAnimal());
}

// --- Blueprint machine ---------------------------------------------------------------------------

void UIManager::OnToggleBluePrintMachine(BluePrintStand* _blueprintMachine) {
    ToggleWalkIn(kBluePrintVisit, _blueprintMachine);
}

// Brings the screen to its finished step through OnFinishedBluePrintMachine before Reduze walks
// out and the HUD returns. A missing machine skips only the walk.
void UIManager::ExitBluePrintMachine() {
    engine::Log::Info("[UIManager] Exit BluePrintMachine");
    BluePrintStand* machine = CurrentBluePrintMachine;
    if (CharactersManager* hub = CharactersManager::Instance) {
        SetStates(*hub, E_CharacterStates::Moving, E_RovuzaCharacterStates::Idle, E_CameraStates::Reduze);
        hub->OnExitBluePrintMachine();
    }
    OnFinishedBluePrintMachine();
    if (machine)
        WalkTo(machine->ReduzeExitObject);
    if (GameUIController)
        GameUIController->OnNormalUI();
    CurrentBluePrintMachine.Reset();
}

void UIManager::OnEnteredBluePrintMachineComplete() {
    BluePrintStand* machine = CurrentBluePrintMachine;
    CharactersManager* hub = CharactersManager::Instance;
    if (!machine || !hub)
        return;
    PlaceReduzeAt(machine->ReduzeEnterObject);
    hub->CurrentCharacterState = E_CharacterStates::InBluePrintMachine;
    hub->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InBluePrintMachine;
    hub->OnEnteredBluePrintMachine();
    // Written after the hub has been told, whereas the knitting completion writes all three states
    // first. Code run by the hub's method still sees the entry's camera state here, so moving this
    // line changes what it sees.
    hub->CurrentCameraState = E_CameraStates::EnteredBluePrintMachine;
    // Comes last, so the puzzle starts when Reduze is in place and all three states say that the
    // visit is on.
    if (machine->BluePrintMachineBehaviour)
        machine->BluePrintMachineBehaviour->OnActivateBluePrintMachine();
}

void UIManager::OnInitializedBluePrintMachine() {
    if (BluePrintMachineUIController)
        BluePrintMachineUIController->OnEnteredBluePrintMachine();
}

void UIManager::OnFinishedBluePrintMachine() {
    if (BluePrintMachineUIController)
        BluePrintMachineUIController->OnReadyBluePrintMachine();
}

// Only asks the puzzle to deactivate. Unlike OnForceExitMagnetMachine it makes no toggle call of
// its own.
void UIManager::OnForceExitBluePrintMachine() {
    if (CurrentBluePrintMachine && CurrentBluePrintMachine->BluePrintMachineBehaviour)
        CurrentBluePrintMachine->BluePrintMachineBehaviour->OnDeactivateBluePrintMachine();
}

// Values count from 0 and the puzzle's methods from 1: value 0 presses button 1 and value 3
// presses button 4. Other values do nothing, and once the puzzle is solved all presses are
// ignored.
void UIManager::OnBluePrintMachineButton(int _value) {
    BluePrintPuzzle* behaviour =
        CurrentBluePrintMachine ? CurrentBluePrintMachine->BluePrintMachineBehaviour.Get() : nullptr;
    if (!behaviour || behaviour->IsSuccess)
        return;
    switch (_value) {
    case 0:
        behaviour->OnPressButton1();
        break;
    case 1:
        behaviour->OnPressButton2();
        break;
    case 2:
        behaviour->OnPressButton3();
        break;
    case 3:
        behaviour->OnPressButton4();
        break;
    default:
        break;
    }
}

// --- Memory machines -----------------------------------------------------------------------------
// Reduze does not walk: the machine is used where he stands. The stop leaves him Idle until the
// completion 2 s later. A completion is cancelled by the exit and acts only while a machine of its
// kind is current, so a late one never revives a visit that has ended.

void UIManager::OnToggleMemoryMachine(MemoryStand* _memoryMachine) {
    ToggleStandStill(kMemoryVisit, _memoryMachine);
}

// Returns without effect once the exit has emptied the current machine. It cancels its own delayed
// call, so a completion that arrives before the 2 s are over is not followed by a second one.
template <class Machine>
void UIManager::CompleteMemoryVisit(engine::Ref<Machine>& current, engine::Name complete) {
    CharactersManager* hub = CharactersManager::Instance;
    if (!current || !hub)
        return;
    CancelInvoke(complete);
    // Written a second time because the stop on entry left Reduze Idle. MemoryVisitRuns reads this
    // state, so without this line the next toggle would enter again and not leave.
    hub->CurrentCharacterState = E_CharacterStates::EnteringMemoryMachine;
    hub->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::EnteringMemoryMachine;
    hub->OnEnteredMemoryMachine();
    // Last: the machine may leave at once (no narration), which ends the visit.
    current->OnActivateMemoryMachine();
}

void UIManager::OnEnteredMemoryMachineComplete() {
    CompleteMemoryVisit(CurrentMemoryMachine, kMemoryComplete);
}

void UIManager::OnToggleMoonMemoryMachine(MoonMemoryStand* _memoryMachine) {
    ToggleStandStill(kMoonMemoryVisit, _memoryMachine);
}

void UIManager::OnEnteredMoonMemoryMachineComplete() {
    CompleteMemoryVisit(CurrentMoonMemoryMachine, kMoonMemoryComplete);
}

// --- Magnet machines -----------------------------------------------------------------------------
// Decided by the camera state: the character state stays Idle (after the stop) until 5 s in.

engine::GameObject* UIManager::MagnetCameraTarget(const MagnetStand& stand) const {
    // Goes from the stand to its train, from the train to the stop it is called to, and from there
    // to that stop's machine and its camera location. A missing train or machine is logged and
    // gives null.
    const MagnetTrain* train = stand.MagnetMachineBehaviour;
    if (!train) {
        engine::Log::Error(
            "[UIManager] MagnetMachine '{}': no train (MagnetMachineBehaviour); the camera keeps "
            "no machine target",
            stand.name());
        return nullptr;
    }
    // Taken at the moment of entry, so the target found here does not follow a stop that changes
    // later in the visit.
    const int stop = train->CalledStop();
    const MagnetStop* machine = train->StopMachine(stop);
    if (!machine) {
        engine::Log::Error(
            "[UIManager] MagnetMachine '{}': train '{}' has no magnet machine at stop {} ({} listed); "
            "the camera keeps no machine target",
            stand.name(), train->name(), stop, train->StopMachines().size());
        return nullptr;
    }
    return machine->CameraStaticLocation;
}

void UIManager::OnToggleMagnetMachine(MagnetStand* _magnetMachine) {
    ToggleStandStill(kMagnetVisit, _magnetMachine);
}

// Reached by the 2 s delayed call and by the ability watchdog, whichever comes first: a visit is
// completed once, since a second completion would activate the stop's machine again.
void UIManager::OnEnteredMagnetMachineComplete() {
    CharactersManager* hub = CharactersManager::Instance;
    MagnetStand* stand = CurrentMagnetMachine;
    if (!stand || !hub || magnetVisitCompleted_)
        return;
    // Set before the calls below, so a completion that reaches this method again while they run is
    // turned away by the check above.
    magnetVisitCompleted_ = true;
    CancelInvoke(kMagnetComplete);
    // From here on MagnetVisitRuns is true and the next toggle leaves. Reduze's own state follows
    // only with the second delayed call.
    hub->CurrentCameraState = E_CameraStates::EnteredMagnetMachine;
    hub->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InMagnetMachine;
    hub->OnEnteredMagnetMachine();
    // Must be set before the machine is activated. If the activation ends the visit at once, the
    // exit finds this call pending and cancels it; started afterwards, it would stay pending after
    // the visit had ended.
    Invoke(kMagnetCameraComplete, kMagnetCameraDelay);
    // Last: an unpowered machine may send Reduze out again from here.
    if (stand->MagnetMachineBehaviour)
        stand->MagnetMachineBehaviour->OnActivateMagnetMachine();
}

void UIManager::OnEnteredMagnetMachineCameraComplete() {
    CharactersManager* hub = CharactersManager::Instance;
    // A current machine alone is not enough: a new entry also has one, but its flag stays false
    // until that visit has had its own completion.
    if (!CurrentMagnetMachine || !hub || !magnetVisitCompleted_)
        return;
    hub->CurrentCharacterState = E_CharacterStates::InMagnetMachine;
}

void UIManager::OnInitializedMagnetMachine() {
    if (MagnetMachineUIController)
        MagnetMachineUIController->OnEnteredMagnetMachine();
}

void UIManager::OnSuccesMagnetMachine() {
    if (MagnetMachineUIController)
        MagnetMachineUIController->OnReadyMagnetMachine();
}

// A stand without a train still lets Reduze out: otherwise the exit would leave him in the machine.
void UIManager::OnForceExitMagnetMachine() {
    MagnetStand* stand = CurrentMagnetMachine;
    if (!stand)
        return;
    if (stand->MagnetMachineBehaviour)
        stand->MagnetMachineBehaviour->OnDeactivateMagnetMachine();
    // A null argument keeps the current stand, so the toggle goes by the camera state alone, which
    // marks the visit as running once it has been completed.
    OnToggleMagnetMachine(nullptr);
}

// Takes the values 0 to 2 and ignores others. There is no success test as there is for the
// blueprint buttons, so the train itself has to deal with a press that comes at the wrong time.
void UIManager::OnMagnetMachineButton(int _value) {
    MagnetTrain* train =
        CurrentMagnetMachine ? CurrentMagnetMachine->MagnetMachineBehaviour.Get() : nullptr;
    if (!train)
        return;
    switch (_value) {
    case 0:
        train->OnPressedLeft();
        break;
    case 1:
        train->OnPressedCurrent();
        break;
    case 2:
        train->OnPressedRight();
        break;
    default:
        break;
    }
}

// --- End-of-frame pointer and controller feedback ------------------------------------------------

void UIManager::LateUpdate() {
    const CharactersManager* hub = CharactersManager::Instance;
    if (hub && hub->CurrentControlScheme == E_ControlScheme::Controller)
        UpdateController();
    // Runs in both control schemes, after the controller's pass, so a pointer resting on a button
    // still gets its feedback while a controller is in use.
    UpdateMouse();
}

// Looks for a button among the first two hits under the pointer and reacts only when that button
// changes, so a pointer resting on one squeezes it and sounds once, not on every frame.
void UIManager::UpdateMouse() {
    // Emptied even when there is no event system, so hits from an earlier frame cannot keep a
    // button hovered.
    hits.clear();
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        pe.position = engine::Vector2(mouse.x, mouse.y);
        events->RaycastAll(pe, hits);
    }

    engine::GameObject* target = nullptr;
    if (!hits.empty()) {
        engine::GameObject* first = hits[0].gameObject.Get();
        if (CheckForButton(first)) {
            SetCursor(CursorManager::cursorStates::mouseUI);
            target = first;
        } else if (hits.size() >= 2) {
            // The first hit need not be the button, since a label can lie over it. Hits from the
            // third on are not looked at.
            engine::GameObject* second = hits[1].gameObject.Get();
            if (CheckForButton(second)) {
                SetCursor(CursorManager::cursorStates::mouseUI);
                target = second;
            }
        } else if (CheckForUI(first)) {
            SetCursor(CursorManager::cursorStates::mouseDisabled);
        }
    }

    if (!target) {
        // Forgetting the button when the pointer leaves it is what makes it squeeze and sound
        // again on the next visit.
        currentSelected.Reset();
        onMouseHover = false;
    } else if (target != currentSelected.Get()) {
        currentSelected = target;
        Squeeze(*target);
        onMouseHover = true;
        OnPlayMouseOverFX();
    }

    // The hover flag is true only while a button is held in currentSelected, so a click on an
    // empty place stays silent.
    if (engine::Input::GetMouseButtonDown(0) && onMouseHover && CheckForButton(currentSelected))
        OnPlayMouseClickFX();
}

// Follows the event system's selection through three cases: with none, the highlight is hidden and
// the last selection may be restored; in play, the selection is dropped; on a screen, a newly
// selected button gets its feedback once.
void UIManager::UpdateController() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    engine::GameObject* highlight = ControllerFeedbackImage ? ControllerFeedbackImage->gameObject() : nullptr;
    if (!selected) {
        if (highlight)
            highlight->SetActive(false);
        // Gives the selection back to the button that had it last, once the timer stands at 0.
        // Clearing prevSelected makes that button count as new on the next frame, which brings
        // back the highlight hidden just above.
        if (prevSelected && HideMouseTimer() == 0.0f && events) {
            events->SetSelectedGameObject(prevSelected.Get());
            prevSelected.Reset();
        }
        return;
    }

    const CharactersManager* hub = CharactersManager::Instance;
    const E_RovuzaCharacterStates rovuza =
        hub ? hub->CurrentRovuzaCharacterState : E_RovuzaCharacterStates::Idle;
    const bool inKnitting = rovuza == E_RovuzaCharacterStates::InKnittingMachine;
    // A selection may stay outside play and loading, or while Rovuza is inside one of these three
    // machines. The completions write those states, so the selection is still dropped while Reduze
    // walks to a machine.
    const bool onScreen = !InGameOrLoading() || inKnitting ||
                          rovuza == E_RovuzaCharacterStates::InBluePrintMachine ||
                          rovuza == E_RovuzaCharacterStates::InMagnetMachine;
    if (!onScreen) {
        // In play a controller steers Reduze: no on-screen selection survives.
        if (highlight)
            highlight->SetActive(false);
        events->SetSelectedGameObject(nullptr);
        prevSelected.Reset();
        return;
    }
    if (selected == prevSelected.Get())
        return;
    const engine::Button* button = selected->GetComponent<engine::Button>();
    // Returns without storing the selection, so a button that cannot be used yet is tested again
    // on each frame and gets its feedback as soon as it becomes interactable.
    if (!button || !button->interactable())
        return;
    Squeeze(*selected);
    if (HideMouseTimer() <= 0.0f)
        ShowConsoleCursor();
    prevSelected = selected;
    if (!inKnitting || !KnittingMachineUIController)
        return;
    KnittingScreen& screen = *KnittingMachineUIController;
    // The exit calls run for every new selection, before the enter calls, so what the last card
    // brought up is ended first. A button that is no card only ends it.
    screen.OnPointerExitSpecificBlueprint();
    if (selected->GetComponent<BlueprintCard>()) {
        if (screen.isBodyPartSelector)
            screen.OnPointerEnterSpecificBlueprint(selected);
        else
            screen.OnPointerEnterBlueprint(selected);
    }
    screen.OnPointerExitAbility();
    if (selected->GetComponent<AbilityCard>())
        screen.OnPointerEnterAbility(selected);
}

// A toggle counts even when it is not interactable, and so does an object named Selected or Focus.
// Renaming such an object in the scene takes away its hover feedback.
bool UIManager::CheckForButton(engine::GameObject* _hit) const {
    if (!_hit)
        return false;
    if (const engine::Button* button = _hit->GetComponent<engine::Button>(); button && button->interactable())
        return true;
    return _hit->GetComponent<engine::Toggle>() || _hit->name() == "Selected" || _hit->name() == "Focus";
}

// Asked only after CheckForButton has refused the object, so it sorts out what remains: a button
// that cannot be used, or another interface element. An object with none of these components is
// not treated as interface.
bool UIManager::CheckForUI(engine::GameObject* _hit) const {
    if (!_hit)
        return false;
    if (const engine::Button* button = _hit->GetComponent<engine::Button>();
        button && !button->interactable())
        return true;
    return _hit->GetComponent<engine::Image>() || _hit->GetComponent<engine::Canvas>() ||
           _hit->GetComponent<engine::Text>() || _hit->GetComponent<engine::RectTransform>();
}

// For a button reaching from (100, 50) to (300, 90) the highlight goes to (300, 50). The hover
// sound is played here as well, and only when the selection has a rectangle to measure.
void UIManager::ShowConsoleCursor() {
    if (!ControllerFeedbackImage)
        return;
    ControllerFeedbackImage->gameObject()->SetActive(true);
    std::array<engine::Vector3, 4> corners{};
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (engine::RectTransform* rect = selected ? selected->GetComponent<engine::RectTransform>() : nullptr) {
        OnPlayMouseOverFX();
        corners = rect->GetWorldCorners();
    }
    // Corners run bottom-left, top-left, top-right, bottom-right: the highlight sits at the lower
    // right.
    ControllerFeedbackImage->transform()->SetPosition(engine::Vector3(corners[3].x, corners[0].y, 0.0f));
}

void UIManager::OnForceShowGameUI() {
    if (GameUIController)
        GameUIController->OnForceShowUI();
}

} // namespace brisal
