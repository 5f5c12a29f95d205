#pragma once
// A group of frogs around a home point: created one per frame at the first frame, each with its
// own size, and a frog that has left the ground is replaced by a new one.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FrogController : public engine::Behaviour {
    ENGINE_COMPONENT(FrogController, engine::Behaviour)
public:
    /// One frog; it carries a FrogComponent.
    std::shared_ptr<engine::Prefab> Frogs;
    /// Uniform scale range.
    float SizeMin = 0.5f;
    float SizeMax = 2.0f;
    int FrogAmount = 10;
    /// The ring around the home the frogs keep to.
    int DistanceFromHomeMin = 3;
    int DistanceFromHomeMax = 10;
    /// The frogs' croaks.
    std::vector<std::shared_ptr<engine::AudioClip>> FrogAudio;
    /// The home, created at the first frame.
    engine::Ref<engine::GameObject> homeObject;
    /// The last ground probe.
    engine::RaycastHit hit;

    static void Reflect(engine::TypeBuilder<FrogController>& t);

    /// Destroys `_frog` and creates a new frog in its place.
    void RemoveFrog(engine::GameObject* _frog);
    /// Creates one frog near the home; null without a usable template.
    engine::GameObject* CreateFrog();

protected:
    void Start() override;

private:
    engine::Routine CreateFrogs();
    bool reported_ = false;
};

} // namespace brisal
