/*
 * Copies the active device's sticks and pad into shared statics once per frame, for readers that
 * hold no instance. GetAxis bypasses those copies and queries the input library when called, so it
 * does not depend on an earlier Update.
 */
#include "characters/input/ControllerManager.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ControllerManager)

engine::Vector2 ControllerManager::JoyL{0, 0};
engine::Vector2 ControllerManager::JoyR{0, 0};
engine::Vector2 ControllerManager::DPad{0, 0};
engine::InputDevice* ControllerManager::inputDevice = nullptr;

void ControllerManager::Update() {
    inputDevice = &engine::InputManager::ActiveDevice();
    JoyL = inputDevice->LeftStick.Value();
    JoyR = engine::Vector2(inputDevice->RightStick.X(), -inputDevice->RightStick.Y());
    DPad = inputDevice->DPad.Value();
}

void ControllerManager::OnDestroy() {
    // The values are shared: a stale stick or device must not outlive the engine that read it.
    JoyL = JoyR = DPad = engine::Vector2(0, 0);
    inputDevice = nullptr;
}

float ControllerManager::GetAxis(std::string_view axis) {
    if (axis == "Triggers") {
        const engine::InputDevice& device = engine::InputManager::ActiveDevice();
        // The first active input decides and nothing is summed: left trigger 0.3 with right
        // trigger 0.9 gives -0.3, and a trigger pulled to 0.2 hides the full 1 of its own bumper.
        if (device.LeftTrigger.value() > 0.0f)
            return -device.LeftTrigger.value();
        if (device.LeftBumper.IsPressed())
            return -1.0f;
        if (device.RightTrigger.value() > 0.0f)
            return device.RightTrigger.value();
        if (device.RightBumper.IsPressed())
            return 1.0f;
        return 0.0f;
    }
    // Unlisted names end at 0 below without reaching the input library.
    if (axis == "DPadX" || axis == "DPadY" || axis == "Horizontal" || axis == "Vertical" ||
        axis == "CameraHorizontal" || axis == "CameraVertical")
        return engine::Input::GetAxis(axis);
    return 0.0f;
}

} // namespace brisal
