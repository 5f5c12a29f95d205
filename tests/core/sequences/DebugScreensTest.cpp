// The save tester scene, its on-screen log and the intro's saving notice.

#include "tests/support/TempFolder.h"
#include "tests/core/sequences/SequencesFixture.h"

#include "core/options/GameOptions.h"
#include "core/debug/LogRenderer.h"
#include "core/debug/SaveSystemTester.h"
#include "core/sequences/SaveSystemTextComponent.h"

#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GuiModule.h"
#include "engine/ui/Text.h"
#include "tests/support/TestPaths.h"

#include <algorithm>

namespace brisal::test {
namespace {

using engine::KeyCode;
using engine::LogLevel;

// Runs the save tester, the on-screen log and the saving notice in a simulated engine and checks
// what they store, draw and log. Helpers build the objects, and the tests then run frames by hand,
// because the components load, read input and draw there. Log entries sit in the static
// LogRenderer::logs, while what was drawn is read back from the GUI module's records. The last
// test uses no fixture and loads the shipped scene, so it resets the process state itself.
class DebugScreensTest : public SequencesTest {
protected:
    void SetUp() override {
        SequencesTest::SetUp();
        // The counter is static, so without this line the clicks of one test would still be there
        // when the next one starts.
        SaveSystemTester::clickCount = 0;
    }

    /// Presses and releases a key over two frames (buttons act on release).
    void Tap(KeyCode key) {
        engine::InputModule::Current().PressKey(key);
        Frames(1);
        engine::InputModule::Current().ReleaseKey(key);
        Frames(1);
    }
    SaveSystemTester* StartTester() {
        engine::GameObject* object = engine::GameObject::Create("Tester");
        object->AddComponent<SerializerSystem>();
        auto* tester = object->AddComponent<SaveSystemTester>();
        // The tester loads and logs within this frame, so callers can read the count and the log
        // as soon as the function returns.
        Frames(1);
        return tester;
    }
    /// The labels of the last repaint pass.
    std::vector<engine::GuiRecord> Labels() const {
        std::vector<engine::GuiRecord> labels;
        for (const auto& r : engine::GuiModule::Current().Records())
            if (r.kind == engine::GuiRecord::Kind::Label)
                labels.push_back(r);
        return labels;
    }
};

TEST_F(DebugScreensTest, FreshStoreLogsTheDefaults) {
    StartTester();
    ASSERT_EQ(LogRenderer::logs.size(), 1u);
    EXPECT_EQ(LogRenderer::logs[0].first,
              "[SaveSystemTester]: Loaded clickCount: 0, position: (-9999.0, -9999.0, -9999.0)");
    EXPECT_EQ(LogRenderer::logs[0].second, LogSeverity::LOG);
    EXPECT_TRUE(log_.Contains("Loaded clickCount: 0")) << "the entry also reaches the engine log";
}

// Fire2 counts without saving; Fire1 saves; a restarted tester reads the count back.
TEST_F(DebugScreensTest, CountSurvivesARestartOnlyOnceSaved) {
    StartTester();
    for (int i = 0; i < 3; ++i)
        Tap(KeyCode::LeftAlt); // Fire2
    EXPECT_EQ(SaveSystemTester::clickCount, 3);
    // The static count is already 3 here while the store still answers 0: the two stay separate
    // until Fire1 copies one into the other.
    EXPECT_EQ(SerializerSystem::OnLoadInt("clickCount"), 0) << "not saved until Fire1";
    Tap(KeyCode::LeftControl); // Fire1
    EXPECT_EQ(SerializerSystem::OnLoadInt("clickCount"), 3);
    EXPECT_GT(SerializerSystem::OnLoadFloat("currentTime"), 0.0f);

    // Has to come before Restart, which drops the engine and resets the stores: a count still
    // waiting in the buffer would not reach the file that the new run reads.
    SerializerSystem::Store().SaveBufferTimerElapsed(); // the file is written
    Restart();
    StartTester();
    EXPECT_EQ(SaveSystemTester::clickCount, 3);
    EXPECT_TRUE(log_.Contains("Loaded clickCount: 3, position: (-9999.0, -9999.0, -9999.0)"));
}

TEST_F(DebugScreensTest, Fire3ReadsBackUnderOneLabel) {
    StartTester();
    Tap(KeyCode::LeftControl);
    Tap(KeyCode::LeftShift); // Fire3
    // Fire3 logs three values under one label, the position last. The entry written at start
    // begins with "Loaded clickCount" and so does not match this prefix.
    const int labelled =
        static_cast<int>(std::count_if(LogRenderer::logs.begin(), LogRenderer::logs.end(), [](auto& e) {
            return e.first.starts_with("[SaveSystemTester]: click count: ");
        }));
    EXPECT_EQ(labelled, 3);
    EXPECT_EQ(LogRenderer::logs.back().first, "[SaveSystemTester]: click count: (-9999.0, -9999.0, -9999.0)");
}

TEST_F(DebugScreensTest, AxesMoveThePoint) {
    SaveSystemTester* tester = StartTester();
    // Starting from the origin instead of the default -9999 makes x the distance travelled: full
    // deflection for one second gives about one unit, with 0.05 of slack for frame steps.
    tester->position = {0.0f, 0.0f, 0.0f};
    engine::InputModule::Current().SetAxis("Horizontal", 1.0f);
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(tester->position.x, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(tester->position.y, 0.0f);
}

class LogRendererTest : public DebugScreensTest {};

// Each entry is drawn in its severity's colour, in order, at 24 px, and reaches the engine log at
// the same severity.
TEST_F(LogRendererTest, EntriesAreDrawnBySeverity) {
    engine::GameObject::Create("Log")->AddComponent<LogRenderer>();
    LogRenderer::Log("plain");
    LogRenderer::LogWarning("careful");
    LogRenderer::LogError("broken");
    Frames(2);

    EXPECT_EQ(log_.Count(LogLevel::Info, "plain"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "careful"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "broken"), 1);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    const std::pair<const char*, engine::Color> expected[] = {
        {"plain", engine::Color::White}, {"careful", engine::Color::Yellow}, {"broken", engine::Color::Red}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(labels[i].text, expected[i].first);
        EXPECT_EQ(labels[i].color, expected[i].second) << labels[i].text;
        EXPECT_EQ(labels[i].fontSize, 24);
    }
    EXPECT_LT(labels[0].rect.y, labels[1].rect.y);
}

TEST_F(LogRendererTest, NewEntryScrollsToTheEnd) {
    auto* renderer = engine::GameObject::Create("Log")->AddComponent<LogRenderer>();
    // At 24 px a line, 80 entries need about 1920 px or more, enough to outgrow the log area; the
    // height check below confirms it.
    for (int i = 0; i < 80; ++i)
        LogRenderer::Log("line " + std::to_string(i));
    Frames(2);
    EXPECT_FLOAT_EQ(renderer->scrollPosition.y, 0.0f) << "the first snapshot does not jump";
    EXPECT_GT(renderer->scrollViewHeight, renderer->guiLogRect.height);

    LogRenderer::Log("newest");
    Frames(1);
    EXPECT_GT(renderer->scrollPosition.y, 0.0f);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 81u);
    EXPECT_EQ(labels.back().text, "newest");
    // The view jumps to the end of the list as the last pass laid it out.
    const engine::GuiRecord& previousLast = labels[79];
    EXPECT_EQ(previousLast.text, "line 79");
    EXPECT_LE(previousLast.rect.y + previousLast.rect.height,
              renderer->guiLogRect.y + renderer->guiLogRect.height + 1.0f);
    EXPECT_GE(previousLast.rect.y, renderer->guiLogRect.y);
}

class SaveNoticeTest : public DebugScreensTest {
protected:
    // Callers must run a frame afterwards, as the notice picks its text there. The "authored" text
    // is a marker: if it is still present, the notice left the label alone.
    SaveSystemTextComponent* MakeNotice(std::vector<std::string> texts) {
        engine::GameObject* object = engine::GameObject::Create("Notice");
        auto* notice = object->AddComponent<SaveSystemTextComponent>();
        notice->thisGroup = object->AddComponent<engine::CanvasGroup>();
        notice->thisText = object->AddComponent<engine::Text>();
        notice->thisText->text = "authored";
        notice->OtherText = std::move(texts);
        return notice;
    }
};

TEST_F(SaveNoticeTest, ShowsTheCurrentLanguageWithLineBreaks) {
    auto* options = engine::GameObject::Create("Options")->AddComponent<GameOptions>();
    Frames(1); // the page reads its saved language first
    options->CurrentLanguage = 1;
    // The raw string holds a backslash followed by an n, two characters, which the notice has to
    // turn into a real line break. Language 1 selects the second entry of the list.
    SaveSystemTextComponent* notice = MakeNotice({"Saving", R"(Do not\nturn off\nthe console)"});
    Frames(1);
    EXPECT_EQ(notice->thisText->text, "Do not\nturn off\nthe console");
}

TEST_F(SaveNoticeTest, UnknownLanguageIsLoggedAndSkipped) {
    auto* options = engine::GameObject::Create("Options")->AddComponent<GameOptions>();
    Frames(1);
    options->CurrentLanguage = 4;
    SaveSystemTextComponent* notice = MakeNotice({"Saving"});
    Frames(1);
    EXPECT_EQ(notice->thisText->text, "authored");
    EXPECT_EQ(log_.Count(LogLevel::Error, "OtherText has no entry 4"), 1);
}

TEST_F(SaveNoticeTest, FadesTakeHalfASecond) {
    SaveSystemTextComponent* notice = MakeNotice({"Saving"});
    // Starting at 0 gives the fade its full range: after 0.25 s of 0.5 s alpha is about 0.5, and
    // after 0.55 s in total the fade is over and must rest at 1.
    notice->thisGroup->SetAlpha(0.0f);
    Frames(1);
    notice->StartFadeIn();
    Eng().RunSeconds(0.25);
    EXPECT_NEAR(notice->thisGroup->alpha(), 0.5f, 0.05f);
    Eng().RunSeconds(0.3);
    EXPECT_FLOAT_EQ(notice->thisGroup->alpha(), 1.0f);
    notice->StartFadeOut();
    Eng().RunSeconds(0.55);
    EXPECT_FLOAT_EQ(notice->thisGroup->alpha(), 0.0f);
}

} // namespace
} // namespace brisal::test

namespace brisal::test {
namespace {

// The shipped tester scene: its stores, tester and on-screen log work together.
TEST(SaveSystemTestSceneTest, ShippedSceneLogsOnScreen) {
    // This test has no fixture, so it clears the process-wide state before it starts and again at
    // the end, to keep the saves path set here from reaching later tests.
    engine::Engine::ResetProcessState();
    const brisal::test::TempFolder temp;
    const std::filesystem::path saves = temp.Path();
    engine::Platform::SetPersistentDataPath(saves.string());
    {
        // The inner block destroys the engine before the final reset. The log capture is declared
        // first and so outlives the engine.
        engine::LogCapture log;
        engine::EngineConfig config;
        config.dataPath = brisal::test::DataFolder();
        engine::Engine eng(config);
        engine::SceneManager::LoadScene("10. SaveSystemTest");
        eng.RunFrames(3);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        ASSERT_EQ(LogRenderer::logs.size(), 1u);
        bool drawn = false;
        for (const auto& r : engine::GuiModule::Current().Records())
            drawn = drawn || r.text == LogRenderer::logs[0].first;
        EXPECT_TRUE(drawn);
    }
    engine::Engine::ResetProcessState();
}

} // namespace
} // namespace brisal::test
