#include "characters/input/ControllerManager.h"

#include "engine/core/Reflection.h"
#include "engine/input/InputModule.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ControllerManager)

engine::Vector2 ControllerManager::JoyL{0, 0};
engine::Vector2 ControllerManager::JoyR{0, 0};
engine::Vector2 ControllerManager::DPad{0, 0};

void ControllerManager::Update() {
    const engine::InputDevice& device = engine::InputModule::Current().State().Device();
    JoyL = device.LeftStick.Value();
    JoyR = engine::Vector2(device.RightStick.X(), -device.RightStick.Y());
    DPad = device.DPad.Value();
}

void ControllerManager::OnDestroy() {
    // The values are shared: a stale stick must not outlive the engine that read it.
    JoyL = JoyR = DPad = engine::Vector2(0, 0);
}

} // namespace brisal
