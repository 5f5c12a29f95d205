// The controller's shared values: sticks (the right one's y negated), pad, and the trigger axis
// of the radial menus.

#include "characters/input/ControllerManager.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"

namespace brisal::test {
namespace {

using engine::KeyCode;
using engine::Vector2;

// Fixture with one ControllerManager. Its results are static, so the tests feed the input module,
// run a frame and read the class itself, without keeping a pointer to the component.
class ControllerManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject::Create("Controller")->AddComponent<ControllerManager>();
        // One frame lets the component start before a test sets its input.
        Frames(1);
    }
    engine::InputModule& Input() { return engine::InputModule::Current(); }
};

TEST_F(ControllerManagerTest, SticksAndPadAreSharedEachFrame) {
    // The first argument picks the stick: true is the left one, false the right one.
    Input().SetStick(true, {0.3f, -0.6f});
    Input().SetStick(false, {0.2f, 0.9f});
    Input().SetDPad({-1, 0});
    Frames(1);
    // Exact comparison works because the values are passed on unscaled, apart from the sign of the
    // right stick's y: 0.9 becomes -0.9.
    EXPECT_EQ(ControllerManager::JoyL, Vector2(0.3f, -0.6f));
    EXPECT_EQ(ControllerManager::JoyR, Vector2(0.2f, -0.9f)); // pushed up reads negative
    EXPECT_EQ(ControllerManager::DPad, Vector2(-1, 0));
    ASSERT_NE(ControllerManager::inputDevice, nullptr);
}

// The left side is settled first: its trigger, then its bumper, which counts as a full -1. The
// right side matters only when both are idle, so 0.3 left against 0.9 right gives -0.3, and a left
// bumper beats a right trigger at 0.5.
TEST_F(ControllerManagerTest, TriggersAxisLeftNegativeRightPositiveLeftWins) {
    struct Case {
        const char* what;
        float left, right;
        bool leftBumper, rightBumper;
        float axis;
    };
    const Case cases[] = {
        {"nothing", 0, 0, false, false, 0.0f},
        {"left trigger", 0.4f, 0, false, false, -0.4f},
        {"right trigger", 0, 0.7f, false, false, 0.7f},
        {"left bumper", 0, 0, true, false, -1.0f},
        {"right bumper", 0, 0, false, true, 1.0f},
        {"both triggers", 0.3f, 0.9f, false, false, -0.3f},
        {"right trigger over left bumper", 0, 0.5f, true, false, -1.0f},
        {"left trigger over its bumper", 0.2f, 0, true, false, -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both triggers and both bumpers are set in every case, releases included, because input
        // held from one case would leak into the next.
        Input().SetTrigger(true, c.left);
        Input().SetTrigger(false, c.right);
        c.leftBumper ? Input().PressKey(KeyCode::JoystickButton4) : Input().ReleaseKey(KeyCode::JoystickButton4);
        c.rightBumper ? Input().PressKey(KeyCode::JoystickButton5) : Input().ReleaseKey(KeyCode::JoystickButton5);
        Frames(1);
        EXPECT_FLOAT_EQ(ControllerManager::GetAxis("Triggers"), c.axis);
    }
    // An unknown axis name reads as zero instead of failing.
    EXPECT_EQ(ControllerManager::GetAxis("NoSuchAxis"), 0.0f);
}

// A name other than "Triggers" is looked up among the input module's axes.
TEST_F(ControllerManagerTest, NamedAxesComeFromTheInputSettings) {
    Input().SetAxis("CameraHorizontal", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(ControllerManager::GetAxis("CameraHorizontal"), 0.5f);
}

} // namespace
} // namespace brisal::test
