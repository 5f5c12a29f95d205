#pragma once
// A way only Rovuza may take until Reduze has been there: once the proximity pulse finds Reduze
// near, it switches its navigation obstacle on for good (saved under its per-object key), so the
// obstacle stands again after every reload.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RovuzaOnlyPath : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaOnlyPath, engine::Behaviour)
public:
    /// The object holding the navigation obstacle; set in the scene.
    engine::Ref<engine::GameObject> NavmeshObstacle;
    /// Reduze has reached the path; saved.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<RovuzaOnlyPath>& t);

    /// Saves the completion the first time; activates the obstacle every time.
    void Succes();
    /// The proximity pulse found Reduze near.
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

} // namespace brisal
