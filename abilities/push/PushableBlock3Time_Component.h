#pragma once
// A block that cycles through three positions (0, 1, 2) under four push markers; each push leaves
// only the markers of the sides that can push next findable. The position is not saved: the block
// starts at 0 after each load.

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

class PushableBlock3Time_Component : public engine::Behaviour {
    ENGINE_COMPONENT(PushableBlock3Time_Component, engine::Behaviour)
public:
    engine::Ref<ReduzeAbility_Object> Trigger1;
    engine::Ref<ReduzeAbility_Object> Trigger2;
    engine::Ref<ReduzeAbility_Object> Trigger3;
    /// The only findable side at the start (position 0).
    engine::Ref<ReduzeAbility_Object> Trigger4;
    /// Its integer "Push" holds the position.
    engine::Ref<engine::Animator> MyAnimator;

    static void Reflect(engine::TypeBuilder<PushableBlock3Time_Component>& t);

    /// Moves the block by the marker that fired and logs the new position ("0", "1" or "2"); a
    /// marker that is not one of the four changes nothing.
    void OnActivateObject(engine::Component* _marker);

protected:
    void Start() override;

private:
    /// Switches the four markers' spheres on (findable) or off.
    void SetFindable(bool t1, bool t2, bool t3, bool t4);
};

/// On a side's marker: Reduze walks to the side's mark, pushes, and the block moves.
class PushaBleBlockActivator3Time : public engine::Behaviour {
    ENGINE_COMPONENT(PushaBleBlockActivator3Time, engine::Behaviour)
public:
    engine::Ref<PushableBlock3Time_Component> PushableBlockScript;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> GoToLocationGameObject;

    static void Reflect(engine::TypeBuilder<PushaBleBlockActivator3Time>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push.
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _marker);
};

} // namespace brisal
