/*
 * Two panels that pass Reduze's push or use on to a puzzle object by broadcast message.
 * GoToLocation sends him to the mark, his arrival calls OnTriggerAbility, which starts his
 * animation and the panel's, and the marker firing calls OnActivateAbility, which shows the effect
 * and sends the message. The use panel also keeps its animator off between uses with a delayed
 * call.
 */
#include "abilities/responders/Ability_PushPanel_Component.h"

#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Ability_PushPanel_Component)
ENGINE_REGISTER_COMPONENT(Ability_UsePanel_Component)

namespace {

// Without a clip or an audio manager this stays silent and logs nothing, since the sound is
// optional.
void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::Vector3& position) {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, 1.0f, position);
}

// The error text names UsingObjectScript whatever target is passed, so a call for another field
// would report the wrong one.
void Tell(const engine::Component& self, const engine::Ref<engine::GameObject>& target, const char* message) {
    if (!target) {
        self.LogError("field 'UsingObjectScript' is not set; \"{}\" is not sent", message);
        return;
    }
    target->BroadcastMessage(message);
}

} // namespace

void Ability_PushPanel_Component::Reflect(engine::TypeBuilder<Ability_PushPanel_Component>& t) {
    ENGINE_FIELD(UsingObjectScript);
    ENGINE_FIELD(PanelAnimator);
    ENGINE_FIELD(Effect);
    ENGINE_FIELD(EffectSpawnLocation);
    ENGINE_FIELD(GoLocation);
    ENGINE_FIELD(LeverAudio);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void Ability_PushPanel_Component::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoLocation.Get(), "GoLocation", _marker);
}

void Ability_PushPanel_Component::OnTriggerAbility() {
    // A missing hub skips only Reduze's push; the panel still animates.
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
    if (PanelAnimator)
        PanelAnimator->SetTrigger("Push");
}

void Ability_PushPanel_Component::OnActivateAbility(engine::Component*) {
    // The three steps do not depend on one another: a panel without an effect or a place still
    // sends its message and plays its sound.
    ResponderSteps::SpawnEffect(*this, Effect, EffectSpawnLocation.Get(), "EffectSpawnLocation");
    Tell(*this, UsingObjectScript, "OnPush");
    PlayAt(LeverAudio, transform()->position());
}

void Ability_UsePanel_Component::Reflect(engine::TypeBuilder<Ability_UsePanel_Component>& t) {
    ENGINE_FIELD(UsingObjectScript);
    ENGINE_FIELD(PanelAnimator);
    ENGINE_FIELD(Effect);
    ENGINE_FIELD(EffectSpawnLocation);
    ENGINE_FIELD(GoLocation);
    ENGINE_FIELD(Activate);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnTriggerAbilityDelay);
}

void Ability_UsePanel_Component::Start() {
    if (PanelAnimator)
        PanelAnimator->SetEnabled(false);
}

void Ability_UsePanel_Component::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoLocation.Get(), "GoLocation", _marker);
}

void Ability_UsePanel_Component::OnTriggerAbility() {
    if (Activate) {
        if (EffectSpawnLocation)
            PlayAt(Activate, EffectSpawnLocation->transform()->position());
        else
            LogError("field 'EffectSpawnLocation' is not set; the sound is not played");
    }
    if (PlayerMovementController* movement = ResponderSteps::Movement(*this)) {
        // Movement returns a controller only after finding the hub, so Instance needs no check of
        // its own on the next line.
        movement->OnBusyAnimating(7);
        CharactersManager::Instance->OnUseByObject();
    }
    if (PanelAnimator) {
        // Start left the animator off, so it has to run again before it can act on the trigger.
        PanelAnimator->SetEnabled(true);
        PanelAnimator->SetTrigger("Use");
    }
    // Restarts the countdown when uses overlap. With uses at 0 s and 1.5 s the animator goes off
    // at 3.5 s; without the cancel, the first call would stop it at 2 s, in the middle of the
    // second animation.
    CancelInvoke("OnTriggerAbilityDelay");
    Invoke("OnTriggerAbilityDelay", 2.0f);
}

void Ability_UsePanel_Component::OnActivateAbility(engine::Component*) {
    ResponderSteps::SpawnEffect(*this, Effect, EffectSpawnLocation.Get(), "EffectSpawnLocation");
    Tell(*this, UsingObjectScript, "OnUse");
}

void Ability_UsePanel_Component::OnTriggerAbilityDelay() {
    if (PanelAnimator)
        PanelAnimator->SetEnabled(false);
}

} // namespace brisal
