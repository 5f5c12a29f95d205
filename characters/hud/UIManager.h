#pragma once
// The HUD mediator on the persistent root: every subsystem reaches the in-game HUD through it, and
// Reduze and Rovuza enter and leave the machines through it. A visit is a toggle (entry, or exit
// while a visit of that kind runs), a completion once Reduze stands at the machine, and the
// machine's own play, which ends with the toggle called with none. At the end of every frame it
// runs the pointer hover and click feedback of the screen buttons and, under the controller scheme,
// the highlight of the selected button.

#include "characters/hud/E_RadialMenuState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"
#include "engine/ui/EventData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class RawImage;
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintScreen;
class BluePrintStand;
class CameraController;
class CamouflageUIController;
class FabricDefinition;
class FadeController;
class GameUIController;
class KnittingScreen;
class KnittingStand;
class MagnetScreen;
class MagnetStand;
class MemoryStand;
class MenuController;
class MoonMemoryStand;
class ReduzeCreature;
class PlayerMovementController;
class RewardPopups;

class UIManager : public engine::Behaviour {
    ENGINE_COMPONENT(UIManager, engine::Behaviour)
public:
    /// The registered mediator: the first one created.
    static engine::SingletonRef<UIManager> Instance;

    /// The in-game HUD; the subtitle bars and the videos call it directly.
    engine::Ref<::brisal::GameUIController> GameUIController;
    /// The menu screen; not used by the mediator itself.
    engine::Ref<::brisal::MenuController> MenuController;
    /// Hover and click sounds of the screen buttons.
    std::shared_ptr<engine::AudioClip> MouseEnterFX;
    std::shared_ptr<engine::AudioClip> MouseClickFX;
    /// The gameplay camera.
    engine::Ref<CameraController> MainCameraController;
    /// The knitting machine's screen.
    engine::Ref<KnittingScreen> KnittingMachineUIController;
    /// The camouflage badge.
    engine::Ref<::brisal::CamouflageUIController> CamouflageUIController;
    /// The knitting machine of the running visit, or none.
    engine::Ref<KnittingStand> CurrentKnittingMachine;
    /// Reduze's movement and creature components, found at the first frame.
    engine::Ref<PlayerMovementController> reduzeMovementController;
    engine::Ref<ReduzeCreature> reduzeCreatureController;
    /// The blueprint machine's screen, and the blueprint machine of the running visit.
    engine::Ref<BluePrintScreen> BluePrintMachineUIController;
    engine::Ref<BluePrintStand> CurrentBluePrintMachine;
    /// The memory and moon memory machines of the running visits.
    engine::Ref<MemoryStand> CurrentMemoryMachine;
    engine::Ref<MoonMemoryStand> CurrentMoonMemoryMachine;
    /// The magnet machine's screen, and the magnet control stand of the running visit.
    engine::Ref<MagnetScreen> MagnetMachineUIController;
    engine::Ref<MagnetStand> CurrentMagnetMachine;
    /// The full-screen fade.
    engine::Ref<::brisal::FadeController> FadeController;
    /// The collection reward popup.
    engine::Ref<RewardPopups> FeedbackController;
    /// State of the controller radial menus; written by the HUD.
    E_RadialMenuState CurrentRadialMenuState = E_RadialMenuState::closed;
    /// The controller highlight placed at the selected button while a controller navigates.
    engine::Ref<engine::RawImage> ControllerFeedbackImage;
    /// The button under the pointer, or none.
    engine::Ref<engine::GameObject> currentSelected;
    /// The pointer is over a button: no ground click then.
    bool onMouseHover = false;
    /// The last button selected by controller navigation, or none.
    engine::Ref<engine::GameObject> prevSelected;
    /// This frame's pointer query and the screen elements under it (kept to be reused each frame).
    engine::PointerEventData pe;
    std::vector<engine::RaycastResult> hits;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

    // HUD requests, forwarded to GameUIController.
    /// The HUD is hidden whatever the game state.
    void OnForceHideGameUI();
    /// The HUD is back to normal: shown in play, hidden in menus.
    void OnForceNormalGameUI();
    /// The HUD is shown whatever the game state.
    void OnForceShowGameUI();
    /// Rovuza's and Reduze's button groups (bar and wheel) hidden or back to normal. The lower-case
    /// f of OnforceNormalReduzeUI is the operation's name.
    void OnForceHideRovuzaUI();
    void OnForceNormalRovuzaUI();
    void OnForceHideReduzeUI();
    void OnforceNormalReduzeUI();
    /// Reduze's buttons rebuilt from the current body parts' abilities.
    void OnUpdateReduzeAbilityButtons();

    // Reward popups, forwarded to FeedbackController; the animal, memory and cave popups get the
    // empty text as name.
    void OnTriggerFabricFeedBack(FabricDefinition* _fabric);
    void OnTriggerAnimalReward(std::string _animalName, std::shared_ptr<engine::Texture2D> _texture);
    void OnTriggerMemoryReward(std::string _memoryName);
    void OnTriggerCaveReward(std::string _caveName);
    void OnTriggerFoundNewSnake(std::string _snakeName);

    // Fades and sounds, for scene data.
    void OnFadeOut(float _speed);
    void OnFadeIn(float _speed);
    void OnPlayMouseOverFX();
    void OnPlayMouseClickFX();

    // The machine visits.
    /// Enters the knitting machine, or leaves it while a knitting visit runs.
    void OnToggleKnittingMachine(KnittingStand* _KnittingMachine);
    /// Reduze has reached the machine's mark (or the ability watchdog ran out).
    void OnEnteredKnittingMachineComplete();
    /// The scripted first visit: the entry without touching Reduze's and the camera's states, and
    /// the full exit.
    void OnEnterTutorialKnittingMachine(KnittingStand* _KnittingMachine);
    void OnExitTutorialKnittingMachine();
    /// For the knitting cinematics: the current machine's arm effects on; the tutorial repair.
    void OnFakeKnittingMachineActivateMachine();
    void OnFakeKnittingMachineFixReduze();
    /// Bound in the scene to the end of the credits video: Reduze rebuilt at random.
    void OnEndCreditsVideo();
    void OnToggleBluePrintMachine(BluePrintStand* _blueprintMachine);
    void OnEnteredBluePrintMachineComplete();
    void OnInitializedBluePrintMachine();
    void OnFinishedBluePrintMachine();
    void OnForceExitBluePrintMachine();
    void OnBluePrintMachineButton(int _value);
    void OnToggleMemoryMachine(MemoryStand* _memoryMachine);
    void OnEnteredMemoryMachineComplete();
    void OnToggleMoonMemoryMachine(MoonMemoryStand* _memoryMachine);
    void OnEnteredMoonMemoryMachineComplete();
    void OnToggleMagnetMachine(MagnetStand* _magnetMachine);
    void OnEnteredMagnetMachineComplete();
    void OnEnteredMagnetMachineCameraComplete();
    void OnInitializedMagnetMachine();
    void OnSuccesMagnetMachine();
    void OnForceExitMagnetMachine();
    void OnMagnetMachineButton(int _value);

    // The end-of-frame pointer and controller feedback.
    void UpdateMouse();
    void UpdateController();
    /// An interactable button, a toggle, or an object named "Selected" or "Focus".
    bool CheckForButton(engine::GameObject* _hit) const;
    /// Any screen element: an image, a canvas, a text, a rectangle, or a disabled button.
    bool CheckForUI(engine::GameObject* _hit) const;
    /// Shows the controller highlight at the selected button's lower right corner.
    void ShowConsoleCursor();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// Reduze's movement, creature and the gameplay camera; looked up again when the first frame
    /// found none (Reduze may be placed after the HUD starts).
    PlayerMovementController* Movement();
    ReduzeCreature* Creature();
    CameraController* Camera();
    /// A flying Reduze lands first.
    void FlyOff();
    /// Reduze walks to the mark's position and turns to its heading.
    void WalkTo(const engine::GameObject* mark);
    void StopReduze();
    /// Reduze's capsule collider, off while he stands inside the knitting machine.
    void SetReduzeCollider(bool value);
    /// Reduze takes the mark's rotation, then its position.
    void PlaceReduzeAt(const engine::GameObject* mark);
    /// The exits of the two machines Reduze walks into.
    void ExitKnittingMachine();
    void ExitBluePrintMachine();
    /// The entry's camera target at the stand's train stop; none (and an error) when the stand has
    /// no train or the stop has no machine.
    engine::GameObject* MagnetCameraTarget(const MagnetStand& stand) const;

    // The machine toggles come in two shapes, each shared once and fed one row per machine kind
    // (the rows are in UIManager.cpp): Reduze walks to the machine's mark and the visit completes
    // on arrival (knitting, blueprint), or Reduze stops where he stands and a delayed call
    // completes it (memory, moon memory, magnet).
    template <class Machine>
    struct WalkInVisit;
    template <class Machine>
    struct StandStillVisit;
    template <class Machine>
    void ToggleWalkIn(const WalkInVisit<Machine>& visit, Machine* given);
    template <class Machine>
    void ToggleStandStill(const StandStillVisit<Machine>& visit, Machine* given);
    /// The completion of a memory or moon memory visit.
    template <class Machine>
    void CompleteMemoryVisit(engine::Ref<Machine>& current, engine::Name complete);
    static const WalkInVisit<KnittingStand> kKnittingVisit;
    static const WalkInVisit<BluePrintStand> kBluePrintVisit;
    static const StandStillVisit<MemoryStand> kMemoryVisit;
    static const StandStillVisit<MoonMemoryStand> kMoonMemoryVisit;
    static const StandStillVisit<MagnetStand> kMagnetVisit;

    /// The magnet visit under way has had its completion: the watchdog cannot complete it again.
    bool magnetVisitCompleted_ = false;
};

} // namespace brisal
