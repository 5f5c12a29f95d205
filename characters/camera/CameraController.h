#pragma once
// The gameplay camera on the main camera: follows Reduze, Rovuza or a machine's viewpoint on an
// orbit that keeps the view to the target free, glides to the fixed viewpoints that level scripts
// ask for, holds still in menus and after 30 s without input, and hands dynamic shots to the shot
// placement on the same object. It also turns the orbit from pointer, wheel and stick, shakes,
// sets the exposure from how much of the sky the scenery hides, and culls layers by distance.

#include "core/common/E_CameraStates.h"
#include "core/fronts/CameraLight.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Collider;
class GameObject;
class Transform;
struct ChromaticAberrationSettings;
struct ColorGradingSettings;
struct VignetteSettings;
class PostProcessProfile;
class PostProcessVolume;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RandomPositionBehaviour;

class CameraController : public engine::Behaviour, public CameraLight {
    ENGINE_COMPONENT(CameraController, engine::Behaviour)
public:
    /// The four corners, in world space, of the near clip plane of a camera placed at a point.
    struct ClipPlanePoints {
        engine::Vector3 upperLeft{0, 0, 0};
        engine::Vector3 upperRight{0, 0, 0};
        engine::Vector3 lowerLeft{0, 0, 0};
        engine::Vector3 lowerRight{0, 0, 0};
    };

    // --- follow targets and the look point ---
    /// Follow targets on Reduze and on Rovuza; set in the scene.
    engine::Ref<engine::Transform> ReduzeLookAt;
    engine::Ref<engine::Transform> RovuzaLookAt;
    /// Viewpoints of the machine in use; the machine protocol sets and clears them.
    engine::Ref<engine::Transform> KnittingMachineLookAt;
    engine::Ref<engine::Transform> BluePrintMachineLookAt;
    engine::Ref<engine::Transform> MagnetMachineLookAt;
    /// The viewpoint of the current fixed shot.
    engine::Ref<engine::Transform> FixedCinematicLookAt;
    /// The current follow target.
    engine::Ref<engine::Transform> CurrentLookAtObject;
    /// The orbit's centre "CameraLookat", trailing the follow target.
    engine::Ref<engine::GameObject> actualLookatObject;
    /// The point the camera looks at.
    engine::Vector3 lookAtLerp{0, 0, 0};
    /// Trailing rate of the look-at pivot.
    float updatePositionLerpSpeed = 5.0f;
    /// Approach rate in the machine views.
    float bluePrintSpeed = 0.0f;
    /// Last frame's and this frame's camera state.
    E_CameraStates _prevCamState = E_CameraStates::Idle;
    E_CameraStates _currentCamState = E_CameraStates::Idle;

    // --- orbit ---
    /// Layers that never occlude the view; set in the scene.
    int CameraCullingIgnoreMasks = 0;
    /// Pitch limits in degrees.
    float yMinLimit = -40.0f;
    float yMaxLimit = 50.0f;
    /// How far one occlusion test pulls the camera in, and how many tests step before it snaps.
    float occlusionDistanceStep = 0.5f;
    int maxOcclusionChecks = 10;

    // --- exposure ---
    bool FoundSunLight = false;
    engine::Ref<engine::GameObject> SunLight;

    // --- input ---
    /// Orbit sensitivities, from the options.
    float MouseOverrideXSensitivity = 5.0f;
    float MouseOverrideYSensitivity = 5.0f;
    float MouseWheelSensitivity = 5.0f;
    /// Follow rates, horizontal and vertical.
    float camRotateSpeedXZ = 10.0f;
    float camRotateSpeedY = 4.0f;
    /// Smoothing times of the orbit position.
    float xSmooth = 0.015f;
    float ySmooth = 0.05f;
    float camDistanceCurrent = 5.0f;
    float camDistanceMin = 1.0f;
    float camDistanceMinScroll = 2.5f;
    float camDistanceMax = 6.0f;
    float camDistanceSmooth = 0.05f;
    /// Orbit yaw and pitch in degrees.
    float mouseX = 0.0f;
    float mouseY = 10.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float velocityZ = 0.0f;
    float velocityDistance = 0.0f;
    float desiredDistance = 4.0f;
    /// Smoothed and aimed orbit position.
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 desiredPosition{0, 0, 0};
    /// Orbit distance to come back to when nothing occludes.
    float preOccludedDistance = 5.0f;

    // --- idle hold ---
    E_CameraStates beforeIdleState = E_CameraStates::Reduze;
    float IdleTimerEnd = 30.0f;
    /// Seconds without input.
    float idleTimer = 0.0f;
    /// Height offset of the look point inside the knitting machine.
    float _middleMouseOffset = 0.0f;

    // --- shots ---
    /// Default targets that the cinematic volumes add to every dynamic shot; set in the scene.
    std::vector<engine::Ref<engine::GameObject>> CinematicStaticLookat;
    /// The shot placement on the same object.
    engine::Ref<RandomPositionBehaviour> cinematicCamera;
    /// Age of the dynamic shot (every switch sets it to 0; nothing advances it).
    float newShotTimer = 0.0f;
    /// Bounds of a fixed shot's drift.
    float randomOffsetMarginX = 15.0f;
    float randomOffsetMarginY = 6.0f;
    float randomOffsetMarginZ = 2.0f;
    engine::Vector3 randomOffset{0, 0, 0};

    // --- post-processing ---
    engine::Ref<engine::PostProcessVolume> PostProcessingVolume;
    engine::ColorGradingSettings* colorGradingLayer = nullptr;
    engine::VignetteSettings* vignetteLayer = nullptr;
    engine::ChromaticAberrationSettings* chromaticAberrationLayer = nullptr;

    /// Set 0.1 s after the first frame; nothing runs before.
    bool Initiated = false;
    /// The transition stored at a fixed shot's start; it also decides how the shot ends.
    E_CameraTransitions cameraTransition = E_CameraTransitions::None;
    engine::Vector3 fixedStaticPosition{0, 0, 0};
    engine::Quaternion fixedStaticRotation{1, 0, 0, 0};
    engine::AnimationCurve fixedStaticCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float fixedT = 0.0f;
    float fixedDuration = 3.0f;
    engine::Vector3 newPos{0, 0, 0};
    float offsetSpeed = 100.0f;
    /// The look point's slow wobble and its target.
    engine::Vector3 _wiggle{0, 0, 0};
    engine::Vector3 _wiggleOffset{0, 0, 0};
    float wiggleMargin = 0.1f;
    float timer = 99.0f;
    float endTimer = 3.0f;

    // --- exposure ---
    float lightingTimer = 0.25f;
    float currentLightingTimer = 1.0f;
    float lightingLerpSpeed = 0.5f;
    /// Blocked rays and rays cast of the last completed sweep.
    int lightingObstructorCount = 0;
    int maxAmount = 0;
    float cubeAmount = 1.0f;
    /// How dark the camera's view is (below -0.5 the music turns mystic); the exposure sets it.
    float gradingValue = 0.0f;
    float _multiPlier = 1.0f;
    float _multiPlierExtra = 1.0f;
    float vignetteIntensity = 0.2f;
    float vignetteSmoothness = 0.2f;

    /// Targets of the dynamic shot.
    std::vector<engine::Ref<engine::GameObject>> CinematicDynamicLookAt;
    /// The current press has become a camera drag (no ground click then).
    bool LookingAround = false;
    /// Orbit angles at the press.
    float mX = 0.0f;
    float mY = 0.0f;
    float controllerDeadZone = 0.25f;

    // --- occlusion ---
    bool isOccluded = false;
    /// The last test's hit distance, or -1; the nearest hit only where it set the distance.
    float nearestDistance = -1.0f;
    engine::RaycastHit hitInfo;
    ClipPlanePoints cpp;
    float nearestDistanceCheckCameraPoints = -1.0f;

    // --- shake ---
    float shakeAmount = 1.5f;
    bool isShake = false;
    float shakeDuration = 1.0f;

    // --- return from a fixed shot ---
    float t = 0.0f;
    float duration = 6.0f;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 StartingPosition{0, 0, 0};

    // --- level of detail ---
    /// Layers with their own cull distances; set in the scene.
    int Critters = 0;
    int LayerEnvironmentImportant = 0;
    int LayerEnvironmentNotImportant = 0;
    std::array<float, 32> lodDistances{};

    static void Reflect(engine::TypeBuilder<CameraController>& t);

    // --- requests ---
    /// With a viewpoint: starts a fixed shot; with none: ends the current one with the transition
    /// stored at its start. A delay above 0 ends the shot by itself that many seconds later.
    void OnToggleFixedCinematic(engine::GameObject* _fixedCinematicPosition,
                                E_CameraTransitions _camTransition, float _delay);
    /// Replaces the stored transition that the end of the current shot will use.
    void OnOverrideFixedCinematicCancel(E_CameraTransitions _camTransition);
    /// The delayed end of a fixed shot.
    void OnCancelDelayInvoke();
    /// True starts a dynamic shot of the objects; false ends it.
    void OnToggleCinematicDynamic(bool _toggle, const std::vector<engine::GameObject*>& _objects);
    /// Asks the shot placement for a new placement around the dynamic shot's targets.
    void OnForceSwitchCinematicCamera();
    /// Whether a running dynamic shot may be replaced.
    bool OnAllowCinematicSwitch() const { return newShotTimer > 2.0f; }
    /// Input happened: the idle clock restarts and an idle hold ends.
    void OnResetTimer();
    /// Leaves the idle shot (back from the pause menu).
    void OnStopIdleCinematic();
    /// A region was entered: the look-at pivot jumps to the follow target.
    void OnStartLevel();
    /// Puts the orbit back to its defaults (level loading).
    void OnResetDefaults();

    /// Takes the two orbit sensitivities of the options.
    void OnUpdateSensitivity(int sensitivityX, int sensitivityY);
    /// Shakes, each for `time` seconds of strength; a time of 0 or less ends the shake at once.
    void OnShakeSuperSmall(float time);
    void OnShakeSmall(float time);
    void OnShake(float time);
    void OnShakeBig(float time);
    void OnScare(float time);
    float OnGetCameraLight() const override { return gradingValue; }

    // --- orbit and occlusion ---
    /// The answer of the probe at the player's distance within one occlusion loop.
    enum class Probe : std::uint8_t { Unasked, Free, Blocked };
    /// What an occlusion loop reads of the main camera and the orbit: stepping the camera in
    /// changes neither, so the near plane's corner offsets and the orbit's turn are made once.
    struct LoopView {
        bool hasCamera = false;
        float nearClipPlane = 0.0f;
        /// Right times the near plane's half width, up times its half height, and forward times
        /// the near distance: the corners' offsets (zero without a camera).
        engine::Vector3 across{0, 0, 0};
        engine::Vector3 upward{0, 0, 0};
        engine::Vector3 ahead{0, 0, 0};
        engine::Quaternion orbit{1, 0, 0, 0};
        engine::Vector3 pivot{0, 0, 0};
    };
    LoopView ViewNow() const;
    void CalculateDesiredPosition(Probe& probe, const LoopView& view);
    engine::Vector3 CalculatePosition(float rotationX, float rotationY, float distance) const;
    bool CheckIfOccluded(int count, const LoopView& view);
    void ResetDesiredDistance(Probe& probe, const LoopView& view);
    /// Distance from `from` to the nearest blocking hit towards the near plane at `to`, or -1.
    /// A hit no farther than `enough` ends the search: the answer is then that hit's distance.
    float CheckCameraPoints(const engine::Vector3& from, const engine::Vector3& to, float enough = -1.0f);
    float CheckCameraPoints(const engine::Vector3& from, const engine::Vector3& to, float enough,
                            const LoopView& view);

    // --- periodic checks ---
    void SlowUpdateCameraLOD();
    void SlowUpdateSpringBones();
    void LateStart();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    E_CameraStates CameraState() const;
    void SetCameraState(E_CameraStates state);
    engine::Transform* Pivot() const;
    engine::Vector3 PivotPosition() const;
    engine::Vector3 LookPoint() const;
    engine::Vector3 InFrontOfCamera() const;
    void ResetOrbit();
    void RunOcclusionLoop();
    void StartTransitionRoutine(float time);
    void SetRovuzaState(bool locked);
    void PointerInput(float dt);
    void StickInput(float dt);
    void IdleTimerStep(float dt);
    void ShakeStep(float dt);
    void PositionStep(float dt);
    void OrbitFollow(float dt);
    void MachineView(float dt);
    void ReturnFromShot(float dt);
    void ExposureStep(float dt);
    void LookStep(float dt);
    void ShakeRotation();
    bool EndShakeWhenSpent();
    void StartShake(float time, float amount, float fringe);
    float RegionalExposure() const;
    engine::Routine ExposureRoutine();

    /// Keeps the profile that the three effect settings point into.
    std::shared_ptr<engine::PostProcessProfile> profile_;
};

} // namespace brisal
