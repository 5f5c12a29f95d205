#pragma once
// Hovers: a slow bob on an object's own axis, each frame eased towards a height that rises and
// falls once a second, at a rate that jitters from frame to frame. Rovuza's hover settles at its
// parent while Rovuza sits in a machine.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// True while Rovuza is entering or inside any of the machines (not in a locked cinematic); false
/// when there is no characters hub.
bool IsRovuzaInMachine();

/// Bobs on the local z axis between -0.25 and 0.25; settles at its parent's origin while Rovuza is
/// in a machine.
class HoverComponent : public engine::Behaviour {
    ENGINE_COMPONENT(HoverComponent, engine::Behaviour)
public:
    /// Bounds of the per-frame easing rate (per second).
    float minHoverSpeed = 1.0f;
    float maxHoverSpeed = 2.0f;
    /// The height eased towards this frame, before its offset.
    float newHeight = 0.0f;

    static void Reflect(engine::TypeBuilder<HoverComponent>& t);

protected:
    void Update() override;
};

/// A smaller bob, 0 to 0.1 on the local y axis, for the stand-in Rovuza; no machine rule.
class HoverFakeRovuzaComponent : public engine::Behaviour {
    ENGINE_COMPONENT(HoverFakeRovuzaComponent, engine::Behaviour)
public:
    float minHoverSpeed = 1.0f;
    float maxHoverSpeed = 1.1f;
    float newHeight = 0.0f;

    static void Reflect(engine::TypeBuilder<HoverFakeRovuzaComponent>& t);

protected:
    void Update() override;
};

} // namespace brisal
