// A reward panel element: shown over its duration by the start curves, held, hidden by the stop
// curves after its delay, shown again when looping; a new show cancels a pending hide.

#include "creature/feedback/RewardFeedbackComponent.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace brisal::test {
namespace {

// Runs one element through show, hold and hide by letting frames pass, and reads its opacity, pose
// and state flags at chosen moments. With the values set here a show takes 1 s, the hold 2 s and
// the hide another 1 s, so a cycle begun at 0 hides from 3 s and ends at 4 s. The times in the
// tests follow from these numbers, and their waits add up from one step to the next. Options are
// changed before the first frame, because the element takes its starting pose then.
class RewardFeedbackComponentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Picture");
        object->AddComponent<engine::RectTransform>();
        group_ = object->AddComponent<engine::CanvasGroup>();
        group_->SetAlpha(0.0f);
        // A pose away from zero, so a result shows whether a curve is added to the starting pose
        // or replaces it.
        object->transform()->SetLocalPosition({5, 7, 0});
        object->transform()->SetLocalRotation(engine::QuaternionMath::Euler(0, 0, 15));
        element_ = object->AddComponent<RewardFeedbackComponent>();
        element_->UseFade = true;
        element_->FadeStartCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        // Ends at 0.5 on purpose: the hide must still finish at 0, which a curve ending there
        // could not show.
        element_->FadeStopCurve = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);
        element_->AutoStop = true;
        element_->AutoStopDelay = 2.0f;
        element_->AnimationDuration = 1.0f;
    }
    /// Runs `seconds` of game time (60 frames a second).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float Alpha() const { return group_->alpha(); }

    engine::CanvasGroup* group_ = nullptr;
    RewardFeedbackComponent* element_ = nullptr;
};

TEST_F(RewardFeedbackComponentTest, ShowsOverItsDurationHoldsThenHidesAndEndsTransparent) {
    element_->AutoStart = true;
    Seconds(0.5f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(element_->StartAnimation) << "the show holds its end";
    Seconds(1.8f); // 2.9 s: still holding
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.6f); // 3.5 s: half way through the hide
    EXPECT_TRUE(element_->StopAnimation);
    // Half way along the stop curve from 1 to 0.5 lies 0.75.
    EXPECT_NEAR(Alpha(), 0.75f, 0.03f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the hide ends transparent whatever its curve's end";
    EXPECT_FALSE(element_->StopAnimation);
    EXPECT_FALSE(element_->StartAnimation);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "no loop: it stays hidden";
}

TEST_F(RewardFeedbackComponentTest, AShowWhileHoldingCancelsThePendingHide) {
    // Lets the element start up before it is shown by a direct call instead of AutoStart.
    Frames(1);
    element_->OnStartAnimation();
    Seconds(2.5f); // holding, the hide due at 3 s
    // The second show begins at 2.5 s, so its own hide is due 1 s of showing and 2 s of holding
    // later, at 5.5 s.
    element_->OnStartAnimation();
    EXPECT_EQ(element_->currentFadeTween, 0.0f);
    Seconds(0.2f);
    EXPECT_NEAR(Alpha(), 0.2f, 0.03f) << "shown again from the start";
    Seconds(2.5f); // 5.2 s: past the first hide (3 s), before the second (5.5 s)
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(element_->StopAnimation);
    Seconds(0.8f);
    EXPECT_TRUE(element_->StopAnimation);
}

TEST_F(RewardFeedbackComponentTest, ALoopingElementShowsAgainAfterHiding) {
    element_->Loop = true;
    element_->AutoStart = true;
    // The first cycle ends at 4 s, so the next show is about 0.1 s old here and about 0.6 of the
    // way after the further half second.
    Seconds(4.1f); // shown, held, hidden
    EXPECT_TRUE(element_->StartAnimation);
    EXPECT_LT(element_->currentFadeTween, 0.2f);
    Seconds(0.5f);
    EXPECT_GT(Alpha(), 0.5f);
    EXPECT_LT(Alpha(), 0.7f);
}

TEST_F(RewardFeedbackComponentTest, MovesScalesAndTiltsFromItsFirstFramePoseAndAZeroDurationJumpsToTheEnd) {
    element_->UseMove = element_->UseScale = element_->UseRotate = true;
    element_->MoveStartCurve = engine::AnimationCurve::Linear(0, 0, 1, 10);
    element_->ScaleStartCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);
    element_->RotateStartCurve = engine::AnimationCurve::Linear(0, 0, 1, 90);
    // With no duration there is no time to divide by, so the curves have to be taken at their end
    // at once.
    element_->AnimationDuration = 0.0f;
    element_->AutoStop = false;
    element_->AutoStart = true;
    Frames(2);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    engine::Transform* own = element_->transform();
    EXPECT_NEAR(own->localPosition().x, 5.0f, 1e-4f);
    // The move goes up along y from the starting pose: 7 plus 10 gives 17, while x keeps its 5.
    // The tilt is added likewise, 15 plus 90 giving 105, and the scale leaves z at 1.
    EXPECT_NEAR(own->localPosition().y, 17.0f, 1e-4f);
    EXPECT_NEAR(own->localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(own->localScale().z, 1.0f, 1e-4f);
    EXPECT_NEAR(own->localEulerAngles().z, 105.0f, 1e-3f);
    // A hide without a show changes nothing.
    element_->StartAnimation = false;
    // Both marks of a running show are cleared by hand, so the stop call finds nothing to hide.
    element_->animationStarted = false;
    element_->OnStopAnimation();
    EXPECT_FALSE(element_->StopAnimation);
}

} // namespace
} // namespace brisal::test
