/*
 * Runs a cave's glow as a small state machine that the firings of an ability restart. Wake clears
 * both timers and sets active and deactivate; Update then lets the glow rise while active is set,
 * holds it for delayDeactivation, fades it and at last clears deactivate. The reward hangs on the
 * first rising frame, guarded by the saved isComplete. The tutorial cave reuses all of this and
 * adds the prompt calls and its own rule for when Wake may narrate.
 */
#include "abilities/story/AbilityResult_CollectableCave_Component.h"

#include "abilities/story/StorySteps.h"
#include "characters/hud/UIManager.h"
#include "core/menus/TutorialController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityResult_CollectableCave_Component)
ENGINE_REGISTER_COMPONENT(AbilityResult_CollectableCaveTutorial_Component)

namespace {
const engine::Name kEmissionColor("_EmissionColor");
// Below this the fading glow is put out.
constexpr float kDarkIntensity = 0.1f;
} // namespace

void AbilityResult_CollectableCave_Component::Reflect(
    engine::TypeBuilder<AbilityResult_CollectableCave_Component>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(CollectableCaveName);
    ENGINE_FIELD(material);
    ENGINE_FIELD(emissionColor);
    ENGINE_FIELD(lightIntensity);
    ENGINE_FIELD(activeTime);
    ENGINE_FIELD(delayDeactivation);
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityResult_CollectableCave_Component::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    ApplyGlow(0.0f);
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
}

void AbilityResult_CollectableCave_Component::OnActivateAbility(engine::Component*) {
    Wake(true);
}

void AbilityResult_CollectableCave_Component::Wake(bool narrate) {
    // The test is on the rising phase, not on darkness: a firing while the glow rises stays
    // silent, but one during the hold or the fade narrates again.
    if (!active && narrate && AudioObject)
        StorySteps::Narrate(*this, AudioObject.get(), "AudioObject");
    currentActiveTime = 0.0f;
    active = true;
    // Set from the start but without effect yet, since Update returns early while active is set;
    // it takes over once the rise ends.
    deactivate = true;
    currentDelay = 0.0f;
}

void AbilityResult_CollectableCave_Component::ApplyGlow(float intensity) {
    if (material)
        material->SetColor(kEmissionColor, emissionColor * intensity);
}

void AbilityResult_CollectableCave_Component::Update() {
    const float dt = engine::Time::deltaTime();
    if (active) {
        currentActiveTime += dt;
        if (currentActiveTime >= activeTime) {
            active = false;
            currentActiveTime = 0.0f;
            currentDelay = 0.0f;
        }
        // Each frame closes a share dt of the remaining gap, so the rise slows as it nears its
        // goal. From dark, 2 s of short frames reach about 1.73 of 2; repeated firings restart the
        // timer and bring it closer.
        currentIntensity = engine::Mathf::Lerp(currentIntensity, lightIntensity, dt);
        ApplyGlow(currentIntensity);
        if (!isComplete) {
            isComplete = true;
            Serializer::OnSave(UniqueID::GetUniqueString(this), true);
            LogInfo("cave '{}' found", CollectableCaveName);
            if (UIManager* ui = UIManager::Instance.Get())
                ui->OnTriggerCaveReward(CollectableCaveName);
            else
                LogError("no UIManager; the reward of cave '{}' is not shown", CollectableCaveName);
        }
        return;
    }
    if (!deactivate)
        return;
    currentDelay += dt;
    if (currentDelay < delayDeactivation)
        return;
    // The fade shrinks by a share each frame and would not reach zero by itself, so it is cut off
    // at 0.1. From 1.73 that takes a little under 3 s.
    if (currentIntensity > kDarkIntensity) {
        currentIntensity = engine::Mathf::Lerp(currentIntensity, 0.0f, dt);
        ApplyGlow(currentIntensity);
        return;
    }
    currentIntensity = 0.0f;
    ApplyGlow(0.0f);
    deactivate = false;
}

void AbilityResult_CollectableCaveTutorial_Component::Reflect(
    engine::TypeBuilder<AbilityResult_CollectableCaveTutorial_Component>& t) {
    ENGINE_FIELD(ThisTutorialController);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(TriggerEnter);
}

void AbilityResult_CollectableCaveTutorial_Component::Start() {
    // The base Start must run too: it darkens the material and loads isComplete, without which the
    // reward would be granted again.
    AbilityResult_CollectableCave_Component::Start();
    // A cave placed from its own file cannot name the region's tutorial; it takes the scene's.
    if (!ThisTutorialController)
        ThisTutorialController = engine::FindObjectOfType<TutorialController>();
}

void AbilityResult_CollectableCaveTutorial_Component::OnActivateAbility(engine::Component*) {
    if (ThisTutorialController)
        ThisTutorialController->OnTutorial4(false);
    const bool narrate = !hasPlayed;
    // Wake's own condition for narrating, checked beforehand because Wake sets active. The first
    // firing marks hasPlayed and still passes true; later ones pass false, even during the hold or
    // the fade.
    if (!active && narrate && AudioObject)
        hasPlayed = true;
    Wake(narrate);
}

void AbilityResult_CollectableCaveTutorial_Component::TriggerEnter(engine::GameObject*) {
    if (ThisTutorialController)
        ThisTutorialController->OnTutorial4(true);
}

} // namespace brisal
