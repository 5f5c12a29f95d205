/*
 * Turns raw input changes into the values game code reads in a frame. A frame runs in a fixed
 * order: BeginFrame clears what belongs to the last frame, the setters record key, pointer, wheel
 * and touch changes, and EndPoll derives movement, touch timing, pad buttons and smoothed axes
 * from them. The queries then combine these results with the axis and button tables of InputAxes.
 * Key state is the common base: pad buttons, axis directions and named buttons are all read from
 * the same held and edge bits.
 */
#include "engine/input/InputState.h"

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The controller's buttons are joystick buttons; this table is the mapping.
struct PadButton {
    // A pointer to member, so the one constant table can be applied to the device_ of any
    // InputState.
    InputControl InputDevice::*control;
    KeyCode key;
};
constexpr PadButton kPadButtons[] = {
    {&InputDevice::Action1, KeyCode::JoystickButton0},
    {&InputDevice::Action2, KeyCode::JoystickButton1},
    {&InputDevice::Action3, KeyCode::JoystickButton2},
    {&InputDevice::Action4, KeyCode::JoystickButton3},
    {&InputDevice::LeftBumper, KeyCode::JoystickButton4},
    {&InputDevice::RightBumper, KeyCode::JoystickButton5},
    {&InputDevice::Back, KeyCode::JoystickButton6},
    {&InputDevice::Command, KeyCode::JoystickButton7},
};

// A finger that lands again this soon after a tap, this near it, continues the tap count.
constexpr double kMultiTapSeconds = 0.3;
constexpr float kMultiTapPixels = 50.0f;
} // namespace

// Sizes smoothed_ once, one slot per axis and starting at rest. EndPoll and AxisAt index it by
// position in InputAxes::Axes(), so that table must keep its size and order afterwards.
InputState::InputState() : smoothed_(InputAxes::Axes().size(), 0.0f) {}

// Must run before the frame's changes arrive, since it wipes the press and release bits and saves
// the pointer position that EndPoll measures movement from. Held keys and axis overrides are left
// alone and carry over.
void InputState::BeginFrame() {
    down_.reset();
    up_.reset();
    scroll_ = Vector2(0, 0);
    lastMousePosition_ = mousePosition_;
    // An ended or canceled touch stays listed for the frame that reported it and goes here, at the
    // start of the next one, together with its timing entry.
    std::erase_if(touches_, [this](const Touch& t) {
        bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (gone)
            lastChange_.erase(t.fingerId);
        return gone;
    });
    // A finger with no event in the coming poll is thereby reported as resting; PlaceTouch
    // overwrites this when an event does come.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
    }
    device_.BeginFrame();
}

void InputState::EndPoll(float dt) {
    // The clock advances before the touches are timed, because TimeTouch stamps them with it.
    clock_ += dt;
    mouseDelta_ = mousePosition_ - lastMousePosition_;
    // A scripted drag turns the camera as far whatever size the window has.
    if (scriptedMove_)
        mouseDelta_ = pointerLayout_.Unscale(mouseDelta_);
    scriptedMove_ = false;
    for (Touch& t : touches_)
        TimeTouch(t);
    // Written anew from the held keys at each poll, so a value set directly on one of these
    // controls does not last past this point.
    for (const PadButton& b : kPadButtons)
        (device_.*b.control).Set(Key(b.key) ? 1.0f : 0.0f);
    const auto& axes = InputAxes::Axes();
    for (size_t i = 0; i < axes.size(); ++i) {
        const AxisDefinition& a = axes[i];
        if (a.negative.empty() && a.positive.empty())
            continue;
        float target = KeyValue(a);
        float& v = smoothed_[i];
        if (target != 0.0f) {
            // With snap, a reversal starts from zero. At 0.6 with target -1, sensitivity 3 and dt
            // 0.1, the value becomes -0.3; without snap it would only fall to 0.3.
            if (a.snap && v != 0.0f && (v > 0) != (target > 0))
                v = 0.0f;
            v = Mathf::MoveTowards(v, target, a.sensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0.0f, a.gravity * dt);
        }
    }
}

// Records an edge only when the held state changes, so a repeated down gives no second press and
// an up for a key not held gives no release. A key pressed and released within one poll ends up
// not held, yet has both edge bits set.
void InputState::SetKey(KeyCode key, bool down) {
    if (!Valid(key))
        return;
    size_t i = Index(key);
    if (down) {
        if (!held_[i])
            down_[i] = true;
        held_[i] = true;
    } else {
        if (held_[i])
            up_[i] = true;
        held_[i] = false;
    }
}

void InputState::SetAxisOverride(std::string_view axis, float value) {
    auto it = overrides_.find(axis);
    if (it == overrides_.end())
        overrides_.emplace(std::string(axis), value);
    else
        it->second = value;
}

void InputState::SetScriptedMousePosition(Vector2 scripted) {
    mousePosition_ = pointerLayout_.Place(scripted);
    scriptedMove_ = true;
}

void InputState::SetTouch(int fingerId, TouchPhase phase, Vector2 position) {
    PlaceTouch(fingerId, phase, position, 1.0f);
}

// The inverse scale keeps movement in reference pixels: at a layout scale of 2, a move of 20
// screen pixels adds 10 to deltaPosition.
void InputState::SetScriptedTouch(int fingerId, TouchPhase phase, Vector2 scripted) {
    PlaceTouch(fingerId, phase, pointerLayout_.Place(scripted), 1.0f / pointerLayout_.scale);
}

void InputState::PlaceTouch(int fingerId, TouchPhase phase, Vector2 position, float motionScale) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    // A Began for a finger already listed replaces the old touch, and the new one goes to the back
    // of the list, which keeps the order in which fingers landed.
    if (phase == TouchPhase::Began || it == touches_.end()) {
        if (it != touches_.end())
            touches_.erase(it);
        Touch t;
        t.fingerId = fingerId;
        t.position = position;
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        if (phase == TouchPhase::Began)
            return;
        it = touches_.end() - 1; // an unknown finger that moves or ends: it began in this frame
    }
    // Movement adds up, so several moves in one poll report their total, while the position keeps
    // just the latest.
    it->deltaPosition += (position - it->position) * motionScale;
    it->position = position;
    if (phase == TouchPhase::Moved && it->phase == TouchPhase::Began)
        return; // a finger that began and moved in one frame still reports Began
    it->phase = phase;
}

// Resting touches return early and keep their last stamp, so the next move's deltaTime spans the
// whole rest and not just one frame.
void InputState::TimeTouch(Touch& t) {
    if (t.phase == TouchPhase::Stationary)
        return;
    if (t.phase == TouchPhase::Began) {
        lastChange_[t.fingerId] = clock_;
        t.deltaTime = 0.0f;
        Vector2 d = t.position - lastTapPosition_;
        // The small margin absorbs rounding in the summed clock. Both limits are inclusive:
        // landing 30 across and 40 up from the last tap is exactly 50 pixels away and still
        // continues the count.
        bool again = clock_ - lastTapEnd_ <= kMultiTapSeconds + 1e-9 &&
                     d.x * d.x + d.y * d.y <= kMultiTapPixels * kMultiTapPixels;
        t.tapCount = again ? lastTapCount_ + 1 : 1;
        return;
    }
    auto it = lastChange_.find(t.fingerId);
    // No stamp exists when a finger landed and lifted within one poll, as its Began phase was
    // never timed; the time is then 0.
    t.deltaTime = it == lastChange_.end() ? 0.0f : static_cast<float>(clock_ - it->second);
    lastChange_[t.fingerId] = clock_;
    if (t.phase == TouchPhase::Ended) {
        lastTapEnd_ = clock_;
        lastTapPosition_ = t.position;
        lastTapCount_ = t.tapCount;
    }
}

float InputState::KeyValue(const AxisDefinition& axis) const {
    // The positive keys are tested last, so they win when both directions are held.
    float v = 0.0f;
    for (KeyCode k : axis.negative)
        if (Key(k))
            v = -1.0f;
    for (KeyCode k : axis.positive)
        if (Key(k))
            v = 1.0f;
    return v;
}

float InputState::DeviceValue(const AxisDefinition& axis) const {
    float v = 0.0f;
    switch (axis.source) {
    case AxisSource::None:
        break;
    case AxisSource::MouseX:
        v = mouseDelta_.x;
        break;
    case AxisSource::MouseY:
        v = mouseDelta_.y;
        break;
    case AxisSource::ScrollWheel:
        v = scroll_.y;
        break;
    case AxisSource::LeftStickX:
        v = device_.LeftStick.X();
        break;
    case AxisSource::LeftStickY:
        v = device_.LeftStick.Y();
        break;
    case AxisSource::RightStickX:
        v = device_.RightStick.X();
        break;
    case AxisSource::RightStickY:
        v = device_.RightStick.Y();
        break;
    case AxisSource::DPadX:
        v = device_.DPad.X();
        break;
    case AxisSource::DPadY:
        v = device_.DPad.Y();
        break;
    case AxisSource::Triggers:
        v = device_.RightTrigger.value() - device_.LeftTrigger.value();
        break;
    }
    // The dead zone is tested on the unscaled value and cuts without rescaling: with a zone of
    // 0.2, an input of 0.2 gives 0 and 0.3 gives 0.3 times the scale.
    if (std::fabs(v) <= axis.deadZone)
        v = 0.0f;
    return v * axis.scale;
}

float InputState::Override(const AxisDefinition& axis) const {
    if (overrides_.empty()) // no axis held from outside: the usual case in play
        return 0.0f;
    auto it = overrides_.find(axis.name);
    return it == overrides_.end() ? 0.0f : it->second;
}

// Clamping applies to the sum, so a held key at 1 plus a stick at 0.5 reads 1 on a clamped axis
// and 1.5 otherwise.
float InputState::Combine(const AxisDefinition& axis, float keys) const {
    float v = keys + DeviceValue(axis) + Override(axis);
    return axis.clamp ? Mathf::Clamp(v, -1.0f, 1.0f) : v;
}

const AxisDefinition* InputState::LookupAxis(std::string_view name) const {
    const AxisDefinition* a = InputAxes::FindAxis(name);
    // The insertion succeeds only the first time a name is seen, which limits the log to one error
    // even when game code asks every frame. LookupButton shares this set.
    if (!a && reported_.emplace(std::string(name)).second)
        Log::Error("Input axis '{}' is not set up", name);
    return a;
}

const ButtonDefinition* InputState::LookupButton(std::string_view name) const {
    const ButtonDefinition* b = InputAxes::FindButton(name);
    if (!b && reported_.emplace(std::string(name)).second)
        Log::Error("Input button '{}' is not set up", name);
    return b;
}

float InputState::Axis(std::string_view name) const {
    const AxisDefinition* a = LookupAxis(name);
    if (!a)
        return 0.0f;
    // The distance from the start of the table gives the index, which relies on FindAxis returning
    // a pointer into that same table.
    return AxisAt(static_cast<size_t>(a - InputAxes::Axes().data()));
}

// Skips only the key smoothing; device input and overrides count just as they do in Axis.
float InputState::AxisRaw(std::string_view name) const {
    const AxisDefinition* a = LookupAxis(name);
    return a ? Combine(*a, KeyValue(*a)) : 0.0f;
}

bool InputState::AnyOf(const ButtonDefinition& b, const std::bitset<kKeyCodeCount>& set) const {
    return std::any_of(b.keys.begin(), b.keys.end(), [&](KeyCode k) { return set[Index(k)]; });
}

bool InputState::Button(std::string_view name) const {
    const ButtonDefinition* b = LookupButton(name);
    return b && AnyOf(*b, held_);
}

bool InputState::ButtonDown(std::string_view name) const {
    const ButtonDefinition* b = LookupButton(name);
    return b && AnyOf(*b, down_);
}

bool InputState::ButtonUp(std::string_view name) const {
    const ButtonDefinition* b = LookupButton(name);
    // Released in this frame, and no other key of the button still holds it.
    return b && AnyOf(*b, up_) && !AnyOf(*b, held_);
}

} // namespace engine
