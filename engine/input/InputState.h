#pragma once
// Everything the input layer knows about one frame: keys and buttons held, pressed and released,
// the pointer, wheel, touches, named-axis values and the game controller. The input module
// changes it at the input poll; `Input` reads it.

#include "engine/input/InputAxes.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerLayout.h"
#include "engine/input/Touch.h"
#include "engine/math/Types.h"

#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputState {
public:
    /// Nothing held, pointer at the origin.
    InputState();

    // --- frame steps (the input module calls these) ---
    /// Starts a frame: last frame's presses and releases end, touches age, the wheel stops.
    void BeginFrame();
    /// Ends the poll: pointer movement, controller buttons and smoothed axes are worked out.
    void EndPoll(float unscaledDeltaTime);

    // --- changes ---
    void SetKey(KeyCode key, bool down);
    /// Pointer position and wheel movement of this frame.
    void SetMousePosition(Vector2 position) { mousePosition_ = position; }
    /// A script's pointer position, in the reference screen's pixels (see PointerLayout); the
    /// frame's pointer movement is then read in those pixels too.
    void SetScriptedMousePosition(Vector2 scripted);
    /// How scripted positions land on the screen (the window sets it as its screen changes;
    /// headless it stays the identity).
    void SetPointerLayout(const PointerLayout& layout) { pointerLayout_ = layout; }
    const PointerLayout& pointerLayout() const { return pointerLayout_; }
    void AddScroll(Vector2 delta) { scroll_ += delta; }
    /// Holds a named axis at a value (on top of its keys and device) until set again.
    void SetAxisOverride(std::string_view axis, float value);
    /// A finger event; `phase` Began adds the finger, Ended/Canceled remove it next frame.
    void SetTouch(int fingerId, TouchPhase phase, Vector2 position);
    /// A script's finger event, its position in the reference screen's pixels as the pointer's.
    void SetScriptedTouch(int fingerId, TouchPhase phase, Vector2 scripted);
    InputDevice& Device() { return device_; }
    /// Reports every finger (true) or only the one down longest (false).
    void SetMultiTouchEnabled(bool value) { multiTouch_ = value; }

    // --- queries ---
    bool Key(KeyCode key) const { return Valid(key) && held_[Index(key)]; }
    bool KeyDown(KeyCode key) const { return Valid(key) && down_[Index(key)]; }
    bool KeyUp(KeyCode key) const { return Valid(key) && up_[Index(key)]; }
    /// Any key or mouse button held / pressed this frame.
    bool AnyKey() const { return held_.any(); }
    bool AnyKeyDown() const { return down_.any(); }
    Vector2 MousePosition() const { return mousePosition_; }
    Vector2 MouseDelta() const { return mouseDelta_; }
    Vector2 Scroll() const { return scroll_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool MultiTouchEnabled() const { return multiTouch_; }
    /// The fingers reported to game code: all of them, or at most the first with multi-touch off.
    int ReportedTouchCount() const {
        const int all = static_cast<int>(touches_.size());
        return multiTouch_ || all < 1 ? all : 1;
    }
    const InputDevice& Device() const { return device_; }

    /// A named axis, keys smoothed; 0 with one error per unknown name.
    float Axis(std::string_view name) const;
    /// The axis at `index` of InputAxes::Axes(), as Axis reads it.
    float AxisAt(size_t index) const { return Combine(InputAxes::Axes()[index], smoothed_[index]); }
    /// A named axis, keys as -1, 0 or 1; 0 with one error per unknown name.
    float AxisRaw(std::string_view name) const;
    /// A named button held / pressed / released; false with one error per unknown name.
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;

private:
    static bool Valid(KeyCode key) {
        return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCodeCount;
    }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    float KeyValue(const AxisDefinition& axis) const;
    float DeviceValue(const AxisDefinition& axis) const;
    float Override(const AxisDefinition& axis) const;
    float Combine(const AxisDefinition& axis, float keys) const;
    const AxisDefinition* LookupAxis(std::string_view name) const;
    const ButtonDefinition* LookupButton(std::string_view name) const;
    bool AnyOf(const ButtonDefinition& b, const std::bitset<kKeyCodeCount>& set) const;
    /// Works out a touch's deltaTime and tapCount at the end of the poll.
    void TimeTouch(Touch& t);
    /// A finger event at a screen position whose movement counts `motionScale` per pixel.
    void PlaceTouch(int fingerId, TouchPhase phase, Vector2 position, float motionScale);

    std::bitset<kKeyCodeCount> held_, down_, up_;
    Vector2 mousePosition_{0, 0};
    Vector2 lastMousePosition_{0, 0};
    Vector2 mouseDelta_{0, 0};
    PointerLayout pointerLayout_;
    bool scriptedMove_ = false; // a script placed the pointer in this poll
    Vector2 scroll_{0, 0};
    std::map<std::string, float, std::less<>> overrides_;
    std::vector<float> smoothed_; // per axis of InputAxes::Axes(), the key part
    std::vector<Touch> touches_;
    double clock_ = 0;                 // unscaled seconds summed over the polls
    std::map<int, double> lastChange_; // per finger: when its touch last changed
    double lastTapEnd_ = -1000;        // when and where the last tap ended, and its count
    Vector2 lastTapPosition_{0, 0};
    int lastTapCount_ = 0;
    InputDevice device_;
    bool multiTouch_ = true;
    mutable std::set<std::string, std::less<>> reported_;
};

} // namespace engine
