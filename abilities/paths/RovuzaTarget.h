#pragma once
// The point Rovuza follows: it trails Reduze's head a little above it, speeds up the longer it is
// far behind, eases back to its base speed once close, and waits while Rovuza is at a machine and
// for 2 s after Rovuza leaves one.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RovuzaTarget : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaTarget, engine::Behaviour)
public:
    /// Follow speed; its square is the per-second blend towards the goal.
    float speedMultiplier = 1.0f;
    /// Height of the goal above Reduze's head.
    float YOffset = 0.75f;
    /// Seconds left before following again.
    float delay = 0.0f;

    static void Reflect(engine::TypeBuilder<RovuzaTarget>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
