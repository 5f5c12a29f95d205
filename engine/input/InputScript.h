#pragma once
// A scripted input timeline for headless runs. One event a line:
//
//   # comment
//   f120  key down Space        at frame 120 (names as KeyCode: Space, Return, A or a, Alpha1,
//                               UpArrow, LeftShift, F1, Mouse0, JoystickButton7, ...)
//   2.5s  key up Space          in the first frame after 2.5 s of unscaled time
//   f130  mouse move 640 360    pointer position in pixels, origin bottom-left
//   f131  mouse down 0          mouse button 0..6 (also: mouse up N, mouse wheel DY, mouse wheel DX DY)
//   f140  axis Horizontal 1     holds a named axis at a value until set again (names may have
//                               spaces: axis Mouse X 0.5)
//   f150  joystick down 7       joystick button 0..19 (also: joystick up N)
//   f160  touch began 0 100 200 phase, finger id, x, y (phases: began, moved, stationary, ended, canceled)
//   f170  controller stick left 0.5 -1   (also: controller trigger left|right V,
//                                          controller button NAME down|up, controller dpad X Y,
//                                          controller device NAME)
//   f200  quit                  ends the run
//
// Controller buttons: Action1..Action4, LeftBumper, RightBumper, Back, Command, LeftTrigger,
// RightTrigger. A malformed line (bad time, device, name or value) is reported with its line
// number and skipped. The input layer (InputModule) applies the events at its poll.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputEvent {
    int frame = -1;      // when >= 0: the frame it happens in
    double seconds = -1; // otherwise: the unscaled time it happens at
    std::string device;  // key, mouse, axis, joystick, touch, controller, quit
    /// The words after the device.
    std::vector<std::string> args;
    /// Line number in the script (0 when made in code).
    int line = 0;
};

class InputScript {
public:
    /// Parses the text; `source` names it in error messages.
    static InputScript Parse(std::string_view text, std::string_view source = "input script");
    /// Reads and parses a file; an unreadable file is logged and gives an empty script.
    static InputScript Load(const std::string& path);

    const std::vector<InputEvent>& Events() const { return events_; }
    int ErrorCount() const { return errors_; }
    /// Removes and returns the events due by `frame` / `seconds`, in written order.
    std::vector<InputEvent> TakeDue(int frame, double seconds);

private:
    std::vector<InputEvent> events_;
    int errors_ = 0;
};

} // namespace engine
