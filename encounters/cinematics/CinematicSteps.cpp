/*
 * Carries out the single steps from which the story volumes build a cinematic: flag, narration,
 * camera shot, Reduze's walk and viewpoint glide. CinematicSteps keeps no state and looks up the
 * main camera's controller or the characters hub when a step needs it, while VolumeFlag and
 * CinematicGlide hold the little that must last between calls. The order comes from the caller: a
 * glide needs Begin before its first Step, and a shot is ended with the same choice of fixed or
 * dynamic that started it.
 */
#include "encounters/cinematics/CinematicSteps.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

bool VolumeFlag::Load(const engine::Component& owner) {
    return Serializer::OnLoadBool(Key(owner));
}

// Only true is ever written, so a volume that is not done is recognised by the missing entry.
void VolumeFlag::Save(const engine::Component& owner) {
    Serializer::OnSave(Key(owner), true);
}

const std::string& VolumeFlag::Key(const engine::Component& owner) {
    // An empty key counts as not yet taken, so the identifier is asked for until a non-empty one
    // comes back.
    if (key_.empty())
        key_ = UniqueID::GetUniqueString(&owner);
    return key_;
}

void CinematicGlide::Begin(const engine::GameObject& viewpoint) {
    time = 0.0f;
    startingPos = viewpoint.transform()->position();
    startingRot = viewpoint.transform()->rotation();
}

// Blends from the stored start pose, not from the current one, so the eased curve is not applied
// on top of itself. The target is read at each call, so a moving target is followed. With length 2
// and dt 0.5, time becomes 0.25, the default curve gives 0.15625, and a glide from x = 0 to x = 8
// stands at 1.25.
void CinematicGlide::Step(engine::GameObject& viewpoint, const engine::GameObject& target,
                          const engine::AnimationCurve& curve, float dt, float length) {
    // A length of 0 must not reach the division; time is raised to 1 instead, and a value already
    // beyond 1 is kept.
    if (length > 0.0f)
        time += dt / length;
    else
        time = std::max(time, 1.0f);
    const float k = std::clamp(curve.Evaluate(time), 0.0f, 1.0f);
    const engine::Transform* to = target.transform();
    viewpoint.transform()->SetPositionAndRotation(
        engine::VectorMath::Lerp(startingPos, to->position(), k),
        engine::QuaternionMath::Lerp(startingRot, to->rotation(), k));
}

engine::AnimationCurve CinematicSteps::DefaultCurve() {
    return engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
}

CameraController* CinematicSteps::Camera() {
    engine::Camera* main = engine::Camera::main();
    return main ? main->GetComponent<CameraController>() : nullptr;
}

// Only the direct parent is asked, not ancestors further up. The result decides who saves: without
// a train a silent volume stores its own flag at entry, with one TemplateEnd calls OnSaveAll.
CinematicTrain* CinematicSteps::ChainOf(const engine::Component& volume) {
    engine::Transform* parent = volume.transform()->parent();
    return parent ? parent->GetComponent<CinematicTrain>() : nullptr;
}

// The returned length sets the caller's wait: TemplateEnter adds one second, so a 4 s clip gives 5
// s. An asset without a clip is still passed on for playing and yields 0.
float CinematicSteps::Narrate(const engine::Component& volume, const AudioFileObjectClass* asset) {
    if (!asset)
        return 0.0f;
    AudioFileObjectClass::PlayNarration(asset, volume.GetType().Name());
    return ClipLength(asset);
}

float CinematicSteps::ClipLength(const AudioFileObjectClass* asset) {
    return asset && asset->AudioClip ? static_cast<float>(asset->AudioClip->length()) : 0.0f;
}

void CinematicSteps::SwitchOff(engine::Collider* collider) {
    if (collider)
        collider->SetEnabled(false);
}

void CinematicSteps::SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

void CinematicSteps::SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const engine::Ref<engine::GameObject>& object : objects)
        SetActive(object.Get(), active);
}

void CinematicSteps::FixedShot(CameraController* camera, engine::GameObject* viewpoint,
                               E_CameraTransitions transition) {
    if (camera && viewpoint)
        camera->OnToggleFixedCinematic(viewpoint, transition, 0.0f);
}

// A null viewpoint is what tells the camera to end the shot.
void CinematicSteps::EndFixedShot(CameraController* camera, E_CameraTransitions transition) {
    if (camera)
        camera->OnToggleFixedCinematic(nullptr, transition, 0.0f);
}

void CinematicSteps::Shot(CameraController* camera, engine::GameObject* viewpoint,
                          E_CameraTransitions transition,
                          std::vector<engine::Ref<engine::GameObject>>& lookAt) {
    if (!camera)
        return;
    // A viewpoint takes precedence, and the return comes before lookAt is touched.
    if (viewpoint) {
        camera->OnToggleFixedCinematic(viewpoint, transition, 0.0f);
        return;
    }
    // At most two defaults are added, fewer when the camera has fewer: three targets and one
    // default make four.
    for (size_t i = 0; i < 2 && i < camera->CinematicStaticLookat.size(); ++i)
        lookAt.push_back(camera->CinematicStaticLookat[i]);
    const CharactersManager* hub = CharactersManager::Instance.Get();
    const bool dynamicRuns = hub && hub->CurrentCameraState == E_CameraStates::CinematicDynamic;
    // The camera is asked for permission only while a dynamic shot runs; without a hub none is
    // known to run, and the shot starts.
    if (dynamicRuns && !camera->OnAllowCinematicSwitch())
        return;
    // References that no longer point to an object are dropped, so the camera receives no null
    // target, though the list may be empty.
    std::vector<engine::GameObject*> targets;
    targets.reserve(lookAt.size());
    for (const engine::Ref<engine::GameObject>& target : lookAt)
        if (target)
            targets.push_back(target.Get());
    camera->OnToggleCinematicDynamic(true, targets);
}

void CinematicSteps::EndShot(CameraController* camera, bool fixed, bool glided) {
    if (!camera)
        return;
    if (fixed)
        camera->OnToggleFixedCinematic(nullptr,
                                       glided ? E_CameraTransitions::Fade : E_CameraTransitions::Lerp, 0.0f);
    else
        camera->OnToggleCinematicDynamic(false, {});
}

void CinematicSteps::LandReduze() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    // The call is a toggle, so it must be made only while he flies; otherwise it would switch
    // flying on.
    if (hub && hub->OnIsFlying())
        hub->OnToggleFly();
}

void CinematicSteps::SendReduze(const engine::GameObject& mark, const engine::GameObject& heading, bool run) {
    CharactersManager* hub = CharactersManager::Instance.Get();
    // A movement controller can only come from a hub, so the null check below covers both
    // pointers.
    PlayerMovementController* movement = hub ? hub->ReduzeMovement() : nullptr;
    if (!movement)
        return;
    movement->SetGroundDestination(mark.transform()->position(), heading.transform()->rotation(), false);
    if (run)
        hub->OnForceRunning();
    else
        hub->OnForceWalking();
}

void CinematicSteps::StopReduze() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (PlayerMovementController* movement = hub ? hub->ReduzeMovement() : nullptr)
        movement->StopMovement();
}

void CinematicSteps::SavePlayerLocation() {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnSavePlayerLocation();
}

} // namespace brisal
