// The shipped Meadows blocks script, played the way the brisal program plays an input script, and a
// second start on the same save folder: the pushes, the rock and the wool as the log tells them,
// and the two-position block back where it was pushed. Meadows keeps no power chain or connection
// part: those belong to the Beach gate and the Desert moon, whose own tests play them.

#include "abilities/push/PushableBlock_Component.h"
#include "tests/support/ShippedGame.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace brisal::test {
namespace {

class ShippedBlocksTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-blocks"); }
};

TEST_F(ShippedBlocksTest, TheScriptPushesEachBlockDropsTheRockAndReleasesTheWoolAndTheBlockStaysPushed) {
    ASSERT_TRUE(Play("meadows-blocks.txt", 300.0));

    const std::vector<std::string> steps = {
        "[PushableBlock_Component] 'Block2': at position 1",
        "[PushableBlock3Time_Component] 'Block3': 1",
        "[PushableBlock3Time_Component] 'Block3': 0",
        "[PushableBlock3Time_Component] 'Block3': 1",
        "[PushableBlock3Time_Component] 'Block3': 2",
        "[MoveObject_Push] 'East': 'GridCrate' rests at (-17.0, -18.0)",
        "[SpiderFighting] 'SpiderStand': spider get rock in the face",
        "[BallOfWoolDrop] 'WoolTree': a ball of WoolBlue rolls",
        "[BallOfWoolDrop] 'WoolTree': the ball of WoolBlue has landed",
    };
    ExpectInOrder(steps);
    engine::GameObject* crate = engine::GameObject::Find("GridCrate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->transform()->position().x, -17.0f); // one step west
    EXPECT_EQ(engine::GameObject::Find("PowerChain"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("ConnectionPart"), nullptr);
    ExpectNoErrorsOrWarnings();

    // The stores write what they hold as the program ends; the next start reads them.
    StartProgram();
    const std::string again = (temp_ / "again.txt").string();
    std::ofstream(again)
        << "3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n25s quit\n";
    ASSERT_TRUE(Play(again, 60.0));
    EXPECT_GT(Count("[PushableBlock_Component] 'Block2': at position 1"), 0);
    EXPECT_EQ(Count("'Block2': at position 0"), 0);
    auto* block = engine::GameObject::Find("Block2")->GetComponent<PushableBlock_Component>();
    EXPECT_EQ(block->MyAnimator->GetInteger("Push"), 1);
    EXPECT_EQ(block->MyAnimator->speed, 1.0f);
    // The rescue stays done: the stand is gone.
    EXPECT_EQ(engine::GameObject::Find("SpiderStand"), nullptr);
}

} // namespace
} // namespace brisal::test
