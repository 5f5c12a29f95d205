#pragma once
// Reduze's movement on the navigation mesh, on his body object next to its agent. Every frame it
// handles the menu buttons, turns the input of the active control scheme into agent movement,
// measures Reduze's speed for the limb animators, and takes the scripted walks of every subsystem.
// When a scripted walk has ended and Reduze has turned to its heading, the ability object waiting
// for him hears "OnTriggerAbility". It also switches flying on and off and teleports him.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <optional>

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeLimb;
class CameraController;
class CharactersManager;

class PlayerMovementController : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerMovementController, engine::Behaviour)
public:
    /// The gameplay camera, found on the main camera at the first frame.
    engine::Ref<CameraController> CamController;
    /// An ability animation plays; no movement is processed meanwhile.
    bool busyAnimating = false;
    /// Reduze's agent on the same object.
    engine::Ref<engine::NavMeshAgent> thisNavMeshAgent;
    /// Length of the pointer ray and radius of the mesh sampling: walking or flying distance.
    int maxWalkingDistance = 100;
    int walkingMaxDistance = 100;
    int flyingMaxDistance = 500;
    /// The heading to turn to at the end of a scripted walk.
    engine::Quaternion desiredRotation{0.0f, 0.0f, 0.0f, 0.0f};
    /// A final turn to `desiredRotation` is pending.
    bool overrideRotation = false;
    /// The animators and parts of the current legs and arms; none while a part has none.
    engine::Ref<engine::Animator> legsAnimator;
    engine::Ref<engine::Animator> leftArmAnimator;
    engine::Ref<engine::Animator> rightArmAnimator;
    engine::Ref<ReduzeLimb> legsInfo;
    engine::Ref<ReduzeLimb> leftArmInfo;
    engine::Ref<ReduzeLimb> rightArmInfo;
    /// Reduze's measured speed in units per second (0 in a frame that took no time).
    float currentSpeed = 0.0f;
    /// Walks at least this long are run.
    float walkingDistance = 10.0f;
    /// Divides `currentSpeed` into the limbs' playback speed.
    float walkSpeedMultiplier = 1.0f;
    /// The agent speed written every frame.
    float walkNavmeshAgentSpeed = 4.0f;
    /// The locomotion value of "AnimationID": 0 stand, 1 walk, 2 run, 4 fly.
    int walkAnimationInt = 1;
    /// Reduze's position in the previous frame.
    engine::Vector3 lastPosition{0.0f};
    /// Running instead of walking.
    bool isRunning = false;
    /// Flying mode.
    bool isFlying = false;
    /// Progress per second of the final turn.
    float rotationLerpSpeed = 2.0f;
    /// Layers the pointer ray hits; the walking or the flying masks.
    int TerrainMask = engine::LayerMasks::DefaultRaycastLayers;
    int WalkMasks = engine::LayerMasks::DefaultRaycastLayers;
    int FlyMasks = engine::LayerMasks::DefaultRaycastLayers;
    /// The ability object (a ReduzeAbilityMarker) waiting for Reduze's arrival; none when nothing
    /// waits.
    engine::Ref<engine::Component> abilityObject;
    /// How far the head anchor is raised while flying.
    float flyingYOffset = 1.0f;
    /// Speed factor of keyboard and stick input.
    float multiplier = 4.0f;
    /// Doubles keyboard and stick speed while flying.
    float flyingMultiplier = 4.0f;
    /// Sticks shorter than this count as resting.
    float controllerDeadZone = 0.25f;
    /// This frame's movement input: x sideways, y forward.
    engine::Vector2 stickInput{0.0f, 0.0f};
    /// Progress 0..1 of the final turn, and Reduze's rotation when it began.
    float rotationT = 0.0f;
    engine::Quaternion reduzeRot{1.0f, 0.0f, 0.0f, 0.0f};
    /// The pointer path preview runs every `asyncTime` seconds.
    float asyncTimer = 1.0f;
    float asyncTime = 0.1f;
    /// The preview path, made on first use and reused.
    std::unique_ptr<engine::NavMeshPath> _path;
    engine::NavMeshHit _sampleMouseHit;
    engine::RaycastHit _mouseHit;
    /// The take-off lift of the body root: its curve, progress and length, and whether it runs.
    engine::AnimationCurve TakeOffCurve = engine::AnimationCurve::DefaultEaseInOut();
    float takeOffTime = 0.0f;
    float takeOffDuration = 1.0f;
    bool takeOff = false;
    /// Seconds until the directional pad may move the on-screen selection again.
    float dpadTimer = 0.0f;

    /// Fields (distances, speeds, masks, dead zone); the handlers of the operations below.
    static void Reflect(engine::TypeBuilder<PlayerMovementController>& t);

    /// A scripted walk to `destination`, then a turn to `rotation`'s yaw and, when an ability object
    /// waits, "OnTriggerAbility". Walks of `walkingDistance` or more are run, or all with `alwaysRun`.
    void SetGroundDestination(engine::Vector3 destination, engine::Quaternion rotation, bool alwaysRun);
    /// A pointer walk along a ready path, with the walkable-click feedback at `endPosition`.
    void SetGroundDestination(const engine::NavMeshPath& path, engine::Vector3 endPosition);
    /// On the mesh: the agent stops and Reduze stands (`Idle`).
    void StopMovement();
    /// True when a complete path leads from Reduze to `location`.
    bool OnReturnMovementPossible(engine::GameObject* location) const;
    /// An ability animation: `busyAnimating` and "AnimationID" on every limb.
    void OnBusyAnimating(int animationID);
    /// The same, on the limbs whose part brings `ability` only.
    void OnBusyAnimatingSpecific(int animationID, E_ReduzeAbility ability);
    /// Back from an ability animation to standing.
    void OnBackToIdle();
    /// The ability watchdog ran out: completes a machine entry and releases the waiting object.
    void OnForceFinishAbility();
    /// Places Reduze at `location` at once, with the identity rotation, his sounds muted for 0.5 s.
    void OnTeleport(engine::Vector3 location);
    /// The end of the teleport's mute (a delayed call).
    void OnTeleportDelay();
    /// Flying on and off.
    void StartFlying();
    void StopFlying();
    /// Whether Reduze could land below `position`: true over "Walkable" mesh, false over anything
    /// else, none when the ray below finds nothing.
    std::optional<bool> OnCheckLandingSpot(engine::Vector3 position) const;
    /// Takes the limb animators and parts of the creature builder on the same object.
    void OnSetAnimators();
    /// Scene hooks: the waiting ability object; run mode.
    void OnAbility(engine::Component* ability);
    void OnToggleRun(bool run);
    /// The mouse pointer, or a touch in its first frame, is over an interface element.
    static bool IsPointerOverUI();
    /// The mask this frame's ray from the pointer onto the ground is cast with, as far as the
    /// states tell before this controller's update (the interface under the pointer aside, which
    /// is asked only when it counts); 0 when no such ray is cast. Rovuza's look at the mouse,
    /// earlier in the frame, has the same ray answered for it in the same walk.
    int PointerGroundLayers(const CharactersManager& hub) const;

    /// The menu buttons, first thing of every frame: pause, cancel, accept, pad navigation.
    void UpdateButtons();
    /// Leaves the machine Reduze is in.
    void CancelButton();
    /// Presses the selected on-screen button.
    void AcceptButton();

protected:
    void Start() override;
    void Update() override;

private:
    void AnimationSpeed(CharactersManager& hub);
    void GroundMovementControllerKeyboard(CharactersManager& hub);
    void GetGroundRestrictions(CharactersManager& hub);
    void GroundMovement(CharactersManager& hub);
    void DPadNavigation();
    void OpenPauseMenu();
    void SendTriggerAbility();
    void SetLimbs(int animationID, std::optional<E_ReduzeAbility> ability = std::nullopt);
    engine::Routine LandingCheck();

    engine::Coroutine landingCheck_;
    bool warnedNoHub_ = false;
};

} // namespace brisal
