// The input layer: a script driving keys, mouse, axes, touches and the controller through the
// frame poll; presses that hold for exactly one frame; axis smoothing; malformed events.

#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputModule.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds the input layer scripted or direct events, steps the engine a frame at a time and reads
// the result through Input, InputManager and InputModule. Events go in first and take effect in
// the frame poll, so each check follows a Frames call. A script's frame numbers match the engine's
// frame count, which is why the checks depend on the exact number of frames stepped before them.
// The fixture's log_ gathers the errors; a count of zero at the end of a test shows that its
// script had no refused line.
class InputTest : public brisal::test::EngineTest {
protected:
    // Looks the module up at each call, so it follows MakeEngine to the new engine; a reference
    // kept across that call would belong to the old one.
    InputModule& In() { return InputModule::Current(); }
    void Play(const char* script) { In().PlayScript(InputScript::Parse(script, "test.input")); }
};

TEST_F(InputTest, ScriptDrivesKeysAxesAndTheController) {
    Play("f2 key down Space\n"
         "f2 axis CameraVertical -0.5\n"
         "f3 controller device Pad One\n"
         "f3 controller stick left 0.5 -1\n"
         "f3 controller trigger right 0.7\n"
         "f3 controller button Action1 down\n"
         "f3 controller dpad -1 0\n"
         "f4 key up Space\n"
         "f4 controller button Action1 up\n");
    // Nothing is due in frame 1, so this shows the state before any event: no key, and a detached
    // device named None.
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(InputManager::ActiveDevice().attached);
    EXPECT_EQ(InputManager::ActiveDevice().name, "None");

    Frames(1); // frame 2
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FLOAT_EQ(Input::GetAxis("CameraVertical"), -0.5f);

    Frames(1); // frame 3: the down edge has passed, the key is still held
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    // The reference is kept through the later frames, and the checks in frames 4 and 5 read the
    // new state through it.
    const InputDevice& pad = InputManager::ActiveDevice();
    EXPECT_TRUE(pad.attached);
    EXPECT_EQ(pad.name, "Pad One");
    EXPECT_FLOAT_EQ(pad.LeftStick.X(), 0.5f);
    EXPECT_FLOAT_EQ(pad.LeftStick.Y(), -1.0f);
    EXPECT_FLOAT_EQ(pad.RightTrigger.value(), 0.7f);
    // A trigger is a value and a button at once: 0.7 is enough to count as pressed.
    EXPECT_TRUE(pad.RightTrigger.WasPressed());
    EXPECT_TRUE(pad.Action1.IsPressed());
    EXPECT_TRUE(pad.Action1.WasPressed());
    EXPECT_TRUE(pad.DPadLeft());
    // The controller is the joystick: its face button is joystick button 0, its stick the axes.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f) << "stick values are not smoothed";
    EXPECT_FLOAT_EQ(Input::GetAxis("DPadX"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Triggers"), 0.7f);

    Frames(1); // frame 4
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(pad.Action1.WasReleased());
    // The script never lets go of the trigger, so in frame 4 only its down edge is gone while
    // IsPressed stays true.
    EXPECT_FALSE(pad.RightTrigger.WasPressed()) << "held since the last frame";
    EXPECT_TRUE(pad.RightTrigger.IsPressed());

    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space)) << "an up edge lasts one frame";
    EXPECT_FALSE(pad.Action1.WasReleased());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Presses each control by its script name in frame 1 and lets it go in frame 2, checking the named
// control, the attached flag and the joystick keys. The number beside a name is its joystick
// button; -1 marks the triggers, which have none.
TEST_F(InputTest, EveryControllerButtonIsItsJoystickButton) {
    // The script's button names and the device's controls are two tables that must agree.
    const std::pair<const char*, int> buttons[] = {
        {"Action1", 0},     {"Action2", 1}, {"Action3", 2}, {"Action4", 3},      {"LeftBumper", 4},
        {"RightBumper", 5}, {"Back", 6},    {"Command", 7}, {"LeftTrigger", -1}, {"RightTrigger", -1}};
    for (auto [name, joystick] : buttons) {
        // A new engine for each name starts the frame count again, so f1 is due in the next step,
        // and no button from the last round is still held.
        MakeEngine({});
        Play((std::string("f1 controller button ") + name + " down\nf2 controller button " + name + " up\n")
                 .c_str());
        Frames(1);
        InputDevice& pad = InputManager::ActiveDevice();
        // An assertion rather than an expectation, as the next line follows the pointer.
        ASSERT_NE(pad.FindButton(name), nullptr) << name;
        EXPECT_TRUE(pad.FindButton(name)->WasPressed()) << name;
        EXPECT_TRUE(pad.attached) << name;
        // All eight keys are read, so a control that also set a neighbour's key would fail. For a
        // trigger, b never equals -1 and every key must be up.
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(Input::GetKey(JoystickButtonKey(b)), b == joystick) << name << " joystick " << b;
        Frames(1);
        EXPECT_TRUE(pad.FindButton(name)->WasReleased()) << name;
    }
    // Jump is a button name for Input, not a control of the device, so the lookup gives null.
    EXPECT_EQ(InputManager::ActiveDevice().FindButton("Jump"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Raw values jump straight to -1, 0 or 1, while GetAxis moves toward them by sensitivity times the
// frame's time.
TEST_F(InputTest, KeysSmoothGetAxisButNotGetAxisRaw) {
    In().PressKey(KeyCode::D);
    Frames(1);
    // Read after the frame has run, so it is the time that frame used. At 1/60 s a frame the step
    // is 3 / 60 = 0.05.
    const float step = 3.0f * Time::unscaledDeltaTime(); // sensitivity 3 per second
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), step, 1e-5f);
    // From 0.05 the axis needs 19 more steps to reach 1; 30 leave room and also show that it stops
    // there.
    Frames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    // The opposite key snaps through zero first; the positive key wins while both are held.
    In().PressKey(KeyCode::LeftArrow);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    In().ReleaseKey(KeyCode::D);
    // The smoothed value goes from 1 to 0 and one step down within this frame, giving -0.05.
    // Without the snap it would be 0.95.
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -step, 1e-5f);

    // Only one step away from zero, the axis is back at rest after a single frame.
    In().ReleaseKey(KeyCode::LeftArrow);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f) << "gravity pulls back at the same rate";
}

TEST_F(InputTest, MouseMovesAndWheelGiveTheMouseAxesForOneFrame) {
    // The move in frame 1 only sets the starting point; frame 2 then moves by (30, -10). The mouse
    // axes take a tenth of that, 3 and -1, and the wheel's 2 reads as 0.2 on its axis but as 2 in
    // mouseScrollDelta.
    Play("f1 mouse move 100 100\n"
         "f2 mouse move 130 90\n"
         "f2 mouse wheel 2\n"
         "f2 mouse down 1\n"
         "f4 axis Mouse X 0.5\n"); // an axis name with a space
    Frames(2);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 90, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetButton("Fire2"));
    // Frame 3 has no events: movement and wheel fall back to zero by themselves, while the mouse
    // button stays held until an up event.
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    // A scripted axis value is given as it is, without the factor that pixel movement gets.
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Compares the two ways to read an axis, by an AxisId made once and by name, over keys, mouse,
// stick and a scripted axis value.
TEST_F(InputTest, AnAxisFoundOnceReadsAsItsName) {
    Play("f1 key down D\n"
         "f1 mouse move 100 100\n"
         "f2 mouse move 130 90\n"
         "f2 mouse wheel 2\n"
         "f2 controller stick right 0.25 -0.5\n"
         "f3 axis Mouse X 0.5\n"
         "f3 key down LeftArrow\n"
         "f4 key up D\n");
    // Filled in the table's order, so ids[i] and Axes()[i] are the same axis in the loop below.
    std::vector<AxisId> ids;
    for (const AxisDefinition& a : InputAxes::Axes())
        ids.emplace_back(a.name);
    // Runs two frames past the last event, so held keys, smoothing and the return of mouse
    // movement to zero are compared too.
    for (int frame = 1; frame <= 6; ++frame) {
        Frames(1);
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::string& name = InputAxes::Axes()[i].name;
            // Exact equality is meant: both reads come in the same frame and must give the same
            // number, not a close one.
            EXPECT_EQ(Input::GetAxis(ids[i]), Input::GetAxis(name)) << name << " frame " << frame;
        }
    }
    // LeftArrow is still held after D went up in frame 4, so the axis is below zero here. Two
    // reads that both gave 0 would have passed the loop.
    EXPECT_NE(Input::GetAxis(AxisId("Horizontal")), 0.0f) << "the keys were read, not a default";
    EXPECT_EQ(Input::GetAxis(AxisId("Sideways")), 0.0f);
    EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Sideways'"), 1) << "an unknown name is reported once either way";
}

// A window lays the 1600 x 900 reference screen out scaled by the smaller ratio and centred; a
// script's positions follow it, its movement reads in reference pixels, and the real pointer
// (SetMousePosition, as the window's events feed it) is left as it comes.
TEST_F(InputTest, ScriptedPositionsLandThroughTheWindowsLayoutAndMoveInReferencePixels) {
    struct Case {
        int width, height;
        float scale;
        Vector2 offset;
    };
    const Case cases[] = {
        {1600, 900, 1.0f, {0, 0}},     {1280, 720, 0.8f, {0, 0}},      {1920, 1080, 1.2f, {0, 0}},
        {1024, 768, 0.64f, {0, 96}},   {2560, 1080, 1.2f, {320, 0}},   {0, 0, 1.0f, {0, 0}},
    };
    // For 1024 x 768 the ratios are 0.64 and 0.853; the smaller makes the picture 576 high, and
    // half of the 192 left over is the offset of 96. For 2560 x 1080 the height decides: 1.2 gives
    // a width of 1920 and 320 at each side. A window of no size keeps scale 1 and no offset.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const PointerLayout layout = PointerLayout::For(c.width, c.height);
        EXPECT_NEAR(layout.scale, c.scale, 1e-5f);
        EXPECT_NEAR(layout.offset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(layout.offset.y, c.offset.y, 1e-3f);
        // The reference screen's centre is the screen's centre whenever it has an area.
        if (c.width > 0) {
            EXPECT_NEAR(layout.Place(Vector2(800, 450)).x, c.width / 2.0f, 1e-3f);
            EXPECT_NEAR(layout.Place(Vector2(800, 450)).y, c.height / 2.0f, 1e-3f);
        }
    }

    In().State().SetPointerLayout(PointerLayout::For(1024, 768));
    // The script's frames are counted from the present one, so its first event is due in the next
    // step whatever ran before.
    const int start = Time::frameCount();
    Play(("f" + std::to_string(start + 1) + " mouse move 800 450\n" + "f" + std::to_string(start + 2) +
          " mouse move 900 400\n" + "f" + std::to_string(start + 2) + " touch began 0 100 100\n" + "f" +
          std::to_string(start + 3) + " touch moved 0 150 100\n")
             .c_str());
    Frames(2);
    // The centre (800, 450) lands at (512, 384). The second position is 100 right and 50 down the
    // number line from it in reference pixels, which the scale turns into 64 and 32.
    EXPECT_EQ(Input::mousePosition(), Vector3(512 + 100 * 0.64f, 384 - 50 * 0.64f, 0));
    // The axis is a tenth of the 100 reference pixels; taken from the 64 screen pixels it would be
    // 6.4.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.0f) << "100 reference pixels to the right";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -5.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    // 100 * 0.64 = 64 both ways, with the layout's offset of 96 added to y only.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(64, 96 + 64));
    Frames(1);
    // The delta is in reference pixels, 150 - 100 = 50, although the position below moves just 32,
    // from 64 to 96.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 50.0f, 1e-4f);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(96, 96 + 64));

    // The first call and its frame set a known starting point; only the movement from there to
    // (200, 100) is measured.
    In().SetMousePosition(Vector2(100, 100));
    Frames(1);
    In().SetMousePosition(Vector2(200, 100));
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0)) << "the real pointer is not laid out again";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.0f) << "100 screen pixels";
}

// Follows four fingers by frame. Touches are listed in the order they began, so an index can
// change its finger when an earlier one ends, and the checks read fingerId to tell which it is.
TEST_F(InputTest, TouchesMoveThroughTheirPhases) {
    Play("f1 touch began 0 100 200\n"
         "f2 touch moved 0 110 195\n"
         "f2 touch began 3 500 500\n"
         "f4 touch ended 0 110 195\n"
         "f6 touch began 1 120 200\n" // soon after and near the tap: a second tap
         "f7 touch ended 1 120 200\n"
         "f40 touch began 2 120 200\n"); // too late: a new first tap
    const float dt = 1.0f / 60.0f;
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, dt, 1e-5f);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    // Finger 0 has no event in frame 3: it stays listed, but as Stationary and with its delta
    // cleared.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    // The finger ends where it last moved to in frame 2, so in frame 4 two frames have passed
    // since then.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2 * dt, 1e-5f) << "seconds since it last moved";
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1) << "an ended finger is gone the next frame";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).tapCount, 2);
    // Steps from frame 6 to frame 40. Finger 1 ended in frame 7 and is gone, so index 1 is now
    // finger 2, behind finger 3, which was never lifted.
    Frames(34);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).tapCount, 1);

    // Two touches exist, so index 5 is refused with one logged error and the test goes on.
    Input::GetTouch(5);
    EXPECT_EQ(log_.Count(LogLevel::Error, "out of range"), 1);
}

TEST_F(InputTest, MalformedScriptLinesAreReportedWithTheirLineAndSkipped) {
    const char* bad[] = {
        "f1 key down Spcae",
        "infs key down A", // a time that never comes
        "f1 key press Space",
        "f1 mouse move 10",
        "f1 mouse down 9",
        "f1 axis Sideways 1",
        "f1 axis Horizontal fast",
        "f1 axis Mouse Z 1",
        "f1 axis 1",
        "f1 joystick down 20",
        "f1 touch pressed 0 1 2",
        "f1 controller stick middle 0 0",
        "f1 controller trigger left 2",
        "f1 controller button Jump down",
        "f1 controller wiggle",
    };
    // One good line stands first, so bad[i] is on line i + 2, and the single kept event shows that
    // the refused lines do not spoil the rest.
    std::string text = "f1 key down A\n";
    for (const char* b : bad)
        text += std::string(b) + "\n";
    InputScript script = InputScript::Parse(text, "bad.input");
    EXPECT_EQ(script.ErrorCount(), static_cast<int>(std::size(bad)));
    ASSERT_EQ(script.Events().size(), 1u);
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_EQ(log_.Count(LogLevel::Error, "bad.input:" + std::to_string(i + 2) + ":"), 1) << bad[i];

    // Events queued from code are checked the same way; the run goes on.
    InputEvent e{5, -1, "key", {"down", "Nope"}, 12};
    // The error comes at the call, before any frame runs, and names the line number the event
    // carries, here 12.
    In().Queue(e);
    EXPECT_EQ(log_.Count(LogLevel::Error, "line 12"), 1);
    // Moved only after its counts were checked. A script with refused lines still plays its good
    // ones, so A goes down in the next frame.
    In().PlayScript(std::move(script));
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, UnknownAxisAndButtonNamesAreReportedOnce) {
    Frames(1);
    // GetAxis and GetAxisRaw share one report for a name, as GetButton and GetButtonDown do, so
    // code asking each frame does not fill the log.
    EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_FALSE(Input::GetButtonDown("Fire9"));
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Sideways'"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Fire9'"), 1);
}

TEST(InputAxesTest, EveryAxisIsFoundByItsNameAndNoNearMiss) {
    // Asked by a copy of the name, not the table's own text.
    const auto& axes = InputAxes::Axes();
    for (size_t i = 0; i < axes.size(); ++i) {
        const std::string name = axes[i].name;
        // Compares addresses, so the entry itself must be found. Two axes of the same name would
        // fail here too, as one lookup cannot give both.
        EXPECT_EQ(InputAxes::FindAxis(name), &axes[i]) << name;
    }
    // The misses cover an empty name, cut and lengthened names, another case and a trailing space:
    // only the exact name matches.
    for (const char* miss : {"", "Mouse", "Mouse Z", "mouse x", "Mouse XX", "DPad", "Horizonta", "X", "Triggers "})
        EXPECT_EQ(InputAxes::FindAxis(miss), nullptr) << '"' << miss << '"';
}

TEST_F(InputTest, EachEngineReadsItsOwnInput) {
    // The input layer is kept between reads: an engine made inside another, or where an ended
    // one stood, must still read its own keys.
    In().PressKey(KeyCode::Space);
    Frames(1);
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    {
        // The inner engine becomes the current one when made, so the static Input calls read its
        // keys until the block ends.
        Engine inner;
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
        InputModule::Current().PressKey(KeyCode::Return);
        inner.Step();
        EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    }
    // The outer engine is current again, with its Space still held and no trace of the Return
    // pressed in the inner one.
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    for (int i = 0; i < 3; ++i) {
        MakeEngine({}); // most often given the memory of the engine it replaces
        EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << i;
        // Leaves a key held for the next round to find if the new engine were read through the old
        // one's input.
        In().PressKey(KeyCode::Space);
        Frames(1);
        EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << i;
    }
}

TEST_F(InputTest, TimeEventsComeInTheFrameAfterTheirTimeAndQuitIsNoted) {
    // Three frames of 1/60 s make 0.05 s, so the key is due in frame 4. The quit in frame 5 comes
    // between the checks after frames 4 and 6.
    Play("0.05s key down Return\n"
         "f5 quit\n");
    Frames(3); // the clock reaches 0.05 s in this frame
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    Frames(1); // the first frame after it
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(In().quitRequested());
    Frames(2);
    EXPECT_TRUE(In().quitRequested());
}

// The input layer plays a script that waits as the program does: the key below the wait goes
// down in the frame after the one that logged the text.
TEST_F(InputTest, AScriptWaitingForALogLineGoesOnInTheFrameAfterIt) {
    // Lines above the wait keep their own frames, so A goes down in frame 2. Below it, f1 counts
    // from the moment the text is logged.
    Play("f2 key down A\n"
         "wait log \"[GameManager] Level '5. Beach' ready\"\n"
         "f1 key down B\n");
    Frames(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    // Five frames have passed without the text, so B must still be up although its number is only
    // 1.
    Frames(2);
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    // The logged line goes on after the awaited text; holding that text is enough to end the wait.
    Log::Info("[GameManager] Level '5. Beach' ready: IsGame"); // as frame 5 ends
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_EQ(Time::frameCount(), 6);
}

} // namespace
