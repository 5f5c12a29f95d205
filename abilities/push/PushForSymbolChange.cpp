/*
 * Passes Reduze's actions on to a SymbolGate. A lever takes three steps: GoToLocation walks him
 * there, OnTriggerAbility starts the visible push, and OnActivateAbility makes the gate turn its
 * symbol. The drop place needs one step, OnDropPickup. Neither class keeps any puzzle state of its
 * own.
 */
#include "abilities/push/PushForSymbolChange.h"

#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PushForSymbolChange)
ENGINE_REGISTER_COMPONENT(DropGearForConnectionPart)

void PushForSymbolChange::Reflect(engine::TypeBuilder<PushForSymbolChange>& t) {
    ENGINE_FIELD(SymbolId);
    ENGINE_FIELD(MainScript);
    ENGINE_FIELD(PanelAnimator);
    ENGINE_FIELD(Effect);
    ENGINE_FIELD(EffectSpawnLocation);
    ENGINE_FIELD(GoLocation);
    ENGINE_FIELD(LeverPush);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void PushForSymbolChange::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoLocation.Get(), "GoLocation", _marker);
}

void PushForSymbolChange::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
    // The panel and the sound do not depend on the hub, so they still play when no hub is found.
    if (PanelAnimator)
        PanelAnimator->SetTrigger("Push");
    if (LeverPush && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(LeverPush, 1.0f, transform()->position());
}

void PushForSymbolChange::OnActivateAbility(engine::Component*) {
    // The effect comes before the check of MainScript, so it is attempted even when no gate is
    // set.
    ResponderSteps::SpawnEffect(*this, Effect, EffectSpawnLocation.Get(), "EffectSpawnLocation");
    if (!MainScript) {
        LogError("field 'MainScript' is not set; no symbol turns");
        return;
    }
    // SymbolId is handed over without a range check here, so the value set on the lever must be
    // one the gate knows.
    MainScript->OnUseLever(SymbolId);
}

void DropGearForConnectionPart::Reflect(engine::TypeBuilder<DropGearForConnectionPart>& t) {
    ENGINE_FIELD(Puzzle_ConnectionPart_Script);
    ENGINE_HANDLER(OnDropPickup);
}

void DropGearForConnectionPart::OnDropPickup() {
    if (!Puzzle_ConnectionPart_Script) {
        LogError("field 'Puzzle_ConnectionPart_Script' is not set; the gear is lost");
        return;
    }
    // The gate is told only that a gear was placed, not which item was dropped.
    Puzzle_ConnectionPart_Script->OnPlacedGear();
}

} // namespace brisal
