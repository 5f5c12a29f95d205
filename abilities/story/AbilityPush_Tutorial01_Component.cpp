/*
 * Fells a tree once when the push ability is used and remembers it across loads. OnActivateAbility
 * starts the camera shot, the fall and the narration, and a delayed TreeIsDown plays the landing,
 * saves and retires the marker. On a later load Start finds the saved flag and goes straight to
 * PuzzleSolved.
 */
#include "abilities/story/AbilityPush_Tutorial01_Component.h"

#include "abilities/responders/ResponderSteps.h"
#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityPush_Tutorial01_Component)

namespace {
constexpr float kShotSeconds = 6.0f;
// Shorter than the shot, so the landing comes while the fixed camera still has 2.4 s to run.
constexpr float kLandingSeconds = 3.6f;
} // namespace

void AbilityPush_Tutorial01_Component::Reflect(engine::TypeBuilder<AbilityPush_Tutorial01_Component>& t) {
    ENGINE_FIELD(TreeStanding);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(TreeLanding);
    ENGINE_FIELD(StaticCamera);
    ENGINE_FIELD(AudioObject);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    // Registered because Invoke calls it by name.
    ENGINE_HANDLER(TreeIsDown);
    ENGINE_HANDLER(PuzzleSolved);
}

void AbilityPush_Tutorial01_Component::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    // The key must be the same one that TreeIsDown saves under, or a felled tree would stand again
    // after loading.
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete)
        PuzzleSolved();
}

void AbilityPush_Tutorial01_Component::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, transform()->position(), transform()->rotation(), _marker);
}

void AbilityPush_Tutorial01_Component::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void AbilityPush_Tutorial01_Component::OnActivateAbility(engine::Component*) {
    // The marker re-arms after its time-out; a later push must not fell the tree again.
    if (isComplete || isFalling)
        return;
    // Covers the 3.6 s until isComplete is set; a second push in that time would otherwise restart
    // the sequence.
    isFalling = true;
    LogInfo("the tree falls");
    StorySteps::FixedShot(*this, StorySteps::Camera(*this), StaticCamera.Get(), "StaticCamera",
                          E_CameraTransitions::Fade, kShotSeconds);
    // A missing tree does not stop the sequence: the obstacle is still removed and the puzzle
    // still gets saved as done.
    if (TreeStanding)
        TreeStanding->SetTrigger("Falling");
    else
        LogError("field 'TreeStanding' is not set; no tree falls");
    if (NavMeshObstacle)
        NavMeshObstacle->SetActive(false);
    StorySteps::Narrate(*this, AudioObject.get(), "AudioObject");
    Invoke("TreeIsDown", kLandingSeconds);
}

void AbilityPush_Tutorial01_Component::TreeIsDown() {
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->OnPlaySFX(TreeLanding, 1.0f);
    // Completion is recorded only at the landing, so a game left during the fall loads with the
    // tree standing.
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    LogInfo("the tree is down");
    RetireMarker();
}

// Restores the solved state with the same trigger and obstacle change as a real push, but without
// shot, narration, landing sound or saving.
void AbilityPush_Tutorial01_Component::PuzzleSolved() {
    if (TreeStanding)
        TreeStanding->SetTrigger("Falling");
    if (NavMeshObstacle)
        NavMeshObstacle->SetActive(false);
    RetireMarker();
}

// Only the collider is switched off; the object and this component stay active.
void AbilityPush_Tutorial01_Component::RetireMarker() {
    if (auto* collider = GetComponent<engine::Collider>())
        collider->SetEnabled(false);
}

} // namespace brisal
