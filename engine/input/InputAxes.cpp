/*
 * Holds the built-in tables that map axis and button names to keys and device values, and finds
 * entries in them by name. MakeAxes builds the axis table on the first call of Axes, and the
 * button table is a constant of this namespace. Neither changes afterwards, so pointers from
 * FindAxis and FindButton, and positions in the axis table, stay valid while the program runs.
 */
#include "engine/input/InputAxes.h"

namespace engine {

namespace {
using K = KeyCode;

std::vector<AxisDefinition> MakeAxes() {
    std::vector<AxisDefinition> axes;
    auto add = [&](std::string name, std::vector<KeyCode> neg, std::vector<KeyCode> pos, AxisSource source) {
        AxisDefinition a;
        a.name = std::move(name);
        a.negative = std::move(neg);
        a.positive = std::move(pos);
        a.source = source;
        axes.push_back(std::move(a));
        // Points into the vector, so it is good only until the next add, which may move the
        // elements.
        return &axes.back();
    };
    add("Horizontal", {K::A, K::LeftArrow}, {K::D, K::RightArrow}, AxisSource::LeftStickX);
    add("Vertical", {K::S, K::DownArrow}, {K::W, K::UpArrow}, AxisSource::LeftStickY);
    for (auto [name, source] :
         {std::pair{"Mouse X", AxisSource::MouseX}, std::pair{"Mouse Y", AxisSource::MouseY},
          std::pair{"Mouse ScrollWheel", AxisSource::ScrollWheel}}) {
        AxisDefinition* a = add(name, {}, {}, source);
        // A pointer movement of 10 pixels reads as 1.0; with the clamp off, 25 pixels read as 2.5
        // instead of being cut to 1.
        a->scale = 0.1f;
        a->clamp = false;
    }
    add("CameraHorizontal", {}, {}, AxisSource::RightStickX);
    add("CameraVertical", {}, {}, AxisSource::RightStickY);
    add("DPadX", {}, {}, AxisSource::DPadX);
    add("DPadY", {}, {}, AxisSource::DPadY);
    add("Triggers", {}, {}, AxisSource::Triggers);
    return axes;
}

// A key may serve two buttons: JoystickButton0 holds both Submit and Fire1, JoystickButton1 both
// Cancel and Fire2.
const std::vector<ButtonDefinition> kButtons = {
    {"Submit", {K::Return, K::KeypadEnter, K::JoystickButton0}},
    {"Cancel", {K::Escape, K::JoystickButton1}},
    {"Jump", {K::Space, K::JoystickButton3}},
    {"Fire1", {K::LeftControl, K::Mouse0, K::JoystickButton0}},
    {"Fire2", {K::LeftAlt, K::Mouse1, K::JoystickButton1}},
    {"Fire3", {K::LeftShift, K::Mouse2, K::JoystickButton2}},
};
} // namespace

const std::vector<AxisDefinition>& InputAxes::Axes() {
    static const std::vector<AxisDefinition> axes = MakeAxes();
    return axes;
}

const std::vector<ButtonDefinition>& InputAxes::Buttons() {
    return kButtons;
}

const AxisDefinition* InputAxes::FindAxis(std::string_view name) {
    // Game code asks by name several times a frame; names of one length mostly differ in their
    // last letter ("Mouse X", "Mouse Y", "DPadX", "DPadY"), so that is looked at before the rest.
    const auto& axes = Axes();
    // Calling back() on an empty name is undefined, so this has to come first.
    if (name.empty())
        return nullptr;
    const char last = name.back();
    for (const AxisDefinition& a : axes)
        if (a.name.size() == name.size() && a.name.back() == last && a.name == name)
            return &a;
    return nullptr;
}

const ButtonDefinition* InputAxes::FindButton(std::string_view name) {
    for (const ButtonDefinition& b : Buttons())
        if (b.name == name)
            return &b;
    return nullptr;
}

} // namespace engine
