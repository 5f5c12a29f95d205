#pragma once
// The shot director of scripted cinematics: a separate shot camera that waits for the first shot,
// then cuts from one randomly placed shot of the props to the next whenever a prop leaves the view,
// the camera touches something, or a glide nearly arrives. The cinematic driver sets the props
// and flags, starts and ends the cinematic. A singleton.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FadeOutImageBehaviour;
class LookAtBehaviour;
class RandomPositionBehaviour;

class CameraManager : public engine::Behaviour {
    ENGINE_COMPONENT(CameraManager, engine::Behaviour)
public:
    /// The first director created.
    static engine::SingletonRef<CameraManager> Instance;

    /// A cinematic has started and waits for its first shot.
    bool WaitingToStart = false;
    engine::Ref<RandomPositionBehaviour> thisPositionBehaviour;
    engine::Ref<LookAtBehaviour> thisLookatBehaviour;
    /// The shot camera's trigger sphere (radius 0.5) and its kinematic body.
    engine::Ref<engine::SphereCollider> thisSphereCollider;
    engine::Ref<engine::Rigidbody> thisRigidBody;
    /// The cross-fade overlay; set in the scene.
    engine::Ref<FadeOutImageBehaviour> Crossfader;
    /// The shot camera object, active only during a cinematic; set in the scene.
    engine::Ref<engine::GameObject> CinematicCamera;
    /// Fade in at the start and cross-fade at every cut.
    bool CrossFade = false;
    /// Shots follow the first prop instead of gliding to a fixed point.
    bool ActionCam = false;
    /// The camera glides without turning to the props; a failed placement retries once without it.
    bool LerpCam = false;
    bool FrontalCam = false;
    bool CloseUpCam = false;
    std::vector<engine::Ref<engine::GameObject>> CinematicProps;
    /// The props of the current shot, and the copy the per-frame checks read.
    std::vector<engine::Ref<engine::GameObject>> cinematicPropsActual;
    std::vector<engine::Ref<engine::GameObject>> shadowCopyPropsActual;
    /// The camera's position before the current cut.
    engine::Vector3 startingPosition{0, 0, 0};
    float randomOffsetMarginX = 10.0f;
    float randomOffsetMarginY = 2.0f;
    float randomOffsetMarginZ = 1.0f;
    /// Glide shot: the world point glided to; follow shot: the offset from the first prop.
    engine::Vector3 randomOffset{0, 0, 0};
    float cameraLerpSpeed = 0.02f;
    bool cameraAllowOffsetLerp = false;
    bool cameraAllowFollowLerp = false;
    engine::Vector3 randomRotationOffset{0, 0, 0};
    float missingPropsMaxTime = 5.0f;
    float missingPropsMinTime = 2.0f;
    float missingPropsTime = 0.0f;
    /// A cut happened less than CameraSwitchTimeout ago; cuts are refused meanwhile.
    bool cameraSwitchTimeOut = false;
    float CameraSwitchTimeout = 2.0f;
    float currentCameraSwitchTime = 0.0f;
    float MaxWaitTime = 5.0f;
    float MinWaitTime = 1.0f;
    float currentWaitTime = 0.0f;

    static void Reflect(engine::TypeBuilder<CameraManager>& t);

    void OnClearCinematicProps();
    void OnAddCinematicProps(const std::vector<engine::GameObject*>& _newObject);
    void OnAddCinematicProp(engine::GameObject* _newObject);
    void OnEnableCrossFade(bool value) { CrossFade = value; }
    void OnEnableActionCam(bool value) { ActionCam = value; }
    void OnEnableLerpCam(bool value) { LerpCam = value; }
    void OnEnableFrontalShot(bool value) { FrontalCam = value; }
    void OnEnableCloseUpShot(bool value) { CloseUpCam = value; }
    /// Shot camera on, Reduze in the cinematic state, and the wait for the first shot begins.
    void OnStartCinematic();
    /// Shot camera off, Reduze idle; the running shot stops.
    void OnEndCinematic();
    /// Clears the cut time-out.
    void OverrideTimeOut();
    /// The shot camera's sphere touched something: a cut, whatever the time-out.
    void OnCameraCollided(engine::Collider* other);
    /// The first cut of a cinematic.
    void CinematicCameraSwitch();
    /// Cuts to a new shot of the objects unless a cut happened less than 2 s ago.
    void CinematicCameraSwitchSafe(const std::vector<engine::Ref<engine::GameObject>>& objects);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void RandomCameraAction();
    void MissingPropsStep(float dt);
    void AlmostDoneStep();
    /// Drops destroyed props from the shot; false when none remain (the shot then ends).
    bool KeepLiveProps();
    static bool PerfectTime();

    std::vector<engine::GameObject*> scratch_; // the shot props as plain pointers, reused
    int cuts_ = 0;                             // cut attempts so far, to tell a cut within a frame
};

} // namespace brisal
