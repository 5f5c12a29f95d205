// Adaptive render resolution on an injected frame rate.

#include "tests/core/options/OptionsFixture.h"

#include "core/options/DynamicResolutionController.h"
#include "core/options/GraphicsOptions.h"
#include "core/save/Serializer.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace brisal::test {
namespace {

using engine::Screen;

class DynamicResolutionTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        controller = camera->AddComponent<DynamicResolutionController>();
        controller->frameRateSource = [this] { return frameRate; };
    }
    // The page's draw distance starts at its highest, 2.
    GraphicsOptions* AddGraphics() {
        auto* graphics = Root()->AddComponent<GraphicsOptions>();
        graphics->DrawDistanceTypes = Ids("DrawDistance", 3);
        Frames(1);
        graphics->OnSetDrawDistance(2);
        return graphics;
    }
    void SetFrameRate(float value) {
        frameRate = value;
        controller->fps = value;
    }
    // Runs until the render buffers are resized again; the time it took, or -1 after `seconds`.
    double UntilResize(double seconds = 60) {
        const int before = Screen::renderBufferResizeCount();
        const double start = engine::Time::timeAsDouble();
        if (!Eng().RunUntil([&] { return Screen::renderBufferResizeCount() != before; },
                            static_cast<int>(seconds * 60)))
            return -1;
        return engine::Time::timeAsDouble() - start;
    }
    void FallToMinimum() {
        SetFrameRate(10);
        for (int i = 0; i < 5; ++i)
            ASSERT_GE(UntilResize(5), 0);
        ASSERT_FLOAT_EQ(controller->m_widthScale, 0.3f);
    }

    DynamicResolutionController* controller = nullptr;
    float frameRate = 60;
};

TEST_F(DynamicResolutionTest, MobileStartSetsTheStartScaleAndHoldsOff) {
    SetFrameRate(10);
    controller->OnInitMobile(2);
    EXPECT_FLOAT_EQ(Screen::renderBufferWidthScale(), 0.8f);
    EXPECT_FLOAT_EQ(Screen::renderBufferHeightScale(), 0.8f);
    EXPECT_TRUE(controller->isInitMoblile);
    const double fallAfter = UntilResize();
    EXPECT_GT(fallAfter, 2.0);
    EXPECT_LT(fallAfter, 2.5);
}

// Four falls from 0.8 land just below 0.4 in single precision, so the fourth already gives up a
// step of draw distance, and the fifth (to the 0.3 floor) another.
TEST_F(DynamicResolutionTest, FallsStepDownAndGiveUpDrawDistanceBelowFourTenths) {
    GraphicsOptions* graphics = AddGraphics();
    controller->OnInitMobile(0);
    SetFrameRate(20);

    const float widths[] = {0.7f, 0.6f, 0.5f, 0.4f, 0.3f};
    const int drawDistances[] = {2, 2, 2, 1, 0};
    for (int fall = 0; fall < 5; ++fall) {
        ASSERT_GE(UntilResize(5), 0) << "fall " << fall + 1;
        EXPECT_NEAR(Screen::renderBufferWidthScale(), widths[fall], 1e-5f) << "fall " << fall + 1;
        EXPECT_NEAR(Screen::renderBufferHeightScale(), widths[fall], 1e-5f) << "fall " << fall + 1;
        EXPECT_EQ(graphics->currentDrawDistance, drawDistances[fall]) << "fall " << fall + 1;
    }
    EXPECT_LT(controller->m_widthScale, 0.31f);
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentDrawDistance"), 0);
}

TEST_F(DynamicResolutionTest, AtTheFloorLowFramesOnlyRestartTheHoldOff) {
    controller->OnInitMobile(0);
    FallToMinimum();
    controller->highFPSDelayIncrease = 10; // as if it had climbed before
    const int resizes = Screen::renderBufferResizeCount();

    Frames(120);
    EXPECT_EQ(Screen::renderBufferResizeCount(), resizes);
    EXPECT_FLOAT_EQ(controller->m_widthScale, 0.3f);
    EXPECT_FLOAT_EQ(controller->highFPSDelayIncrease, 10.0f);
    EXPECT_GT(controller->timer + controller->lowFPSTimer, 0.0f);
}

// Climbing back takes five rises, each waiting 5 s longer; a fall brings the wait back to 5 s.
TEST_F(DynamicResolutionTest, RisesWaitLongerEachTimeUntilAFall) {
    controller->OnInitMobile(0);
    FallToMinimum();
    SetFrameRate(30);

    const double waits[] = {5, 10, 15, 20, 25};
    for (int rise = 0; rise < 5; ++rise) {
        const double took = UntilResize();
        // Each rise (and the last fall) is followed by the 0.2 s hold-off before the wait counts.
        EXPECT_NEAR(took, waits[rise] + 0.2, 0.05) << "rise " << rise + 1;
        EXPECT_NEAR(controller->m_widthScale, 0.4f + 0.1f * rise, 1e-5f) << "rise " << rise + 1;
    }
    EXPECT_FLOAT_EQ(Screen::renderBufferWidthScale(), 0.8f);
    EXPECT_EQ(UntilResize(40), -1) << "no rise above 0.8";

    SetFrameRate(15);
    ASSERT_GE(UntilResize(), 0);
    EXPECT_NEAR(controller->m_widthScale, 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(controller->highFPSDelayIncrease, 0.0f);
    SetFrameRate(45);
    EXPECT_NEAR(UntilResize(), 5.2, 0.05);
}

TEST_F(DynamicResolutionTest, BetweenTwentyThreeAndTwentyNineTheScaleHolds) {
    controller->OnInitMobile(0);
    for (float rate : {23.0f, 26.0f, 29.0f}) {
        SetFrameRate(rate);
        EXPECT_EQ(UntilResize(30), -1) << rate;
    }
    EXPECT_FLOAT_EQ(Screen::renderBufferWidthScale(), 0.8f);
}

TEST_F(DynamicResolutionTest, NothingAdaptsBeforeTheFirstInitialisation) {
    SetFrameRate(5);
    EXPECT_EQ(UntilResize(5), -1);
    EXPECT_FLOAT_EQ(Screen::renderBufferWidthScale(), 1.0f);
}

// Without an injected source the routine counts rendered frames over real time.
TEST_F(DynamicResolutionTest, TheMeasurementCountsFramesOverRealTime) {
    controller->frameRateSource = nullptr;
    controller->OnInitMobile(5);
    for (int frame = 0; frame < 70; ++frame) {
        Eng().AddRealTime(1.0 / 20 - 1.0 / 60); // every frame takes 50 ms of real time
        Eng().Step();
    }
    EXPECT_FLOAT_EQ(controller->fps, 20.0f);
    Frames(130); // the next window still holds slow frames; the one after is clean
    EXPECT_FLOAT_EQ(controller->fps, 60.0f);
}

TEST_F(DynamicResolutionTest, ConsoleModesActOnTheSwitchOnly) {
    struct Case {
        engine::RuntimePlatform platform;
        bool low;
        float scale;
        bool enabled;
    };
    const Case cases[] = {{engine::RuntimePlatform::Switch, true, 0.600001f, true},
                          {engine::RuntimePlatform::Switch, false, 1.0f, false},
                          {engine::RuntimePlatform::PS4, true, 0.5f, false},
                          {engine::RuntimePlatform::Android, false, 0.5f, false}};
    for (const Case& c : cases) {
        engine::Platform::SetPlatform(c.platform);
        Screen::ResizeRenderBuffers(0.5f, 0.5f);
        controller->isDynamicResolutionEnabled = false;
        if (c.low)
            controller->OnInitLow();
        else
            controller->OnInitHigh();
        EXPECT_FLOAT_EQ(Screen::renderBufferWidthScale(), c.scale) << engine::ToString(c.platform);
        EXPECT_EQ(controller->isDynamicResolutionEnabled, c.enabled) << engine::ToString(c.platform);
    }
}

} // namespace
} // namespace brisal::test
