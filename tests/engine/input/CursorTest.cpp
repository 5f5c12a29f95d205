// The recorded cursor state.

#include "engine/input/Cursor.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using CursorTest = brisal::test::EngineTest;

// Cursor's state is set through static calls and read back the same way. The lock history keeps
// SetLockState calls in order, including a None that changes nothing, while the starting None is
// not in it.
TEST_F(CursorTest, PictureVisibilityAndLockAreRecordedPerEngine) {
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_EQ(Cursor::texture(), nullptr);

    auto walk = std::make_shared<Texture2D>(32, 32);
    Cursor::SetCursor(walk, Vector2(16, 16));
    Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetLockState(CursorLockMode::Confined);
    EXPECT_EQ(Cursor::texture(), walk);
    EXPECT_EQ(Cursor::hotspot(), Vector2(16, 16));
    EXPECT_EQ(Cursor::setCount(), 1);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(Cursor::lockHistory(),
              (std::vector<CursorLockMode>{CursorLockMode::None, CursorLockMode::Confined}));

    // The cursor set above must not survive a change of engine: both the visibility and the set
    // count start over.
    MakeEngine({});
    EXPECT_TRUE(Cursor::visible()) << "a new engine starts with the system cursor";
    EXPECT_EQ(Cursor::setCount(), 0);
}

} // namespace
