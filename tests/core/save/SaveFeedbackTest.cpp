// The save indicator's timing, driven by the stores' saving flags.

#include "core/save/SaveFeedback.h"
#include "tests/support/EngineFixture.h"
#include "tests/core/save/SaveStoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace brisal::test {
namespace {

class SaveFeedbackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* indicator = engine::GameObject::Create("SaveIndicator");
        indicator->SetActive(false);
        group_ = indicator->AddComponent<engine::CanvasGroup>();
        group_->SetAlpha(0);
        indicator->AddComponent<SaveFeedback>()->thisGroup = group_;
        indicator->SetActive(true);
    }

    struct Timeline {
        double riseStart = -1; // first frame with some opacity
        double fullStart = -1; // first frame fully shown
        double fullEnd = -1;   // last frame fully shown
        double goneAt = -1;    // first frame transparent again after that
    };
    // Runs `seconds` of frames, calling `during(t)` before each, and notes when the opacity changed.
    Timeline Run(double seconds, const std::function<void(double)>& during = {}) {
        Timeline line;
        double start = engine::Time::realtimeSinceStartupAsDouble();
        for (double t = 0; t < seconds; t = engine::Time::realtimeSinceStartupAsDouble() - start) {
            if (during)
                during(t);
            Frames(1);
            float alpha = group_->alpha();
            if (alpha > 0 && line.riseStart < 0)
                line.riseStart = t;
            if (alpha >= 1) {
                if (line.fullStart < 0)
                    line.fullStart = t;
                line.fullEnd = t;
            }
            if (alpha <= 0 && line.fullEnd >= 0 && line.goneAt < 0)
                line.goneAt = t;
        }
        return line;
    }

    SaveStoreReset reset_;
    engine::CanvasGroup* group_ = nullptr;
};

TEST_F(SaveFeedbackTest, AShortWriteShowsTheIndicatorForTwoSecondsInRealTime) {
    engine::Time::SetTimeScale(0); // a paused game still shows it
    SaveFeedback::SetIsSaving(SaveFileType::GAME, true);
    SaveFeedback::SetIsSaving(SaveFileType::GAME, false);
    Timeline line = Run(6);

    ASSERT_GE(line.riseStart, 0);
    EXPECT_LE(line.riseStart, 0.55);                         // noticed at the next 0.5 s check
    EXPECT_NEAR(line.fullStart - line.riseStart, 0.5, 0.05); // 2 per second
    EXPECT_NEAR(line.fullEnd - line.fullStart, 2.0, 0.05);
    EXPECT_NEAR(line.goneAt - line.fullEnd, 0.5, 0.05);
    EXPECT_FALSE(SaveFeedback::IsTriggered());
    EXPECT_EQ(group_->alpha(), 0.0f);
}

TEST_F(SaveFeedbackTest, ALongWriteOfEitherStoreKeepsItShown) {
    SaveFeedback::SetIsSaving(SaveFileType::SETTINGS, true);
    Timeline line = Run(8, [](double t) {
        if (t >= 3.0 && t < 3.1)
            SaveFeedback::SetIsSaving(SaveFileType::GAME, true);
        if (t >= 4.0)
            SaveFeedback::SetIsSaving(SaveFileType::SETTINGS, false);
        if (t >= 5.0)
            SaveFeedback::SetIsSaving(SaveFileType::GAME, false);
    });
    EXPECT_NEAR(line.fullEnd, 5.0, 0.05);
    EXPECT_NEAR(line.goneAt, 5.5, 0.05);
}

TEST_F(SaveFeedbackTest, NothingShowsWithoutAWrite) {
    Timeline line = Run(3);
    EXPECT_LT(line.riseStart, 0);
    EXPECT_FALSE(SaveFeedback::IsSaving());
}

// The loader waits a write out on its own thread until the write ends, so no frame (no game time)
// depends on how long the writer thread took.
TEST_F(SaveFeedbackTest, AWaitEndsWhenEveryStoreHasWritten) {
    SaveFeedback::SetIsSaving(SaveFileType::GAME, true);
    SaveFeedback::SetIsSaving(SaveFileType::SETTINGS, true);
    std::atomic<int> written{0};
    std::jthread writer([&written] {
        for (SaveFileType store : {SaveFileType::GAME, SaveFileType::SETTINGS}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++written;
            SaveFeedback::SetIsSaving(store, false);
        }
    });
    SaveFeedback::WaitWhileSaving();
    EXPECT_EQ(written.load(), 2) << "the wait ended before the second store had written";
    EXPECT_FALSE(SaveFeedback::IsSaving());
}

} // namespace
} // namespace brisal::test
