/*
 * Answers polling calls from the current InputModule's state. Beyond passing calls on, it guards
 * mouse button and touch indices, and resolves an axis name to an index once so that repeated
 * reads can skip the name.
 */
#include "engine/input/Input.h"

#include "engine/base/Log.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputModule.h"

namespace engine {

namespace {
const InputState& State() {
    return InputModule::Current().State();
}
} // namespace

bool Input::GetKey(KeyCode key) {
    return State().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().KeyUp(key);
}
bool Input::anyKey() {
    return State().AnyKey();
}
bool Input::anyKeyDown() {
    return State().AnyKeyDown();
}

bool Input::GetMouseButton(int button) {
    // The range test comes first, so MouseButtonKey is given only 0 to 6 here; another button
    // reads as not held.
    return button >= 0 && button <= 6 && State().Key(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button <= 6 && State().KeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button <= 6 && State().KeyUp(MouseButtonKey(button));
}
Vector3 Input::mousePosition() {
    Vector2 p = State().MousePosition();
    return Vector3(p.x, p.y, 0.0f);
}
Vector2 Input::mouseScrollDelta() {
    return State().Scroll();
}

float Input::GetAxis(std::string_view axis) {
    return State().Axis(axis);
}
AxisId::AxisId(std::string_view name) : name_(name) {
    // The index is the entry's distance from the start of the axis table, so the third entry gives
    // 2. It is taken once and stays right only while the table keeps its order.
    if (const AxisDefinition* a = InputAxes::FindAxis(name))
        index_ = static_cast<int>(a - InputAxes::Axes().data());
}

float Input::GetAxis(const AxisId& axis) {
    // A negative index means the name was not resolved, so it is looked up on each read.
    if (axis.index_ < 0)
        return State().Axis(axis.name_);
    return State().AxisAt(static_cast<size_t>(axis.index_));
}
float Input::GetAxisRaw(std::string_view axis) {
    return State().AxisRaw(axis);
}
bool Input::GetButton(std::string_view button) {
    return State().Button(button);
}
bool Input::GetButtonDown(std::string_view button) {
    return State().ButtonDown(button);
}
bool Input::GetButtonUp(std::string_view button) {
    return State().ButtonUp(button);
}

bool Input::multiTouchEnabled() {
    return State().MultiTouchEnabled();
}
void Input::SetMultiTouchEnabled(bool value) {
    // Goes to the module directly because State() above returns a const reference.
    InputModule::Current().State().SetMultiTouchEnabled(value);
}

int Input::touchCount() {
    return State().ReportedTouchCount();
}
Touch Input::GetTouch(int index) {
    const auto& touches = State().Touches();
    const int count = State().ReportedTouchCount();
    // Tested against the reported count, not the size of the touch list. With 2 reported, 0 and 1
    // are valid, while 2 logs an error and returns a default Touch.
    if (index < 0 || index >= count) {
        Log::Error("Input::GetTouch: index {} is out of range ({} touches)", index, count);
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

} // namespace engine
