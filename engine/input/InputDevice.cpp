/*
 * Keeps a controller's values and finds its single-value controls by name. A control tells a fresh
 * press from a held one by the flag BeginFrame saved, so BeginFrame has to run before the frame's
 * new values are set.
 */
#include "engine/input/InputDevice.h"

#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"

namespace engine {

void TwoAxisInputControl::Set(Vector2 v) {
    // Each axis is clamped by itself: (2, 0.5) becomes (1, 0.5), and a diagonal (1, 1) keeps its
    // length above 1.
    value_ = Vector2(Mathf::Clamp(v.x, -1.0f, 1.0f), Mathf::Clamp(v.y, -1.0f, 1.0f));
}

InputControl* InputDevice::FindButton(std::string_view button) {
    struct Entry {
        const char* name;
        InputControl InputDevice::*control;
    };
    // Pointers to members let one static table serve every device; sticks and the pad have another
    // type, so their names give null.
    static constexpr Entry kButtons[] = {
        {"Action1", &InputDevice::Action1},
        {"Action2", &InputDevice::Action2},
        {"Action3", &InputDevice::Action3},
        {"Action4", &InputDevice::Action4},
        {"LeftBumper", &InputDevice::LeftBumper},
        {"RightBumper", &InputDevice::RightBumper},
        {"LeftTrigger", &InputDevice::LeftTrigger},
        {"RightTrigger", &InputDevice::RightTrigger},
        {"Back", &InputDevice::Back},
        {"Command", &InputDevice::Command},
    };
    for (const Entry& e : kButtons)
        if (button == e.name)
            return &(this->*e.control);
    return nullptr;
}

void InputDevice::BeginFrame() {
    for (TwoAxisInputControl* c : {&LeftStick, &RightStick, &DPad})
        c->BeginFrame();
    for (InputControl* c : {&LeftTrigger, &RightTrigger, &LeftBumper, &RightBumper, &Action1, &Action2,
                            &Action3, &Action4, &Back, &Command})
        c->BeginFrame();
}

InputDevice& InputManager::ActiveDevice() {
    return InputModule::Current().State().Device();
}

} // namespace engine
