/*
 * Plays the freeing of Rovuza as one long coroutine and leaves the scene in its end state.
 * TriggerEnter and TriggerExit handle the prompt and the HUD until OnActivateAbility starts
 * Encounter, which steps through shots, walks and narrations while BirdFlight runs beside it.
 * ToggleRovuza swaps the figure for the playable Rovuza during the moment, and OnFinished applies
 * the end state. Start reaches that same end state directly when the saved flag is set, so
 * whatever must hold after a load belongs in OnFinished.
 */
#include "abilities/story/AbilityResult_EncounterRovuza_Component.h"

#include "abilities/markers/RovuzaLocations.h"
#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/hud/UIManager.h"
#include "core/menus/TutorialController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"

#include "core/common/Layers.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <glm/geometric.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityResult_EncounterRovuza_Component)

namespace {
// The bird flies off along its own forward and up axes until this far from the encounter.
constexpr float kBirdForwardSpeed = 3.0f;
constexpr float kBirdUpSpeed = 2.0f;
// Forward 3 and up 2 give about 3.6 units a second, so a bird that starts at the encounter needs
// roughly 14 s to get this far.
constexpr float kBirdGoneDistance = 50.0f;
constexpr float kShakeSeconds = 1.0f;
} // namespace

void AbilityResult_EncounterRovuza_Component::Reflect(
    engine::TypeBuilder<AbilityResult_EncounterRovuza_Component>& t) {
    ENGINE_FIELD(ThisTutorialController);
    ENGINE_FIELD(StaticCamera0);
    ENGINE_FIELD(StaticCamera1);
    ENGINE_FIELD(StaticCamera2);
    ENGINE_FIELD(StaticCamera3);
    ENGINE_FIELD(StaticCamera4);
    ENGINE_FIELD(StaticCamera5);
    ENGINE_FIELD(StaticCamera6);
    ENGINE_FIELD(BlueBird);
    ENGINE_FIELD(RovuzaPlaceholder);
    ENGINE_FIELD(ReduzeLocation0);
    ENGINE_FIELD(ReduzeLocation1);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(RovuzaUnscrew);
    ENGINE_FIELD(ObjectsToEnable);
    ENGINE_FIELD(ObjectsToDisable);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(ToggleRovuza);
    ENGINE_HANDLER(OnFinished);
}

void AbilityResult_EncounterRovuza_Component::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    // Placed from its own file, the encounter cannot name the region's tutorial; it takes the scene's.
    if (!ThisTutorialController)
        ThisTutorialController = engine::FindObjectOfType<TutorialController>();
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete) {
        // The end state comes before the removal, since it reads this component's own references
        // and lists.
        OnFinished();
        engine::Destroy(gameObject());
    }
}

void AbilityResult_EncounterRovuza_Component::TriggerEnter(engine::GameObject*) {
    if (ThisTutorialController)
        ThisTutorialController->OnTutorial3(true);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceShowGameUI();
}

void AbilityResult_EncounterRovuza_Component::TriggerExit() {
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceNormalGameUI();
}

void AbilityResult_EncounterRovuza_Component::OnActivateAbility(engine::Component*) {
    // The marker re-arms after its time-out: a second ability must not free Rovuza twice.
    if (isComplete || hasStarted)
        return;
    hasStarted = true;
    LogInfo("freeing Rovuza");
    if (ThisTutorialController)
        ThisTutorialController->OnTutorial3(false);
    // The HUD goes back to normal here because Encounter is about to switch the collider off; it
    // must not depend on a TriggerExit that may not follow.
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceNormalGameUI();
    StartCoroutine(Encounter());
}

void AbilityResult_EncounterRovuza_Component::Shot(const engine::Ref<engine::GameObject>& viewpoint,
                                                   const char* field, bool fade) {
    StorySteps::FixedShot(*this, thisCameraController, viewpoint.Get(), field,
                          fade ? E_CameraTransitions::Fade : E_CameraTransitions::Lerp);
}

engine::Routine AbilityResult_EncounterRovuza_Component::Encounter() {
    StoryTimeline timeline;
    StorySteps::SendReduzeTo(*this, ReduzeLocation0.Get(), "ReduzeLocation0");
    // Takes the encounter out of reach of the proximity pulse for the rest of the moment; nothing
    // in this class switches the collider back on.
    if (thisCollider)
        thisCollider->SetEnabled(false);
    thisCameraController = StorySteps::Camera(*this);
    Shot(StaticCamera0, "StaticCamera0", false);
    co_await timeline.Wait(3.0f);

    Shot(StaticCamera1, "StaticCamera1", false);
    co_await timeline.Wait(1.0f);

    // Started as a coroutine of its own, so the flight does not hold up the shots. It begins 4 s
    // into the moment, together with the fall.
    StartCoroutine(BirdFlight());
    if (RovuzaPlaceholder) {
        RovuzaPlaceholder->SetTrigger("Fall");
        if (AudioManager* audio = AudioManager::Instance.Get())
            audio->OnPlaySFX(RovuzaUnscrew, 1.0f, RovuzaPlaceholder->transform()->position());
    } else {
        LogError("field 'RovuzaPlaceholder' is not set; no figure falls");
    }
    co_await timeline.Wait(1.75f);

    Shot(StaticCamera2, "StaticCamera2", false);
    co_await timeline.Wait(1.1f);

    StorySteps::Shake(*this, thisCameraController, kShakeSeconds);
    co_await timeline.Wait(0.45f);

    // Comes 0.45 s after the first shake, which was asked to last 1 s, so the two requests overlap
    // by 0.55 s.
    StorySteps::Shake(*this, thisCameraController, kShakeSeconds);
    StorySteps::Narrate(*this, AudioObject.get(), "AudioObject");
    co_await timeline.Wait(15.0f);

    StorySteps::SendReduzeTo(*this, ReduzeLocation1.Get(), "ReduzeLocation1");
    co_await timeline.Wait(2.0f);

    Shot(StaticCamera3, "StaticCamera3", false);
    co_await timeline.Wait(15.0f);

    Shot(StaticCamera4, "StaticCamera4", false);
    co_await timeline.Wait(17.0f);

    // The waits so far add up to 56.3 s. The swap shares its step with the next shot, the only one
    // of the seven that fades instead of gliding.
    ToggleRovuza();
    Shot(StaticCamera5, "StaticCamera5", true);
    StorySteps::Narrate(*this, AudioObject2.get(), "AudioObject2");
    co_await timeline.Wait(7.0f);

    Shot(StaticCamera6, "StaticCamera6", false);
    co_await timeline.Wait(6.0f);

    StorySteps::EndShot(*this, thisCameraController, E_CameraTransitions::Lerp);
    // Nothing is saved before this point: a game left during the moment loads with the encounter
    // still to be played. The first two keys are fixed names, the third belongs to this object.
    Serializer::OnSave("RovuzaMainObject", true);
    Serializer::OnSave("finishedTutorial", true);
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    LogInfo("Rovuza is free");
    OnFinished();
}

engine::Routine AbilityResult_EncounterRovuza_Component::BirdFlight() {
    engine::Animation* bird = BlueBird.Get();
    if (!bird) {
        LogError("field 'BlueBird' is not set; no bird flies off");
        co_return;
    }
    bird->Play("Flap");
    float distance = 0.0f;
    // The distance starts at 0 so that the loop runs at least once. BlueBird is tested again after
    // every frame because the bird may be gone by then.
    while (distance < kBirdGoneDistance && BlueBird) {
        engine::Transform* body = BlueBird->transform();
        // Measured before the move, so the bird takes one more step after reaching 50. It then
        // stays where it is until OnFinished hides it.
        distance = glm::distance(transform()->position(), body->position());
        const float dt = engine::Time::deltaTime();
        body->SetPosition(body->position() + body->forward() * (kBirdForwardSpeed * dt) +
                          body->up() * (kBirdUpSpeed * dt));
        co_await engine::NextFrame();
    }
}

void AbilityResult_EncounterRovuza_Component::ToggleRovuza() {
    RovuzaAnchors* rovuza = hub::RovuzaLocation();
    engine::GameObject* rotator = rovuza ? rovuza->Rotator.Get() : nullptr;
    if (!rotator) {
        LogError("the hub has no Rovuza rotator; the playable Rovuza does not appear");
    } else {
        rotator->SetActive(true);
        // The parent is moved, not the rotator, and takes the figure's position but not its
        // heading.
        if (RovuzaPlaceholder && rotator->transform()->parent())
            rotator->transform()->parent()->SetPosition(RovuzaPlaceholder->transform()->position());
    }
    // The figure goes even when no rotator was found.
    if (RovuzaPlaceholder)
        RovuzaPlaceholder->gameObject()->SetActive(false);
}

void AbilityResult_EncounterRovuza_Component::OnFinished() {
    // Enabling comes first, so an object in both lists ends up switched off.
    for (const auto& object : ObjectsToEnable)
        if (object)
            object->SetActive(true);
    for (const auto& object : ObjectsToDisable)
        if (object)
            object->SetActive(false);
    // After a played moment ToggleRovuza has already hidden the figure; after a load it has not
    // run, so the figure must be hidden here.
    if (RovuzaPlaceholder)
        RovuzaPlaceholder->gameObject()->SetActive(false);
    if (BlueBird)
        BlueBird->gameObject()->SetActive(false);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceNormalRovuzaUI();
}

} // namespace brisal
