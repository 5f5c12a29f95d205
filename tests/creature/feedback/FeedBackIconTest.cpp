// A hint icon: it stays while triggered, fades out after its stay, switches its group's object off
// once transparent and comes back at the next trigger, wherever the group sits.

#include "creature/feedback/FeedBackIcon.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace brisal::test {
namespace {

class FeedBackIconTest : public EngineTest {
protected:
    /// Runs `seconds` of game time (60 frames a second).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(FeedBackIconTest, StaysWhileTriggeredFadesAfterItsStayAndShowsAgain) {
    for (bool groupOnAChild : {false, true}) {
        SCOPED_TRACE(groupOnAChild);
        engine::GameObject* slot = engine::GameObject::Create("Slot");
        engine::GameObject* faded = slot;
        if (groupOnAChild) {
            faded = engine::GameObject::Create("Group");
            faded->transform()->SetParent(slot->transform(), false);
        }
        auto* icon = slot->AddComponent<FeedBackIcon>();
        icon->MyIcon = faded->AddComponent<engine::Image>();
        icon->MyCanvasGroup = faded->AddComponent<engine::CanvasGroup>();
        auto* group = icon->MyCanvasGroup.Get();
        Frames(2);
        EXPECT_FALSE(faded->activeSelf()) << "not shown before its first trigger";

        const auto sprite = engine::Sprite::Create(nullptr);
        for (int pulse = 0; pulse < 6; ++pulse) { // re-triggered within its stay
            icon->OnTriggerFeedBackIcon(sprite, 0.6f);
            Seconds(0.5f);
        }
        EXPECT_TRUE(faded->activeSelf());
        EXPECT_EQ(icon->MyIcon->sprite, sprite);
        EXPECT_GT(group->alpha(), 0.95f);

        Seconds(1.5f); // past its stay: fading
        EXPECT_TRUE(faded->activeSelf());
        EXPECT_LT(group->alpha(), 0.2f);
        Seconds(4.0f);
        EXPECT_FALSE(faded->activeSelf());
        EXPECT_EQ(group->alpha(), 0.0f);

        icon->OnTriggerFeedBackIcon(sprite, 0.6f);
        Seconds(0.5f);
        EXPECT_TRUE(faded->activeSelf()) << "the object switched off comes back";
        EXPECT_GT(group->alpha(), 0.5f);
        engine::DestroyImmediate(slot);
    }
}

} // namespace
} // namespace brisal::test
