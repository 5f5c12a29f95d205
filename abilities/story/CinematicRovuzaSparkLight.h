#pragma once
// Rovuza's light returns: when Reduze comes near, 7 s later Rovuza's main light flickers for 1.4 s
// and stays on. Its own flag and "RovuzaLight" are both saved when the flicker ends, so a reload
// in between replays the moment instead of leaving Rovuza dark; loaded with its flag set, it makes
// sure "RovuzaLight" is set and removes itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicRovuzaSparkLight : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicRovuzaSparkLight, engine::Behaviour)
public:
    /// The object's own collider.
    engine::Ref<engine::Collider> thisCollider;
    /// Rovuza's light is back (saved under the object's key).
    bool isComplete = false;
    /// The flicker has started in this life of the object.
    bool hasStarted = false;

    static void Reflect(engine::TypeBuilder<CinematicRovuzaSparkLight>& t);

    /// Reduze came near: the flicker starts (once).
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Awake() override;

private:
    engine::Routine Flicker();
    /// Rovuza's main light object (the hub's); null when there is none.
    static engine::GameObject* MainLight();
    static void SetLight(bool on);
};

} // namespace brisal
