#pragma once
// Turns the frame's input into UI events for one event system: navigation (move with repeat,
// submit, cancel) to the selected object, then pointer events from touches, or from the mouse
// when no finger is down (left button presses, hover, drag, wheel).

#include "engine/ui/EventData.h"

#include <map>
#include <string>

namespace engine {

class EventSystem;

/// Which input names the UI reads and how fast held navigation repeats.
struct UiInputSettings {
    /// Axis and button names of navigation, submit and cancel.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    /// Repeats per second of a held direction, after the first repeat delay.
    float inputActionsPerSecond = 10.0f;
    /// Seconds a direction is held before it repeats.
    float repeatDelay = 0.5f;
};

class UiInputProcessor {
public:
    /// One frame: navigation first, then pointers.
    void Process(EventSystem& system, const UiInputSettings& settings);
    /// The last state of a pointer (-1 the mouse, else a finger id); null when it is unknown.
    const PointerEventData* Pointer(int pointerId) const;
    /// Sends exit to whatever the pointers are over (the event system is switched off).
    void Clear();

private:
    struct PointerState {
        PointerEventData data;
        bool held = false;
        /// The last ray cast, repeated only when something it reads has changed.
        RaycastMemo raycast;
    };
    void Navigate(EventSystem& system, const UiInputSettings& settings);
    void ProcessPointer(EventSystem& system, PointerState& p, Vector2 position, bool pressed, bool released);
    void Press(EventSystem& system, PointerState& p, GameObject* hit);
    void Release(PointerState& p, GameObject* hit);
    void Drag(EventSystem& system, PointerState& p);
    static void EnterExit(PointerEventData& e, GameObject* newEnter);

    std::map<int, PointerState> pointers_;
    Vector2 lastMove_{0, 0};
    int consecutiveMoves_ = 0;
    bool moveHeld_ = false; // a direction past the dead zone was held last frame
    float prevActionTime_ = -1000.0f;
};

} // namespace engine
