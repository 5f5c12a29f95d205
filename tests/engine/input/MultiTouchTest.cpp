// The multi-touch switch: with it off, game code sees only the finger that has been down longest,
// and the next finger takes its place once it lifts.

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MultiTouchTest : public brisal::test::EngineTest {
protected:
    InputModule& In() { return InputModule::Current(); }
};

TEST_F(MultiTouchTest, OffReportsOnlyTheOldestFingerUntilItLifts) {
    EXPECT_TRUE(Input::multiTouchEnabled()) << "on by default";
    In().SetTouch(4, TouchPhase::Began, Vector2(10, 10));
    In().SetTouch(7, TouchPhase::Began, Vector2(50, 50));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);

    Input::SetMultiTouchEnabled(false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    log_.Clear();
    Input::GetTouch(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "out of range (1 touches)"), 1) << "the hidden finger is not readable";

    In().SetTouch(4, TouchPhase::Ended, Vector2(10, 10));
    Frames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

    In().SetTouch(7, TouchPhase::Ended, Vector2(50, 50));
    Frames(2);
    EXPECT_EQ(Input::touchCount(), 0);

    Input::SetMultiTouchEnabled(true);
    In().SetTouch(1, TouchPhase::Began, Vector2(0, 0));
    In().SetTouch(2, TouchPhase::Began, Vector2(0, 0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
}

} // namespace
