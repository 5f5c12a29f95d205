#pragma once
// A stamp that opens the way to a memory machine: the stamp plays the machine's "Activate" and
// switches on the trigger by which the machine is found. The opening is saved under the key of a
// static object set in the scene, never the machine's own (the machine saves its completion there);
// at a load after it the machine opens 1 s after the first frame and the stamp's own marker can no
// longer be found.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
class GameObject;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ActivateMMByStamp : public engine::Behaviour {
    ENGINE_COMPONENT(ActivateMMByStamp, engine::Behaviour)
public:
    /// The machine's animator ("Activate").
    engine::Ref<engine::Animator> MyAnimator;
    /// The trigger by which the machine is found; off until the stamp.
    engine::Ref<engine::SphereCollider> MMTrigger;
    /// The machine is open (saved under StaticGameObjectForSave's key).
    bool isComplete = false;
    /// The object whose key holds the opening (this object's when not set).
    engine::Ref<engine::GameObject> StaticGameObjectForSave;

    static void Reflect(engine::TypeBuilder<ActivateMMByStamp>& t);

    /// The stamp took effect: the machine opens and that is saved (once).
    void OnActivateAbility(engine::Component* _marker);
    /// The restore at a load: the machine opens and the stamp is retired.
    void OnComplete();

protected:
    void Start() override;

private:
    std::string SaveKey() const;
    void Open();
};

} // namespace brisal
