#pragma once
// Reduze's first push fells a tree: a fixed shot, the fall, its narration, and the landing 3.6 s
// later, when the felled tree is saved. Loaded felled, the tree lies down at once without shot or
// narration. The push marker re-arms after its time-out; the fall still plays only once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class AudioClip;
class Animator;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class AbilityPush_Tutorial01_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityPush_Tutorial01_Component, engine::Behaviour)
public:
    /// The standing tree; its animator's trigger "Falling" fells it.
    engine::Ref<engine::Animator> TreeStanding;
    /// The obstacle that keeps Reduze off the standing tree's spot.
    engine::Ref<engine::GameObject> NavMeshObstacle;
    /// The thud of the landing.
    std::shared_ptr<engine::AudioClip> TreeLanding;
    /// The viewpoint of the fall.
    engine::Ref<engine::GameObject> StaticCamera;
    /// The narration of the fall.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// The tree is down (saved under the object's key).
    bool isComplete = false;
    /// The fall has started in this life of the object.
    bool isFalling = false;

    static void Reflect(engine::TypeBuilder<AbilityPush_Tutorial01_Component>& t);

    /// Reduze walks to this object's own position and heading.
    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push.
    void OnTriggerAbility();
    /// The push took effect: the tree falls (once).
    void OnActivateAbility(engine::Component* _marker);
    /// The landing: its sound, and the tree is saved as felled.
    void TreeIsDown();
    /// The felled end state: the tree falls and its obstacle goes.
    void PuzzleSolved();

protected:
    void Start() override;

private:
    /// The push marker can no longer be found once the tree is down.
    void RetireMarker();
};

} // namespace brisal
