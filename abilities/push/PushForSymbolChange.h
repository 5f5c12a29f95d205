#pragma once
// The two ways Reduze works a connection part: a lever pushed to turn one of its symbol rings, and
// the place where a gear is dropped into it.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {


/// A lever: Reduze walks to it and pushes, the panel animates, and the ring `SymbolId` turns.
class PushForSymbolChange : public engine::Behaviour {
    ENGINE_COMPONENT(PushForSymbolChange, engine::Behaviour)
public:
    /// The ring this lever turns.
    int SymbolId = 0;
    engine::Ref<SymbolGate> MainScript;
    /// Its trigger "Push" moves the lever.
    engine::Ref<engine::Animator> PanelAnimator;
    std::shared_ptr<engine::Prefab> Effect;
    engine::Ref<engine::GameObject> EffectSpawnLocation;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> GoLocation;
    /// Played at the lever as Reduze pushes; may be empty.
    std::shared_ptr<engine::AudioClip> LeverPush;

    static void Reflect(engine::TypeBuilder<PushForSymbolChange>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push, the lever moves and sounds.
    void OnTriggerAbility();
    /// The push took effect: the effect shows and the part turns the ring.
    void OnActivateAbility(engine::Component* _marker);
};

/// The gear's drop place: whatever Reduze drops there counts as the gear.
class DropGearForConnectionPart : public engine::Behaviour {
    ENGINE_COMPONENT(DropGearForConnectionPart, engine::Behaviour)
public:
    engine::Ref<SymbolGate> Puzzle_ConnectionPart_Script;

    static void Reflect(engine::TypeBuilder<DropGearForConnectionPart>& t);

    /// Any carried item places the gear; the pair of types is not read.
    void OnDropPickup();
};

} // namespace brisal
