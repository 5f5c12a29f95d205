#pragma once
// Polls the game controller once per frame and publishes its sticks and pad as shared values for
// movement, camera, menus and the tutorial prompts, and folds both triggers and bumpers into the
// one axis the radial menus read.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <string_view>

namespace engine {
class InputDevice;
} // namespace engine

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
    /// The input library's active device, taken every frame; null before the first poll.
    static engine::InputDevice* inputDevice;

    /// "Triggers": the left trigger (or bumper, -1) negative, else the right one (or bumper, 1)
    /// positive, else 0; the left side wins when both are held. "DPadX", "DPadY", "Horizontal",
    /// "Vertical", "CameraHorizontal", "CameraVertical": the input axis of that name. Any other
    /// name: 0.
    static float GetAxis(std::string_view axis);

protected:
    void Update() override;
    void OnDestroy() override;
};

} // namespace brisal
