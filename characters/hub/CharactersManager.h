#pragma once
// The hub of the two player characters, one component on the persistent root, reached through
// Instance: the characters' shared state, the proximity pulse around Reduze's head, placing the
// characters at a region load, the cinematic lock onto a moving object, and the idle narration.
// The class keeps its fields and calls as its face and gives the work of the proximity pulse, of
// Reduze's ability sequences and of Rovuza's abilities to owned helpers (ProximityPulse,
// ReduzeAbilitySequences, RovuzaAbilities). Flight, run mode, the body solvers, the button groups
// and the hint icons are in CharactersManagerButtons.cpp; Rovuza's pointing and machine poses in
// CharactersManagerPointing.cpp.

#include "characters/fronts/AbilityIconSlot.h"
#include "characters/fronts/AbilityIcons.h"
#include "characters/hub/ProximityPulse.h"
#include "characters/hub/ReduzeAbilitySequences.h"
#include "characters/hub/RovuzaAbilities.h"
#include "core/common/E_CameraStates.h"
#include "core/common/E_CharacterStates.h"
#include "core/common/E_ControlScheme.h"
#include "core/common/E_ReduzeAbility.h"
#include "core/common/E_RovuzaCharacterStates.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonRef.h"
#include "engine/math/Curve.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Camera;
class FootPlacementSolver;
class Collider;
class NavMeshAgent;
class ParticleSystem;
class Scene;
class Transform;
} // namespace engine

namespace brisal {

class PickupSpot;
class PlayerMovementController;
class ReduzeAbilityButton;
class ReduzeLocations;
class RovuzaAbilityButton;
class RovuzaAnchors;
class SaveFeedback;
class ScanTarget;
class ScanWave;

class CharactersManager : public engine::Behaviour {
    ENGINE_COMPONENT(CharactersManager, engine::Behaviour)
public:
    /// The registered hub: the first one created; later ones never replace it.
    static engine::SingletonRef<CharactersManager> Instance;

    /// Reduze's anchors, on his body object; its world pose is the saved player location.
    engine::Ref<ReduzeLocations> ReduzeLocation;
    /// The save indicator; activating its object shows it.
    engine::Ref<SaveFeedback> ThisSaveFeedBack;

    static void Reflect(engine::TypeBuilder<CharactersManager>& t);

    /// Saves Reduze's world position as "PlayerLocation" and its Euler angles in degrees as
    /// "PlayerRotation", and shows the save indicator. Does nothing while Reduze flies.
    void OnSavePlayerLocation();
    /// True while Reduze flies (the movement controller's flight flag).
    bool OnIsFlying() const;

    /// Reduze's state and Rovuza's.
    E_CharacterStates CurrentCharacterState = E_CharacterStates::Idle;
    E_RovuzaCharacterStates CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
    /// Reduze has been rescued in the Jungle ("savedReduze").
    bool SavedReduze = false;
    /// Reduze's own sounds are off while he is built or teleported.
    bool DisableReduzeSFX = false;
    /// Click-to-move feedback: the effect and sound of a walkable and of a refused click.
    engine::Ref<engine::ParticleSystem> PositiveMovementEffect;
    engine::Ref<engine::ParticleSystem> NegativeMovementEffect;
    std::shared_ptr<engine::AudioClip> PositiveMovementSFX;
    std::shared_ptr<engine::AudioClip> NegativeMovementSFX;

    // Flight and run mode, called by movement, the cinematic lock and the cinematic volumes.
    /// Starts flying (only the audio buttons stay usable, the feet let go) or lands.
    void OnToggleFly();
    /// Flips run mode: the agent's speed, the movement's flag and the Run buttons' toggle marks.
    void ToggleRunning();
    /// Run mode on, or off (also after every build of Reduze).
    void OnForceRunning();
    void OnForceWalking();
    void OnSetupReduzeAbilities();
    /// Enables or disables the fly buttons (the landing check while flying).
    void OnEnableFlyButton();
    void OnDisableFlyButton();
    /// Toggles Rovuza's big light.
    void OnBigLight();
    /// The ability watchdog ran out: ends a pending ability through the movement controller.
    void LocationNotFound();
    /// Runs one of Reduze's abilities (`_singId` is the note of a sing).
    void OnUseAbility(E_ReduzeAbility _ability, int _singId);
    /// Looks again at the ability objects around Reduze now, not at the next pulse.
    void OnRefreshReduzeAbilityObjects();
    /// Runs one of Rovuza's abilities.
    void OnUseAbilityRovuza(E_RovuzaAbility _ability);
    /// Adds the HUD object's ability button to AllButtons; an object without one is skipped.
    void OnAssignButtons(engine::GameObject* _buttonScript);

    // Reduze's abilities as timed sequences: each runs its progress from 0 to 1 over its time, fires
    // its effect once at a fixed fraction and ends on the first frame at or past 1. The fields stay
    // here, where the scene data names them; the rows of ReduzeAbilitySequences' table point at them.
    float JumpTweenTime = 2.0f;
    float StampTweenTime = 2.0f;
    float PickUpTweenTime = 2.0f;
    float PushTweenTime = 2.0f;
    float UseTweenTime = 2.0f;
    float NoiseTweenTime = 2.0f;
    float SingTweenTime = 2.0f;
    float currentJumpTween = 0.0f;
    float currentStampTween = 0.0f;
    /// Shared by the pick-up and the drop.
    float currentPickUpTween = 0.0f;
    float currentPushTween = 0.0f;
    float currentUseTween = 0.0f;
    float currentNoiseTween = 0.0f;
    float currentSingTween = 0.0f;
    bool jumping = false;
    bool stamping = false;
    bool pickUp = false;
    bool drop = false;
    bool push = false;
    bool use = false;
    bool noise = false;
    bool sing = false;
    /// 0 nothing fired, 1 take-off fired, 2 landing fired.
    int jumpEffect = 0;
    bool stampOnce = false;
    bool pickUpOnce = false;
    bool dropOnce = false;
    bool pushOnce = false;
    bool useOnce = false;
    bool noiseOnce = false;
    bool singOnce = false;

    /// The push object Reduze was sent to; only it is pushed.
    engine::Ref<engine::Transform> currentAbilityObject;
    /// The carried pickup copy; none when Reduze carries nothing.
    engine::Ref<engine::GameObject> CurrentPickedUpObject;
    /// The note of the sing sequence (0, 1, 2).
    int singId = 0;
    /// The current jump goes from jumpFrom to jumpTo.
    bool jumpSpot = false;
    engine::Ref<engine::GameObject> jumpFrom;
    engine::Ref<engine::GameObject> jumpTo;
    /// Height of Root over the jump's progress; share of the way from jumpFrom to jumpTo.
    engine::AnimationCurve jumpCurve;
    engine::AnimationCurve jumpFromToCurve;
    /// Effect templates, created at their anchor.
    engine::Ref<engine::GameObject> StampAndJumpEffect;
    engine::Ref<engine::GameObject> PushEffect;
    engine::Ref<engine::GameObject> NoiseEffect;
    engine::Ref<engine::GameObject> SingEffect1;
    engine::Ref<engine::GameObject> SingEffect2;
    engine::Ref<engine::GameObject> SingEffect3;
    std::shared_ptr<engine::AudioClip> AudioJumpUp;
    std::shared_ptr<engine::AudioClip> AudioJumpDown;
    std::shared_ptr<engine::AudioClip> AudioStamp;
    std::shared_ptr<engine::AudioClip> AudioPush;
    std::shared_ptr<engine::AudioClip> AudioUse;
    std::shared_ptr<engine::AudioClip> AudioPickup;
    std::shared_ptr<engine::AudioClip> AudioPickupNoPickup;
    std::shared_ptr<engine::AudioClip> AudioPickupDrop;
    std::shared_ptr<engine::AudioClip> Note1_Audio;
    std::shared_ptr<engine::AudioClip> Note2_Audio;
    std::shared_ptr<engine::AudioClip> Note3_Audio;
    /// One is drawn per noise.
    std::vector<std::shared_ptr<engine::AudioClip>> Noice_Audio;
    /// The noise sound of the running noise sequence; none when Noice_Audio is empty.
    std::shared_ptr<engine::AudioClip> Last_Noice_Audio;

    /// Responders on arrival: the push, use, pick-up and drop sequences start.
    void OnPushByObject();
    void OnUseByObject();
    /// Carries a copy of the source's item (an item already carried is exchanged).
    void OnPickUpByObject(PickupSpot* _object);
    /// The drop place has taken the item.
    void OnDropObject(PickupSpot* _object);
    /// The jump responder on arrival, and the turtles: a jump from spot to spot.
    void UpdateJumpingAtJumpSpot(engine::GameObject* _jumpFrom, engine::GameObject* _jumpTo);
    /// Delayed call of a pick-up: its sound.
    void PickupDelay();
    /// The presses.
    void Jump();
    void Stamp();
    void PickUp();
    void Drop();
    void Push();
    void Use();
    void Noise();
    void Sing(int _id);
    /// The per-frame steps of the sequences.
    void UpdateJumping();
    void UpdateStamping();
    void UpdatePickUp();
    void UpdateDrop();
    void UpdatePush();
    void UpdateUse();
    void UpdateNoise();
    void UpdateSing();

    // The ability buttons, registered by the HUD, and their groups.
    std::vector<engine::Ref<ReduzeAbilityButton>> AllButtons;
    std::vector<engine::Ref<RovuzaAbilityButton>> AllButtonsRovuza;
    /// The ability-available icon slots; three are used.
    std::vector<engine::Ref<AbilityIconSlot>> FeedBackIcons;
    /// Run mode.
    bool running = false;
    /// The running foot-placement weight ramps, one per solver.
    std::vector<engine::Coroutine> EnableFootIKWeight;
    void DisableAllReduzeButtons();
    void EnableAllReduzeButtons();
    void DisableAllButAudioReduzeButtons();
    void DisableOnlyAudioReduzeButtons();
    /// Enables the Noise and Sing buttons (the end of a noise or sing).
    void EnableAudioButtons();
    void DisableActivateRovuzaButtons();
    void DisableAllRovuzaButtons();
    void EnableAllRovuzaButtons();

    // The solvers of Reduze's body, found under ReduzeLocation.Root.
    /// The limb solvers' bone-restoring switch off / on.
    void DisableLimbIK();
    void EnableLimbIK();
    /// Feet barely placed (flight): every ramp stopped, the weights low; the limbs as they are.
    void LimbIKFly();

    /// The hint icons of the ability objects near Reduze, and of Rovuza's in the slots left free.
    void UpdateCheckAbility();
    void UpdateCheckAbilityRovuza();

    // Read by the sound, subtitles and tutorial prompts.
    /// The input scheme; only the controls option writes it.
    E_ControlScheme CurrentControlScheme = E_ControlScheme::Mouse;
    /// Reduze is in an escape room (set by its lighting volumes); the region ambience falls silent.
    bool InEscapeRoom = false;
    /// Seconds since the idle narration timer was restarted.
    float timer = 0.0f;
    /// Seconds at which the next idle narration is due.
    float timerEnd = 0.0f;
    /// Subtitles ended: when the next idle narration is less than 30 s away, it is pushed 30 to 60 s back.
    void OnResetGeneralNarrationTimer();

    // Used by the game flow's level loading.
    /// Common parent of Reduze and Rovuza; placed at each region load.
    engine::Ref<engine::GameObject> CharacterHolder;
    /// Rovuza's anchors.
    engine::Ref<RovuzaAnchors> RovuzaLocation;
    /// Reduze is in a dark place (darkness volumes); the level loader clears it.
    bool InDarkPlace = false;
    /// Reduze is held by a capturing plant; the level loader clears it.
    bool IsCaptured = false;
    /// The gameplay camera's mode.
    E_CameraStates CurrentCameraState = E_CameraStates::Idle;
    /// The main camera, read by the loading screen.
    engine::Ref<engine::Camera> MainCamera;
    /// Culling masks of the main camera: the normal view; the view without Reduze and Rovuza.
    int CameraNormal = -1;
    int CameraHideReduzeRovuza = -1;
    /// Loaded from "finishedTutorial" by the new-game restore.
    bool finishedTutorial = false;
    /// Places the characters at the saved location, or at the scene's "StartingLocation" when none
    /// is saved (then saves it), and (re)starts the pulse: first tick 1 s later.
    void OnPlayerPosition();
    /// Restores Rovuza and the HUD from the saved flags and shows Reduze.
    void OnStartNewGame();

    // The proximity pulse: one phase per tick, six phases in turn, each a sphere query around
    // Reduze's head. Phase 1 sends "TriggerEnter" (with Reduze's object), "Trigger" and
    // "TriggerExit"; phases 2 to 6 collect look-at targets, ability objects and scan targets.
    /// Seconds between ticks.
    float PulseUpdateSpeed = 0.5f;
    /// Radii of phase 1 (messages), 2 (look-at), 3 (Reduze's ability objects), 4 (scan targets),
    /// 5 and 6 (Rovuza's ability and big-light objects).
    float TriggerRadius = 3.0f;
    float LookAtRadius = 20.0f;
    float ReduzeAbilityRadius = 2.0f;
    float ScanRadius = 4.0f;
    float RovuzaAbilityRadius = 5.0f;
    /// Number of phases, and the phase the next tick runs (1 to totalPulseAmount).
    int totalPulseAmount = 6;
    int currentPulseAmount = 1;
    /// The last phase-1 query.
    std::vector<engine::Ref<engine::Collider>> triggerObjects;
    /// Colliders sent "TriggerEnter" and not yet "TriggerExit"; kept across ticks and region loads.
    std::vector<engine::Ref<engine::Collider>> previousCollisionObjects;
    /// Look-at targets near Reduze (phase 2).
    std::vector<engine::Ref<engine::Transform>> LookatObjects;
    /// Reduze's ability objects near Reduze, nearest to Front first (phase 3).
    std::vector<engine::Ref<engine::Transform>> ReduzeAbilityObjects;
    /// Scan targets near Reduze whose fabric is not yet known (phase 4).
    std::vector<engine::Ref<engine::Transform>> ScanObjects;
    /// Rovuza's ability objects near Reduze (phase 5).
    std::vector<engine::Ref<engine::Transform>> RovuzaAbilityObjects;
    /// Rovuza's big-light objects near Reduze (phase 6, only during the big light).
    std::vector<engine::Ref<engine::Transform>> RovuzaBigLightObjects;
    /// The raw query results of phases 2 to 6.
    std::vector<engine::Ref<engine::Collider>> _lookatObjects;
    std::vector<engine::Ref<engine::Collider>> _reduzeAbilityObjects;
    std::vector<engine::Ref<engine::Collider>> _scanObjects;
    std::vector<engine::Ref<engine::Collider>> _rovuzaAbilityObjects;
    std::vector<engine::Ref<engine::Collider>> _rovuzaBigLightObjects;
    /// Some ability object was found in the current cycle of phases (interaction music).
    bool _interactionObjects = false;
    /// One pulse tick; does nothing outside play (the phase then stands still).
    void SlowUpdate();

    /// The persistent root; the holder goes back under it after a cinematic lock (the root of the
    /// hub's own object when not set).
    engine::Ref<engine::GameObject> DontDestroyOnLoadObject;
    /// The main camera's culling mask without Reduze.
    int CameraHideReduze = -1;
    /// The main camera, found at creation (else the current main camera when asked).
    engine::Ref<engine::Camera> mainCamera;
    /// Layers of the characters.
    int ReduzeLayerMask = 0;
    int ReduzeRovuzaLayerMask = 0;
    int RovuzaLayerMask = 0;
    /// Rovuza's body and its turning part.
    engine::Ref<engine::GameObject> RovuzaObject;
    engine::Ref<engine::GameObject> RovuzaRotator;
    /// The number of the idle narration line picked last.
    int prevRandomInt = 0;

    /// After 0.1 s, SetStartDelay.
    void OnSetStart();
    /// Places the characters at "StartingLocation" and shows Reduze (outside the Jungle).
    void SetStartDelay();
    /// The main camera leaves out Reduze (focus on Rovuza alone), or shows him again.
    void OnHideReduze();
    void OnShowReduze();
    /// Hides Rovuza's light and body; OnToggleRovuza shows or hides them.
    void OnHideRovuza();
    void OnToggleRovuza(bool _toggle);
    /// Hides Rovuza, and the main camera leaves out both characters.
    void OnHideReduzeRovuza();
    /// Reduze is rescued: saved, his buttons back, his body back in place.
    void OnSaveReduze();
    /// The action music without an automatic stop.
    void DelayAudio();

    /// Locks both characters onto a moving object: the holder becomes its child and Reduze takes
    /// its pose.
    void OnEnableCinematicEvent(engine::GameObject* _parentingObject);
    /// Releases the lock: the holder goes back under the root and Reduze takes `_reduzeLocation`'s
    /// pose.
    void OnDisableCinematicEvent(engine::GameObject* _reduzeLocation);
    /// A scene is about to unload: when the holder hangs under one of its objects (a lock still in
    /// force), it goes back under the root with its pose, so the characters survive.
    void OnSceneUnloading(engine::Scene& _scene);
    /// Feet barely placed and the limbs free (jumps between spots, the cinematic lock); or the feet
    /// ramped back to full placement over about a second.
    void OnDisableFootIK();
    void OnEnableFootIK();

    /// Rovuza's idle or pointing state from the right mouse button.
    void UpdateRovuzaStates();
    /// The idle narration's timer; plays a random line of the region when due.
    void UpdateGeneralNarration();

    // Rovuza's abilities: activate (the machines), big light and scan.
    /// Opens the first machine among the Rovuza ability objects near Reduze.
    void OnActivate();
    /// Big-light look and state on; the same look without the state (inside machines); off.
    void EnableBigLight();
    void SemiEnableBigLight();
    void DisableBigLight();
    /// Starts a scan of the first scan target near Reduze; ResetScanner ends it.
    void OnScanObject();
    void ResetScanner();
    /// The tutorial's entry into the knitting machine and its exit.
    void OnTutorialActivate();
    void OnTutorialDeactivate();
    /// Appends Rovuza's three ability records (after every build of Reduze).
    void OnSetupAbilitiesRovuza();
    /// The per-frame steps of the big light and the scan.
    void UpdateBigLight();
    void UpdateScanning();

    /// Rovuza's animator; its bool "BigLight" shows the big-light look.
    engine::Ref<engine::Animator> RovuzaAnimator;
    /// Progress of the turn straight down at the start of the big light, and the rotator's rotation
    /// the turn starts from.
    float bigLightTime = 0.0f;
    engine::Quaternion bigLightQuat{1.0f, 0.0f, 0.0f, 0.0f};
    /// Seconds of the big light's build-up, and its progress (0 to 1).
    float BigLightTweenTime = 2.0f;
    float currentBigLightTween = 0.0f;
    /// The scan image effect on the main camera.
    engine::Ref<ScanWave> Scanner;
    /// The scan target under Rovuza's attention (the first one listed near Reduze); during a scan,
    /// the target chosen at the press.
    engine::Ref<ScanTarget> scanableObject;
    /// The object of the target chosen at the press; its fabric is the reward.
    engine::Ref<engine::GameObject> focusObject;
    /// The target whose position is watched during the scan.
    engine::Ref<engine::GameObject> currentScanObject;
    /// The target's position at the press.
    engine::Vector3 startScanLocation{0.0f};
    /// Seconds since the scan began.
    float currentScanTime = 0.0f;
    /// The target's size: the wave's final distance and the scan's length in seconds.
    float scanSizeAndTime = 2.0f;
    /// Speed of the scan band's width pulsation, and the band's current width.
    float pulseSpeed = 2.0f;
    float scanWidth = 1.0f;
    /// Rate per second of the scan colours' fade to black, and the fade so far.
    float ScanFadeOutSpeed = 1.0f;
    float fadeSpeed = 0.0f;
    bool scanFailed = false;
    bool scanSucces = false;
    /// Scan colours of a running or succeeded scan, and of a failed one.
    engine::Color Leading;
    engine::Color Middle;
    engine::Color Trail;
    engine::Color HorizontalBar;
    engine::Color LeadingError;
    engine::Color MiddleError;
    engine::Color TrailError;
    engine::Color HorizontalBarError;
    /// The colours written to the scan effect.
    engine::Color lerp_Leading = engine::Color::Black;
    engine::Color lerp_Middle = engine::Color::Black;
    engine::Color lerp_Trail = engine::Color::Black;
    engine::Color lerp_HorizontalBar = engine::Color::Black;
    /// Scan start and scan failure sounds.
    std::shared_ptr<engine::AudioClip> RovuzaScanStart;
    std::shared_ptr<engine::AudioClip> RovuzaScanNegative;
    /// Rovuza's abilities, recorded after every build of Reduze.
    std::vector<RovuzaAbilityInfo> CurrentAbilitiesRovuza;

    // Rovuza's pointing and its side of the machine visits.
    /// Rovuza's pose by its state, every frame while a main camera exists.
    void UpdateRovuzaRotating();
    /// Reduze has arrived in a machine: Rovuza's in-machine look and Reduze busy.
    void OnEnteredKnittingMachine();
    void OnEnteredBluePrintMachine();
    void OnEnteredMemoryMachine();
    void OnEnteredMagnetMachine();
    /// Leaving a machine: Rovuza's normal look back and Reduze idle.
    void OnExitKnittingMachine();
    void OnExitBluePrintMachine();
    void OnExitMemoryMachine();
    void OnExitMagnetMachine();

    /// The scan beam; it emits only while Rovuza scans.
    engine::Ref<engine::ParticleSystem> ScanBeam;
    /// Turning rate of the pointing blend (set every frame).
    float rotationSpeed = 4.0f;
    /// The spot angle Rovuza's light widens or narrows to (set every frame).
    float rovuzaLightAngle = 10.0f;
    /// The current idle look direction, or the look-at direction in a cinematic lock.
    engine::Quaternion newRotation{1.0f, 0.0f, 0.0f, 0.0f};

    /// Reduze's body object (ReduzeLocation.Reduze, else the anchors' own object); null without anchors.
    engine::GameObject* ReduzeBody() const;
    /// Reduze's movement controller and navigation agent; null when missing.
    PlayerMovementController* ReduzeMovement() const;
    engine::NavMeshAgent* ReduzeAgent() const;
    /// The main camera: the one found at creation, else the current main camera.
    engine::Camera* MainCam() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetAgentEnabled(bool value) const;
    /// DontDestroyOnLoadObject, else the root of this object.
    engine::GameObject* PersistentRoot() const;
    /// Places the holder at `start`'s pose with Reduze at its origin.
    void PlaceAtStart(engine::GameObject& start);
    /// Turns the holder and Reduze's body upright, facing `heading` (degrees about up).
    void StandUpright(float heading);
    /// A weight ramp of one foot-placement solver.
    engine::Routine FootIKWeightRamp(engine::Ref<engine::FootPlacementSolver> solver);
    /// The short icon list has been reported.
    bool warnedIconSlots_ = false;

    // Rovuza's pointing (CharactersManagerPointing.cpp).
    /// The poses of the pointing, the idle look and the machines.
    void PointAtMouse(float dt);
    void IdleLook(float dt);
    void PoseInMachine(float dt);
    /// The Rovuza spot of the machine Rovuza is entering or is in; null when none of that kind is
    /// current.
    engine::GameObject* CurrentMachineSpot() const;

    // The owned helpers that do the work of the pulse, Reduze's sequences and Rovuza's abilities.
    ProximityPulse pulse_{*this};
    ReduzeAbilitySequences sequences_{*this};
    RovuzaAbilities rovuza_{*this};
};

/// Adds the engine module that tells the hub of a scene about to unload (it rescues the character
/// holder from a region left mid-lock) to the game's modules; from RegisterCharactersTypes.
void AddCharacterHolderGuard();

} // namespace brisal
