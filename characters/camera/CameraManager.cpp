/*
 * Runs a cinematic as a chain of shots, driven by two clocks in Update and by checks of the
 * running shot in LateUpdate. OnStartCinematic only opens a wait; Update then makes the first cut
 * from CinematicProps. CinematicCameraSwitchSafe has a placement found, and RandomCameraAction
 * picks the glide or follow motion that LateUpdate carries out. Later cuts start from
 * cinematicPropsActual, the props of the running shot, and go through the same method.
 * cameraSwitchTimeOut keeps cuts apart, and cuts_ tells LateUpdate that the shot changed during
 * its own checks.
 */
#include "characters/camera/CameraManager.h"

#include "characters/camera/CinematicCameraTrigger.h"
#include "characters/camera/LookAtBehaviour.h"
#include "characters/camera/RandomPositionBehaviour.h"
#include "characters/hub/CharactersManager.h"
#include "core/sequences/FadeOutImageBehaviour.h"
#include "core/sound/MusicManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"

#include <algorithm>

namespace brisal {

using engine::Vector3;
using engine::VectorMath;

ENGINE_REGISTER_COMPONENT(CameraManager)

engine::SingletonRef<CameraManager> CameraManager::Instance;

namespace {
// A shot's offset must be at least this long; margins too small for it get a scaled vector.
constexpr float kMinimumOffsetLength = 10.0f;
constexpr int kMaxOffsetDraws = 64;

// Without a CharactersManager the state change is dropped and the cinematic runs on.
void SetCharacterState(E_CharacterStates state) {
    if (CharactersManager::Instance)
        CharactersManager::Instance->CurrentCharacterState = state;
}
} // namespace

void CameraManager::Reflect(engine::TypeBuilder<CameraManager>& t) {
    ENGINE_FIELD(Crossfader);
    ENGINE_FIELD(CinematicCamera).Required();
    ENGINE_FIELD(CrossFade);
    ENGINE_FIELD(ActionCam);
    ENGINE_FIELD(LerpCam);
    ENGINE_FIELD(FrontalCam);
    ENGINE_FIELD(CloseUpCam);
    ENGINE_FIELD(CinematicProps);
    ENGINE_HANDLER(OnClearCinematicProps);
    ENGINE_HANDLER(OnAddCinematicProp);
    ENGINE_HANDLER(OnEnableCrossFade);
    ENGINE_HANDLER(OnEnableActionCam);
    ENGINE_HANDLER(OnEnableLerpCam);
    ENGINE_HANDLER(OnEnableFrontalShot);
    ENGINE_HANDLER(OnEnableCloseUpShot);
    ENGINE_HANDLER(OnStartCinematic);
    ENGINE_HANDLER(OnEndCinematic);
    ENGINE_HANDLER(OverrideTimeOut);
}

void CameraManager::Awake() {
    Instance.Claim(this);
}

void CameraManager::OnDestroy() {
    Instance.Release(this);
}

void CameraManager::Start() {
    // A helper already on the object is kept with its settings; one is added only where it is
    // lacking.
    if (!(thisPositionBehaviour = GetComponent<RandomPositionBehaviour>()))
        thisPositionBehaviour = gameObject()->AddComponent<RandomPositionBehaviour>();
    if (!(thisLookatBehaviour = GetComponent<LookAtBehaviour>()))
        thisLookatBehaviour = gameObject()->AddComponent<LookAtBehaviour>();
    if (!CinematicCamera) {
        // Leaving here keeps the sphere and the body empty, so no touch can force a cut; the two
        // helpers above exist all the same.
        LogError("no CinematicCamera; the cinematics keep the gameplay camera");
        return;
    }
    thisSphereCollider = CinematicCamera->AddComponent<engine::SphereCollider>();
    thisSphereCollider->SetIsTrigger(true);
    thisSphereCollider->SetRadius(0.5f);
    // The engine reports trigger touches of a collider whose own object has a body, so the
    // kinematic body goes with the sphere, and the shot camera passes its touches on.
    thisRigidBody = CinematicCamera->AddComponent<engine::Rigidbody>();
    thisRigidBody->useGravity = false;
    thisRigidBody->isKinematic = true;
    if (!CinematicCamera->GetComponent<CinematicCameraTrigger>())
        CinematicCamera->AddComponent<CinematicCameraTrigger>();
}

void CameraManager::OnClearCinematicProps() {
    CinematicProps.clear();
}

// The first cut reads this list, while the cuts that follow a running shot read
// cinematicPropsActual. A prop added after the first cut therefore does not join the running chain
// of shots.
void CameraManager::OnAddCinematicProps(const std::vector<engine::GameObject*>& _newObject) {
    CinematicProps.insert(CinematicProps.end(), _newObject.begin(), _newObject.end());
}

void CameraManager::OnAddCinematicProp(engine::GameObject* _newObject) {
    CinematicProps.emplace_back(_newObject);
}

void CameraManager::OnStartCinematic() {
    if (CinematicCamera)
        CinematicCamera->SetActive(true);
    SetCharacterState(E_CharacterStates::InCinematic);
    // No shot is placed yet: the props and flags can still change until Update ends the wait.
    WaitingToStart = true;
    if (CrossFade && Crossfader)
        Crossfader->OnFadeIn();
}

void CameraManager::OnEndCinematic() {
    if (CinematicCamera)
        CinematicCamera->SetActive(false);
    SetCharacterState(E_CharacterStates::Idle);
    // The shot camera is off: no more cuts of a cinematic that is over.
    WaitingToStart = false;
    cameraAllowOffsetLerp = cameraAllowFollowLerp = false;
}

void CameraManager::OverrideTimeOut() {
    cameraSwitchTimeOut = false;
    currentCameraSwitchTime = 0.0f;
}

// Without a music manager every moment counts as a good one, so the minimum times alone decide
// when a cut comes.
bool CameraManager::PerfectTime() {
    return !MusicManager::Instance || MusicManager::Instance->perfectTimeToSwitch;
}

void CameraManager::Update() {
    engine::Platform::SetSleepTimeout(0);
    engine::Platform::SetSleepTimeout(engine::Platform::kSleepNever);
    const float dt = engine::Time::deltaTime();
    if (WaitingToStart) {
        currentWaitTime += dt;
        // With the default times, a good musical moment at 1.3 s cuts right then, one at 0.6 s is
        // too early, and without any the cut comes at 5 s.
        if (currentWaitTime >= MaxWaitTime || (PerfectTime() && currentWaitTime >= MinWaitTime)) {
            currentWaitTime = 0.0f;
            WaitingToStart = false;
            CinematicCameraSwitch();
        }
    }
    // Wherever this class clears the flag it also zeroes the clock, so the next cut starts its
    // full time-out from 0.
    if (cameraSwitchTimeOut) {
        currentCameraSwitchTime += dt;
        if (currentCameraSwitchTime >= CameraSwitchTimeout) {
            currentCameraSwitchTime = 0.0f;
            cameraSwitchTimeOut = false;
        }
    }
}

void CameraManager::CinematicCameraSwitch() {
    if (CrossFade && Crossfader)
        Crossfader->OnCrossFade();
    // Saved before the placement search can move the object; a search that fails for every prop
    // puts it back here.
    startingPosition = transform()->position();
    CinematicCameraSwitchSafe(CinematicProps);
}

void CameraManager::CinematicCameraSwitchSafe(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    // The live props are copied first because callers pass cinematicPropsActual itself, which the
    // loop overwrites.
    std::vector<engine::Ref<engine::GameObject>> props;
    props.reserve(objects.size());
    for (const auto& object : objects)
        if (object)
            props.push_back(object);
    // Each pass is one placement attempt, and an active time-out refuses the call before anything
    // changes. Three props with LerpCam set are tried as 3 with it, then 3, 2 and 1 without it,
    // before the search gives up.
    while (!cameraSwitchTimeOut) {
        // Failed attempts and empty lists count too, since they also end the running motion; a
        // refused call does not count.
        ++cuts_;
        cameraSwitchTimeOut = true;
        missingPropsTime = 0.0f;
        // The old motion stops before the search, so when no spot is found LateUpdate has nothing
        // left to move.
        cameraAllowOffsetLerp = cameraAllowFollowLerp = false;
        cinematicPropsActual = props;
        if (props.empty())
            return; // nothing to film: the camera stays
        scratch_.assign(props.begin(), props.end());
        if (thisPositionBehaviour && thisPositionBehaviour->OnChangeCameraPosition(scratch_, 1.0f)) {
            RandomCameraAction();
            return;
        }
        engine::Log::Info("Camera found no spot to position itself! Woops!");
        // The first failure with LerpCam costs no prop, only the flag. After that the last prop is
        // dropped each time, so the first one, which a follow shot needs, stays longest.
        if (!LerpCam) {
            props.pop_back();
            if (props.empty()) {
                transform()->SetPosition(startingPosition);
                return;
            }
        }
        // The time-out set at the top of this pass has to be lifted again, or the loop would end
        // without its retry.
        currentCameraSwitchTime = 0.0f;
        cameraSwitchTimeOut = false;
        LerpCam = false;
    }
}

void CameraManager::RandomCameraAction() {
    engine::Random& random = engine::Random::Global();
    const Vector3 cameraPosition = transform()->position();
    // Draw until the offset is long enough, a bounded number of times; small margins never allow
    // it, so the last draw is then stretched to the length.
    Vector3 offset(0.0f);
    for (int draw = 0; draw < kMaxOffsetDraws; ++draw) {
        offset = Vector3(random.Range(-randomOffsetMarginX, randomOffsetMarginX),
                         random.Range(-randomOffsetMarginY, randomOffsetMarginY),
                         random.Range(-randomOffsetMarginZ, randomOffsetMarginZ));
        if (VectorMath::Magnitude(offset) >= kMinimumOffsetLength)
            break;
    }
    const float length = VectorMath::Magnitude(offset);
    // With margins of 10, 2 and 1 the longest draw is about 10.25, so few draws pass. A last draw
    // of length 5 is doubled; one of length 0 has no direction to stretch and becomes 10 along x.
    if (length < kMinimumOffsetLength)
        offset = length > 0.0f ? offset * (kMinimumOffsetLength / length) : Vector3(kMinimumOffsetLength, 0.0f, 0.0f);
    randomOffset = cameraPosition + offset;
    // Drawn once per shot, so the look point sits up to 1 unit off on each axis without jittering
    // from frame to frame.
    randomRotationOffset = Vector3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    scratch_.assign(cinematicPropsActual.begin(), cinematicPropsActual.end());
    const Vector3 average = thisLookatBehaviour ? thisLookatBehaviour->GetAverageVector(scratch_) : cameraPosition;
    // This equals the distance divided by 300, capped at 0.08 from 24 units on: props 12 units
    // away give 0.04, about 4 % of the remaining way per second.
    cameraLerpSpeed = engine::Mathf::Min(VectorMath::Distance(cameraPosition, average) / 10.0f / 15.0f * 0.5f, 0.08f);
    shadowCopyPropsActual = cinematicPropsActual;

    // A glide keeps randomOffset as a world point. A follow shot replaces it below with an offset
    // from the first prop, whose y is never negative, so the camera's goal is not below the prop.
    if (!ActionCam) {
        cameraAllowOffsetLerp = true;
        return;
    }
    cameraLerpSpeed = random.Range(0.1f, 1.0f);
    randomOffset = Vector3(random.Range(-randomOffsetMarginX, randomOffsetMarginX), random.Range(0.0f, randomOffsetMarginY),
                           random.Range(-randomOffsetMarginZ, randomOffsetMarginZ));
    if (!LerpCam)
        transform()->SetPosition(shadowCopyPropsActual.front()->transform()->position() + randomOffset);
    cameraAllowFollowLerp = true;
}

bool CameraManager::KeepLiveProps() {
    auto gone = [](const engine::Ref<engine::GameObject>& prop) { return !prop; };
    std::erase_if(shadowCopyPropsActual, gone);
    std::erase_if(cinematicPropsActual, gone);
    if (!shadowCopyPropsActual.empty())
        return true;
    // With both flags off LateUpdate returns early, so the shot stands still until another cut
    // starts one.
    cameraAllowOffsetLerp = cameraAllowFollowLerp = false;
    return false;
}

void CameraManager::LateUpdate() {
    if (!cameraAllowOffsetLerp && !cameraAllowFollowLerp)
        return;
    // Dropping destroyed props first means the pointers taken below, and front(), refer to props
    // that still exist.
    if (!KeepLiveProps() || !thisLookatBehaviour)
        return;
    const float dt = engine::Time::smoothDeltaTime();
    const int cutsBefore = cuts_;
    engine::Transform* self = transform();
    if (cameraAllowOffsetLerp) {
        scratch_.assign(shadowCopyPropsActual.begin(), shadowCopyPropsActual.end());
        if (thisLookatBehaviour->OnCheckForObstacles(scratch_, 0.2f))
            missingPropsTime = 0.0f;
        else
            MissingPropsStep(dt);
        // A cut inside MissingPropsStep has already placed the camera and drawn new offsets; going
        // on would turn it towards the old props and move it once more.
        if (cuts_ != cutsBefore)
            return; // a new shot took over in this frame
        if (!LerpCam)
            thisLookatBehaviour->OnLookAtObjects(scratch_, randomRotationOffset);
        self->SetPosition(VectorMath::Lerp(self->position(), randomOffset, dt * cameraLerpSpeed));
        AlmostDoneStep();
        return;
    }
    engine::GameObject* first = shadowCopyPropsActual.front();
    if (thisLookatBehaviour->OnCheckForObstaclesActionCam(first))
        missingPropsTime = 0.0f;
    else
        MissingPropsStep(dt);
    if (cuts_ != cutsBefore)
        return;
    if (!LerpCam)
        self->LookAt(first->transform()->position() + randomRotationOffset);
    // The goal is rebuilt from the prop's present position each frame, so the camera trails a
    // moving prop.
    self->SetPosition(
        VectorMath::Lerp(self->position(), first->transform()->position() + randomOffset, dt * cameraLerpSpeed));
    AlmostDoneStep();
}

void CameraManager::MissingPropsStep(float dt) {
    missingPropsTime += dt;
    // With the default limits, a view lost for 2.5 s cuts at a good musical moment, and one lost
    // for 5 s cuts anyway. The callers zero the clock whenever the view is clear, so short gaps do
    // not add up.
    if (missingPropsTime >= missingPropsMaxTime || (missingPropsTime > missingPropsMinTime && PerfectTime())) {
        missingPropsTime = 0.0f;
        engine::Log::Info("Prop flew out of the camera view! Woops!");
        CinematicCameraSwitchSafe(cinematicPropsActual);
    }
}

void CameraManager::AlmostDoneStep() {
    if (VectorMath::Distance(transform()->position(), randomOffset) < 0.5f && PerfectTime()) {
        engine::Log::Info("Camera position lerp was almost done! Woops!");
        // During the time-out this call is refused, and the check simply repeats in the next
        // frame.
        CinematicCameraSwitchSafe(cinematicPropsActual);
    }
}

void CameraManager::OnCameraCollided(engine::Collider* other) {
    // The time-out is cleared before the cut because CinematicCameraSwitchSafe would otherwise
    // refuse it and leave the camera touching the object.
    cameraSwitchTimeOut = false;
    currentCameraSwitchTime = 0.0f;
    engine::Log::Info("Camera collided with {} Woops!", other ? other->gameObject()->name() : std::string("nothing"));
    CinematicCameraSwitchSafe(cinematicPropsActual);
}

} // namespace brisal
