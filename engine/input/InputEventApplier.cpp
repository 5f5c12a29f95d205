/*
 * Checks one parsed input event and, when given a state, carries it out there. Apply picks a
 * function by the device word, and that function checks the count, words and ranges of the values
 * before it touches the state. A rejected event therefore changes nothing and leaves its reason in
 * `why`. With a null state the same path runs as a check only, which is how InputScript::Parse and
 * InputModule::Queue test events ahead of time, so a new rule added here holds for both.
 */
#include "engine/input/InputEventApplier.h"

#include "engine/input/InputAxes.h"
#include "engine/input/InputState.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// The whole word must be a number: "12px" fails because parsing stops before the end, and "inf"
// and "nan" parse but are refused by isfinite.
bool ToFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// As for ToFloat, nothing may follow the digits, so "1.5" is refused; a number too large for int
// fails through `ec`.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The largest finger id a script may name; devices report a handful, and an id far out of range
// is a typing mistake, not a finger.
constexpr int kMaxFinger = 255;

/// Reads "down" / "up".
bool ToPress(const std::string& s, bool& down) {
    if (s == "down" || s == "up") {
        down = s == "down";
        return true;
    }
    return false;
}

// Returns false so that a caller can set the reason and reject the event in one return statement.
bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// `n` counts all of the event's words after the device, including the leading one such as "down",
// while the message counts only the values after that word. For "key down" with n = 2 it says that
// 'key down' takes 1 value(s).
bool Count(const InputEvent& e, size_t n, std::string& why) {
    if (e.args.size() == n)
        return true;
    return Fail(why, InputScript::Quote(e.device + (e.args.empty() ? "" : " " + e.args[0])) + " takes " +
                         std::to_string(n - 1) + " value(s)");
}

bool ApplyKey(const InputEvent& e, InputState* s, std::string& why) {
    bool down = false;
    if (!Count(e, 2, why))
        return false;
    if (!ToPress(e.args[0], down))
        return Fail(why, "expected 'key down|up NAME'");
    auto key = KeyCodeFromName(e.args[1]);
    // None is a name the lookup may know, but it is no key that can be pressed.
    if (!key || *key == KeyCode::None)
        return Fail(why, "unknown key " + InputScript::Quote(e.args[1]));
    if (s)
        s->SetKey(*key, down);
    return true;
}

// Reads args[0] without a check of its own: Apply has already turned away events without values.
bool ApplyMouse(const InputEvent& e, InputState* s, std::string& why) {
    const std::string& what = e.args[0];
    if (what == "move") {
        Vector2 p;
        if (!Count(e, 3, why))
            return false;
        if (!ToFloat(e.args[1], p.x) || !ToFloat(e.args[2], p.y))
            return Fail(why, "'mouse move' needs two numbers");
        if (s)
            s->SetScriptedMousePosition(p);
        return true;
    }
    if (what == "wheel") {
        Vector2 d(0, 0);
        // One number is vertical movement and leaves x at 0; two are x and y. The size is tested
        // before args[2] is read, so "mouse wheel" alone or with three numbers ends in the
        // message.
        if (e.args.size() == 2 ? !ToFloat(e.args[1], d.y)
                               : e.args.size() != 3 || !ToFloat(e.args[1], d.x) || !ToFloat(e.args[2], d.y))
            return Fail(why, "'mouse wheel' needs a number (or x and y)");
        if (s)
            s->AddScroll(d);
        return true;
    }
    bool down = false;
    int button = 0;
    if (!ToPress(what, down))
        return Fail(why, "expected 'mouse move|down|up|wheel ...'");
    if (!Count(e, 2, why))
        return false;
    if (!ToInt(e.args[1], button) || button < 0 || button > 6)
        return Fail(why, "mouse button must be 0..6");
    // Mouse buttons are set as keys, through the same SetKey as the keyboard and joystick buttons.
    if (s)
        s->SetKey(MouseButtonKey(button), down);
    return true;
}

bool ApplyAxis(const InputEvent& e, InputState* s, std::string& why) {
    float v = 0;
    if (e.args.size() < 2)
        return Fail(why, "expected 'axis NAME VALUE'");
    // Some axis names have spaces ("Mouse X"): every word but the last is the name.
    std::string name = e.args[0];
    // "axis Mouse X 0.5" arrives as the words Mouse, X and 0.5; the loop stops before the last one
    // and gives the name "Mouse X".
    for (size_t i = 1; i + 1 < e.args.size(); ++i)
        name += " " + e.args[i];
    if (!InputAxes::FindAxis(name))
        return Fail(why, "unknown axis " + InputScript::Quote(name));
    if (!ToFloat(e.args.back(), v))
        return Fail(why, "axis value " + InputScript::Quote(e.args.back()) + " is not a number");
    if (s)
        s->SetAxisOverride(name, v);
    return true;
}

bool ApplyJoystick(const InputEvent& e, InputState* s, std::string& why) {
    bool down = false;
    int button = 0;
    if (!Count(e, 2, why))
        return false;
    if (!ToPress(e.args[0], down))
        return Fail(why, "expected 'joystick down|up N'");
    if (!ToInt(e.args[1], button) || button < 0 || button > 19)
        return Fail(why, "joystick button must be 0..19");
    if (s)
        s->SetKey(JoystickButtonKey(button), down);
    return true;
}

bool ApplyTouch(const InputEvent& e, InputState* s, std::string& why) {
    int finger = 0;
    Vector2 p;
    if (!Count(e, 4, why))
        return false;
    // The phase is tried as written first, and only then with its first letter raised; the other
    // letters are left alone.
    auto phase = EnumFromName<TouchPhase>(e.args[0]);
    if (!phase) {
        // Scripts write phases in lower case ("began").
        std::string cap = e.args[0];
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a char above 127 may be.
        if (!cap.empty())
            cap[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cap[0])));
        phase = EnumFromName<TouchPhase>(cap);
    }
    if (!phase)
        return Fail(why, "unknown touch phase " + InputScript::Quote(e.args[0]));
    if (!ToInt(e.args[1], finger) || !ToFloat(e.args[2], p.x) || !ToFloat(e.args[3], p.y))
        return Fail(why, "'touch' needs a finger id and two numbers");
    // Tested apart from the parsing above, so a number that is merely out of range gets a message
    // naming the limits.
    if (finger < 0 || finger > kMaxFinger)
        return Fail(why, "touch finger id must be 0.." + std::to_string(kMaxFinger));
    if (s)
        s->SetScriptedTouch(finger, *phase, p);
    return true;
}

bool ApplyController(const InputEvent& e, InputState* s, std::string& why) {
    const std::string& what = e.args[0];
    // Null exactly when `s` is, so a test of either one covers both below.
    InputDevice* d = s ? &s->Device() : nullptr;
    if (what == "device") {
        if (e.args.size() < 2)
            return Fail(why, "'controller device' needs a name");
        if (d) {
            // The name may have several words, which are joined again with single blanks. The old
            // name is cleared first, or the new one would be appended to it.
            d->name.clear();
            for (size_t i = 1; i < e.args.size(); ++i)
                d->name += (i > 1 ? " " : "") + e.args[i];
            d->attached = true;
        }
        return true;
    }
    if (what == "stick" || what == "dpad") {
        bool isPad = what == "dpad";
        // Position of the X value. "controller stick left 0.5 -1" has its numbers at 2 and 3, four
        // words in all; "controller dpad 0 1" has no side word, so they are at 1 and 2 of three.
        size_t first = isPad ? 1 : 2;
        if (!Count(e, first + 2, why))
            return false;
        if (!isPad && e.args[1] != "left" && e.args[1] != "right")
            return Fail(why, "expected 'controller stick left|right X Y'");
        Vector2 v;
        if (!ToFloat(e.args[first], v.x) || !ToFloat(e.args[first + 1], v.y))
            return Fail(why, "'controller " + what + "' needs two numbers");
        if (d) {
            (isPad ? d->DPad : e.args[1] == "left" ? d->LeftStick : d->RightStick).Set(v);
            // Every controller event that is applied marks the device attached, so a script need
            // not start with 'controller device'.
            d->attached = true;
        }
        return true;
    }
    if (what == "trigger") {
        float v = 0;
        if (!Count(e, 3, why))
            return false;
        if (e.args[1] != "left" && e.args[1] != "right")
            return Fail(why, "expected 'controller trigger left|right V'");
        // InputControl::Set stores what it is given, so the range has to be enforced here; sticks
        // and the pad clamp in their own Set.
        if (!ToFloat(e.args[2], v) || v < 0 || v > 1)
            return Fail(why, "trigger value must be 0..1");
        if (d) {
            (e.args[1] == "left" ? d->LeftTrigger : d->RightTrigger).Set(v);
            d->attached = true;
        }
        return true;
    }
    if (what == "button") {
        bool down = false;
        if (!Count(e, 3, why))
            return false;
        if (!ToPress(e.args[2], down))
            return Fail(why, "expected 'controller button NAME down|up'");
        // These buttons are set through their joystick key and not on the device's control, so
        // "controller button Action1 down" and "joystick down 0" make the same change.
        static constexpr std::pair<const char*, int> kJoystick[] = {
            {"Action1", 0},    {"Action2", 1},     {"Action3", 2}, {"Action4", 3},
            {"LeftBumper", 4}, {"RightBumper", 5}, {"Back", 6},    {"Command", 7},
        };
        for (auto [name, button] : kJoystick)
            if (e.args[1] == name) {
                if (s) {
                    s->SetKey(JoystickButtonKey(button), down);
                    d->attached = true;
                }
                return true;
            }
        // The triggers are analog and have no entry in the table above; as buttons they go
        // straight to 1 or 0.
        if (e.args[1] == "LeftTrigger" || e.args[1] == "RightTrigger") {
            if (d) {
                (e.args[1] == "LeftTrigger" ? d->LeftTrigger : d->RightTrigger).Set(down ? 1.0f : 0.0f);
                d->attached = true;
            }
            return true;
        }
        return Fail(why, "unknown controller button " + InputScript::Quote(e.args[1]));
    }
    return Fail(why, "expected 'controller stick|trigger|button|dpad|device ...'");
}

} // namespace

bool InputEventApplier::Apply(const InputEvent& e, InputState* state, std::string& why) {
    // Only checked here, with no change of the state: InputModule::Queue acts on a quit itself,
    // before it would call this.
    if (e.device == "quit")
        return e.args.empty() || Fail(why, "'quit' takes no values");
    // The functions below rely on this when they read args[0].
    if (e.args.empty())
        return Fail(why, InputScript::Quote(e.device) + " needs values");
    if (e.device == "key")
        return ApplyKey(e, state, why);
    if (e.device == "mouse")
        return ApplyMouse(e, state, why);
    if (e.device == "axis")
        return ApplyAxis(e, state, why);
    if (e.device == "joystick")
        return ApplyJoystick(e, state, why);
    if (e.device == "touch")
        return ApplyTouch(e, state, why);
    if (e.device == "controller")
        return ApplyController(e, state, why);
    return Fail(why, "unknown device " + InputScript::Quote(e.device));
}

} // namespace engine
