#pragma once
// A block that slides between two positions. Each side carries a push marker with an activator
// below the block; only the marker of the side that can push is found (the other's sphere is off).
// The position is saved and shown again at load without visible travel.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class PushableBlock_Component : public engine::Behaviour {
    ENGINE_COMPONENT(PushableBlock_Component, engine::Behaviour)
public:
    /// The animator speed that runs the block to its saved position within one frame.
    static constexpr float kLoadingSpeed = 1000.0f;

    /// The marker that pushes the block to position 1.
    engine::Ref<ReduzeAbility_Object> Trigger1;
    /// The marker that pushes it back to position 0; may be empty (a one-way block).
    engine::Ref<ReduzeAbility_Object> Trigger2;
    /// Its integer "Push" holds the position.
    engine::Ref<engine::Animator> MyAnimator;
    /// At position 1; saved under the block's own key.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<PushableBlock_Component>& t);

    /// `Trigger1` moves the block to position 1, any other marker back to 0; the position is saved
    /// and only the side that can push next stays findable.
    void OnActivateObject(engine::Component* _marker);
    /// 0.1 s after the first frame: the animator runs at its normal speed again.
    void LoadingDone();

protected:
    void Start() override;

private:
    void SetPosition(int position);

    int shownPosition_ = -1; // the position last logged
};

/// On a side's marker: Reduze walks to the side's mark, pushes, and the block moves.
class PushableBlockActivator : public engine::Behaviour {
    ENGINE_COMPONENT(PushableBlockActivator, engine::Behaviour)
public:
    engine::Ref<PushableBlock_Component> PushableBlockScript;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> GoToLocationGameObject;

    static void Reflect(engine::TypeBuilder<PushableBlockActivator>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push.
    void OnTriggerAbility();
    /// The push took effect (or the block replays its saved position at load).
    void OnActivateAbility(engine::Component* _marker);
};

} // namespace brisal
