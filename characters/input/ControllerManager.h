#pragma once
// Polls the game controller once per frame and publishes its sticks and pad as shared values for
// movement, camera, menus and the tutorial prompts. So far only the stick and pad values; the
// trigger axis of the radial menus comes later.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace brisal {

class ControllerManager : public engine::Behaviour {
    ENGINE_COMPONENT(ControllerManager, engine::Behaviour)
public:
    /// Left stick of the active device this frame (x right, y up).
    static engine::Vector2 JoyL;
    /// Right stick of the active device this frame, its y negated (pushed up reads negative).
    static engine::Vector2 JoyR;
    /// Directional pad (x right, y up).
    static engine::Vector2 DPad;

protected:
    void Update() override;
    void OnDestroy() override;
};

} // namespace brisal
