// The shipped save indicator: the hub's indicator sits on the persistent root's canvas with its
// picture, lets the pointer through, and a save of the player location shows it until the write is
// over. The stores write on their own thread in real time while the frames run faster, so the test
// waits for the writer in real time and checks the indicator in game time.

#include "characters/hub/CharactersManager.h"
#include "core/save/SaveFeedback.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace brisal::test {
namespace {

using namespace std::chrono_literals;

class ShippedSaveIndicatorTest : public ShippedGameTest {
protected:
    // Meadows on the mouse scheme, where the script only continues from the title and stands still:
    // nothing but the load saves before the test's own save.
    void SetUp() override {
        StartFromFlow("meadows-click");
        std::ofstream(scripts_ / "stand.txt") << "3s key down Space\n3.2s key up Space\n"
                                                 "5s key down Return\n5.1s key up Return\n60s quit\n";
    }

    /// Plays `seconds` of game time from now.
    void PlayFor(double seconds) { PlayUntil(Eng().Clock().unscaledTime + seconds); }

    /// Lets the writer catch up in real time, then plays until the indicator is out again.
    void SettleAfterTheLoad(const engine::CanvasGroup& group) {
        for (int round = 0; round < 5; ++round) {
            std::this_thread::sleep_for(700ms);
            SaveFeedback::WaitWhileSaving();
            PlayFor(4.0);
            if (!SaveFeedback::IsTriggered() && group.alpha() == 0.0f)
                return;
        }
    }

    TempFolder scripts_;
};

TEST_F(ShippedSaveIndicatorTest, ALocationSaveShowsTheIndicatorUntilTheWriteIsOver) {
    ASSERT_TRUE(StartScript((scripts_ / "stand.txt").string()));
    PlayUntil(18.0);
    ASSERT_TRUE(CharactersManager::Instance);
    CharactersManager& hub = *CharactersManager::Instance;
    ASSERT_TRUE(hub.ThisSaveFeedBack) << "the hub has no save indicator";
    SaveFeedback& indicator = *hub.ThisSaveFeedBack;
    ASSERT_TRUE(indicator.thisGroup);
    engine::CanvasGroup& group = *indicator.thisGroup;
    EXPECT_FALSE(group.blocksRaycasts);
    auto* picture = indicator.GetComponent<engine::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->sprite) << "the indicator shows no picture";
    EXPECT_FALSE(picture->raycastTarget);

    SettleAfterTheLoad(group);
    ASSERT_EQ(group.alpha(), 0.0f) << "the indicator of the load's writes is still up";
    ASSERT_FALSE(SaveFeedback::IsTriggered());

    hub.OnSavePlayerLocation();
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (!SaveFeedback::IsTriggered() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(SaveFeedback::IsTriggered()) << "the save was never written";
    EXPECT_TRUE(indicator.gameObject()->activeInHierarchy());

    // Noticed at the next half-second check, fully up half a second later, and held 2 s.
    PlayFor(1.5);
    EXPECT_EQ(group.alpha(), 1.0f);
    SaveFeedback::WaitWhileSaving();
    PlayFor(3.0);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_FALSE(SaveFeedback::IsTriggered());
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
