// Scripted input timelines: parsing, errors with line numbers, taking due events.

#include "engine/input/InputScript.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace engine;
using ::testing::ElementsAre;

namespace {

template <class Events>
std::vector<std::string> Devices(const Events& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events)
        out.push_back(e.device + "@" + std::to_string(e.line));
    return out;
}

TEST(InputScriptTest, ReadsFramesSecondsCommentsAndBlankLines) {
    LogCapture log;
    InputScript script = InputScript::Parse("# a timeline\n"
                                            "f120  key down Space   # jump\n"
                                            "\n"
                                            "2.5s  key up Space\r\n"
                                            "f130  mouse move 640 360\n"
                                            "   \t\n"
                                            "f200  quit\n");
    EXPECT_EQ(script.ErrorCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(script.Events().size(), 4u);
    const InputEvent& jump = script.Events()[0];
    EXPECT_EQ(jump.frame, 120);
    EXPECT_EQ(jump.device, "key");
    EXPECT_THAT(jump.args, ElementsAre("down", "Space"));
    EXPECT_EQ(jump.line, 2);
    const InputEvent& release = script.Events()[1];
    EXPECT_EQ(release.frame, -1);
    EXPECT_DOUBLE_EQ(release.seconds, 2.5);
    EXPECT_THAT(release.args, ElementsAre("up", "Space")) << "a Windows line end is not part of the name";
    EXPECT_EQ(script.Events()[3].line, 7);
}

TEST(InputScriptTest, MalformedLinesAreReportedWithTheirNumberAndSkipped) {
    struct BadLine {
        const char* text;
        const char* why;
    };
    const BadLine bad[] = {
        {"x12 key down Space", "not a time"},
        {"f-3 key down Space", "not a time"},
        {"-1s key down Space", "not a time"},
        {"f 12 key down Space", "not a time"},
        {"f12", "device"},
        {"f13 teleport 1 2", "teleport"},
        {"f14 key down", ""},
        {"f15 quit now", ""},
    };
    std::string text = "f1 key down Space\n";
    for (const BadLine& b : bad)
        text += std::string(b.text) + "\n";
    text += "f99 quit\n";

    LogCapture log;
    InputScript script = InputScript::Parse(text, "demo.input");
    EXPECT_EQ(script.ErrorCount(), static_cast<int>(std::size(bad)));
    EXPECT_THAT(Devices(script.Events()), ElementsAre("key@1", "quit@10"));
    auto lines = log.Lines();
    for (size_t i = 0; i < std::size(bad); ++i) {
        // One error for the line, naming the source and line number (and the reason where it is fixed).
        std::string where = "demo.input:" + std::to_string(i + 2) + ":";
        auto it = std::find_if(lines.begin(), lines.end(), [&](const LogCapture::Line& l) {
            return l.text.find(where) != std::string::npos;
        });
        ASSERT_NE(it, lines.end()) << bad[i].text;
        EXPECT_EQ(it->level, LogLevel::Error);
        EXPECT_NE(it->text.find(bad[i].why), std::string::npos) << it->text;
        EXPECT_EQ(log.Count(LogLevel::Error, where), 1) << bad[i].text;
    }
}

TEST(InputScriptTest, TakeDueKeepsWrittenOrderAndTheRest) {
    InputScript script = InputScript::Parse("f3 key down A\n"
                                            "0.05s key down B\n"
                                            "f1 key down C\n"
                                            "f10 key up A\n");
    EXPECT_THAT(Devices(script.TakeDue(0, 0.0)), ElementsAre());
    auto due = script.TakeDue(3, 0.05);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].args[1], "A");
    EXPECT_EQ(due[1].args[1], "B");
    EXPECT_EQ(due[2].args[1], "C");
    EXPECT_EQ(script.PendingCount(), 1u);
    EXPECT_EQ(script.TakeDue(100, 100).size(), 1u);
    EXPECT_EQ(script.PendingCount(), 0u);
}

TEST(InputScriptTest, AnUnreadableFileGivesAnEmptyScriptAndOneError) {
    LogCapture log;
    InputScript script = InputScript::Load("/nonexistent/brisal/input.txt");
    EXPECT_TRUE(script.Events().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/brisal/input.txt"), 1);
}

} // namespace
