// Scripted input timelines: parsing, errors with line numbers, taking due events, waits for a log
// line.

#include "engine/input/InputScript.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>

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


TEST(InputScriptTest, WaitLinesAreReadOrRefusedWithTheirLine) {
    struct Case {
        const char* line;
        const char* text; // the wait's text, or null when the line is refused
        const char* why;
    };
    const Case cases[] = {
        {"wait log \"Level '5. Beach' ready\"", "Level '5. Beach' ready", ""},
        {"  wait\tlog \"a # b\"   # the text may hold a hash", "a # b", ""},
        {"wait log \"say \\\"hi\\\" \\\\ now\"", "say \"hi\" \\ now", ""},
        {"wait log", nullptr, "a wait is 'wait log"},
        {"wait log Level ready", nullptr, "a wait is 'wait log"},
        {"wait frame \"x\"", nullptr, "a wait is 'wait log"},
        {"wait log \"no end", nullptr, "no closing quote"},
        {"wait log \"\"", nullptr, "needs a text"},
        {"wait log \"x\" then", nullptr, "'then' follows the text"},
        {"f10 wait log \"x\"", nullptr, "takes no time"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        InputScript script = InputScript::Parse(std::string("f1 key down A\n") + c.line + "\n", "demo.input");
        if (c.text) {
            ASSERT_EQ(script.Waits().size(), 1u) << c.line;
            EXPECT_EQ(script.Waits()[0].text, c.text);
            EXPECT_EQ(script.Waits()[0].line, 2);
            EXPECT_EQ(script.ErrorCount(), 0) << c.line;
        } else {
            EXPECT_TRUE(script.Waits().empty()) << c.line;
            EXPECT_EQ(script.ErrorCount(), 1) << c.line;
            EXPECT_EQ(log.Count(LogLevel::Error, "demo.input:2: "), 1) << c.line;
            EXPECT_TRUE(log.Contains(c.why)) << c.line;
        }
    }
}

// Steps a script as the program does, frame by frame at 60 frames a second, and logs `logs[F]`
// while frame F plays; returns the frame each event was given in, by the key it names.
std::map<std::string, int> PlayFrames(InputScript& script, const std::map<int, std::string>& logs, int frames) {
    std::map<std::string, int> given;
    for (int frame = 1; frame <= frames; ++frame) {
        for (const InputEvent& e : script.TakeDue(frame, (frame - 1) / 60.0))
            given[e.args.back() + (e.args[0] == "up" ? "^" : "")] = frame;
        if (auto it = logs.find(frame); it != logs.end())
            Log::Info(it->second);
    }
    return given;
}

TEST(InputScriptTest, AWaitHoldsTheLinesBelowUntilALogLineAfterItBeganHoldsItsText) {
    InputScript script = InputScript::Parse("f5 key down A\n"
                                            "wait log \"Level '5. Beach' ready\"\n"
                                            "f1 key down B\n"
                                            "0.5s key down C\n"
                                            "f3 key up A\n");
    // Logged in frame 3, before the wait began with frame 5 (the frame its last line above is
    // given to): not met. Then a line that holds the text among others, in frame 8.
    const auto given = PlayFrames(script,
                                  {{3, "[GameManager] Level '5. Beach' ready: IsGame"},
                                   {6, "[GameManager] Level '4. PinkHills' ready: IsGame"},
                                   {8, "[GameManager] Level '5. Beach' ready: IsGame"}},
                                  60);
    EXPECT_EQ(given.at("A"), 5);
    // The lines below count from frame 8 and the unscaled time at its end (8/60 s).
    EXPECT_EQ(given.at("B"), 9);
    EXPECT_EQ(given.at("A^"), 11);
    EXPECT_EQ(given.at("C"), 8 + 30 + 1);
    EXPECT_EQ(script.WaitsMet(), 1u);
    EXPECT_EQ(script.PendingCount(), 0u);
    EXPECT_EQ(script.Waiting(), nullptr);
}

TEST(InputScriptTest, WaitsAreMetInWrittenOrderByTheScriptsOwnThread) {
    InputScript script = InputScript::Parse("wait log \"one\"\n"
                                            "wait log \"two\"\n"
                                            "f1 key down A\n");
    EXPECT_TRUE(script.TakeDue(1, 0).empty());
    ASSERT_NE(script.Waiting(), nullptr) << "a wait on the first line begins with the first frame";
    EXPECT_EQ(script.Waiting()->line, 1);
    Log::Info("two");
    // A save store's writer thread logs at moments that differ between runs: its lines do not count.
    std::thread([] { Log::Info("one"); }).join();
    EXPECT_TRUE(script.TakeDue(2, 1 / 60.0).empty());
    EXPECT_EQ(script.Waiting()->line, 1);
    // "two" in the frame that meets "one" is before the second wait began.
    Log::Info("one two");
    EXPECT_TRUE(script.TakeDue(3, 2 / 60.0).empty());
    ASSERT_NE(script.Waiting(), nullptr);
    EXPECT_EQ(script.Waiting()->line, 2);
    EXPECT_TRUE(script.TakeDue(4, 3 / 60.0).empty());
    Log::Debug("two"); // a debug line counts, printed or not; logged while frame 4 plays
    // f1 below the wait is the frame after the one that met it.
    EXPECT_EQ(Devices(script.TakeDue(5, 4 / 60.0)), std::vector<std::string>{"key@3"});
    EXPECT_EQ(script.WaitsMet(), 2u);
}

TEST(InputScriptTest, AWaitUnmetWhenTheRunEndsIsOneErrorNamingItsLine) {
    struct Case {
        const char* script;
        std::map<int, std::string> logs;
        const char* error; // null: every wait was met
    };
    const Case cases[] = {
        {"f1 key down A\nwait log \"ready\"\nf1 key down B\n", {},
         "demo.input:2: wait log 'ready': no log line held it from frame 1 to the end of the run; 1 line(s) below "
         "it never played"},
        {"f100 key down A\nwait log \"ready\"\nf1 key down B\n", {},
         "demo.input:2: wait log 'ready': the run ended before the lines above it were due, so it never began; 2 "
         "line(s) never played"},
        {"wait log \"one\"\nwait log \"two\"\n", {{2, "one"}}, "demo.input:2: wait log 'two': no log line held it"},
        // Met in the run's last frame: nothing below it was left to play, and nothing failed.
        {"wait log \"one\"\n", {{10, "one"}}, nullptr},
        {"wait log \"one\"\nwait log \"two\"\n", {{10, "one"}},
         "demo.input:2: wait log 'two': the run ended before the lines above it were due"},
    };
    for (const Case& c : cases) {
        InputScript script = InputScript::Parse(c.script, "demo.input");
        PlayFrames(script, c.logs, 10);
        LogCapture log;
        EXPECT_EQ(script.ReportUnmetWait(), c.error != nullptr) << c.script;
        if (!c.error) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.script;
            continue;
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.script;
        EXPECT_TRUE(log.Contains(c.error)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

} // namespace
