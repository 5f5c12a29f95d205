#pragma once
// Panels that forward a push or a use to the puzzle behind them: Reduze walks to the panel, the
// panel animates, and when the marker fires the panel tells its puzzle ("OnPush", "OnUse").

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

class Ability_PushPanel_Component : public engine::Behaviour {
    ENGINE_COMPONENT(Ability_PushPanel_Component, engine::Behaviour)
public:
    /// The puzzle object told "OnPush".
    engine::Ref<engine::GameObject> UsingObjectScript;
    engine::Ref<engine::Animator> PanelAnimator;
    std::shared_ptr<engine::Prefab> Effect;
    engine::Ref<engine::GameObject> EffectSpawnLocation;
    engine::Ref<engine::GameObject> GoLocation;
    /// Played at the panel when it fires; may be empty.
    std::shared_ptr<engine::AudioClip> LeverAudio;

    static void Reflect(engine::TypeBuilder<Ability_PushPanel_Component>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push and the panel its "Push".
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _marker);
};

class Ability_UsePanel_Component : public engine::Behaviour {
    ENGINE_COMPONENT(Ability_UsePanel_Component, engine::Behaviour)
public:
    /// The puzzle object told "OnUse".
    engine::Ref<engine::GameObject> UsingObjectScript;
    /// Off while the panel is idle; on for 2 s after each use.
    engine::Ref<engine::Animator> PanelAnimator;
    std::shared_ptr<engine::Prefab> Effect;
    engine::Ref<engine::GameObject> EffectSpawnLocation;
    engine::Ref<engine::GameObject> GoLocation;
    /// Played at the effect place when Reduze starts the use; may be empty.
    std::shared_ptr<engine::AudioClip> Activate;

    static void Reflect(engine::TypeBuilder<Ability_UsePanel_Component>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: sound, the hub plays the use, the panel animates for 2 s.
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _marker);
    /// 2 s after the last use: the panel's animator goes off.
    void OnTriggerAbilityDelay();

protected:
    void Start() override;
};

} // namespace brisal
