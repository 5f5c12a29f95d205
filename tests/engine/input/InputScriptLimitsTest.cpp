// Input scripts at their limits: values out of range, line ends of every system, floods of bad
// lines, huge lines and control bytes, files that never end, and long timelines taken frame by
// frame.

#include "engine/base/Log.h"
#include "engine/input/InputScript.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> Lines(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events)
        out.push_back(e.args.empty() ? e.device : e.args.back() + "@" + std::to_string(e.line));
    return out;
}

TEST(InputScriptLimitsTest, ValuesOutOfRangeAreRefusedWithTheirLine) {
    struct Case {
        const char* line;
        bool accepted;
    };
    const Case cases[] = {
        {"f0 key down A", false}, // frames count from 1
        {"f1 key down A", true},
        {"f2147483647 key down A", true},
        {"f2147483648 key down A", false},
        {"3.4e39s key down A", false}, // beyond a double's reach is not even read
        {"1e38s key down A", false},
        {"1e7s key down A", true},
        {"10000001s key down A", false},
        {"0s key down A", true},
        {"nans key down A", false},
        {"infs key down A", false},
        {"f1 touch began -2147483648 1 1", false},
        {"f1 touch began -1 1 1", false},
        {"f1 touch began 256 1 1", false},
        {"f1 touch began 255 1 1", true},
        {"f1 touch began 0 nan 1", false},
        {"f1 touch began 0 1 inf", false},
        {"f1 touch began 0 1e39 1", false},
        {"f1 mouse move 1 -inf", false},
    };
    std::string text;
    for (const Case& c : cases)
        text += std::string(c.line) + "\n";
    LogCapture log;
    InputScript script = InputScript::Parse(text, "edge.input");
    int refused = 0;
    std::vector<int> kept;
    for (const InputEvent& e : script.Events())
        kept.push_back(e.line);
    for (size_t i = 0; i < std::size(cases); ++i) {
        int line = static_cast<int>(i) + 1;
        bool wasKept = std::find(kept.begin(), kept.end(), line) != kept.end();
        EXPECT_EQ(wasKept, cases[i].accepted) << cases[i].line;
        EXPECT_EQ(log.Count(LogLevel::Error, "edge.input:" + std::to_string(line) + ":"), cases[i].accepted ? 0 : 1)
            << cases[i].line;
        refused += !cases[i].accepted;
    }
    EXPECT_EQ(script.ErrorCount(), refused);
}

TEST(InputScriptLimitsTest, LineEndsOfEverySystemReadAlike) {
    const char* endings[] = {"\n", "\r\n", "\r"};
    for (const char* end : endings) {
        std::string text;
        for (const char* line : {"# timeline", "f1 key down A", "", "f2 key down B", "0.5s key up A"})
            text += std::string(line) + end;
        LogCapture log;
        InputScript script = InputScript::Parse(text, "ends.input");
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "line end " << static_cast<int>(end[0]);
        EXPECT_THAT(Lines(script.Events()), ElementsAre("A@2", "B@4", "A@5"))
            << "line end " << static_cast<int>(end[0]);
    }
    // Mixed in one file, and a last line with no end at all.
    InputScript mixed = InputScript::Parse("f1 key down A\r\rf2 key down B\r\n\nf3 key down C");
    EXPECT_THAT(Lines(mixed.Events()), ElementsAre("A@1", "B@3", "C@5"));
}

TEST(InputScriptLimitsTest, AFloodOfBadLinesGivesAHundredErrorsAndOneCount) {
    std::string text = "f1 key down A\n";
    for (int i = 0; i < 1000; ++i)
        text += "f1 teleport " + std::to_string(i) + "\n";
    text += "f2 key up A\n";
    LogCapture log;
    InputScript script = InputScript::Parse(text, "flood.input");
    EXPECT_EQ(script.ErrorCount(), 1000);
    EXPECT_EQ(script.Events().size(), 2u) << "the good lines around the flood still count";
    EXPECT_EQ(log.Count(LogLevel::Error), InputScript::kMaxReportedErrors + 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "flood.input:101:"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "flood.input:102:"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "900 more malformed lines"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "1000 in all"), 1);
}

TEST(InputScriptLimitsTest, AHugeLineIsQuotedShort) {
    const std::string huge(1 << 20, 'x');
    const std::string lines[] = {
        huge + " key down A",           // the time
        "f1 " + huge + " 1",            // the device
        "f1 key down " + huge,          // a key name
        "f1 axis " + huge + " 1",       // an axis name
        "f1 touch " + huge + " 0 1 1",  // a touch phase
        "f1 controller button " + huge + " down",
    };
    for (const std::string& line : lines) {
        LogCapture log;
        InputScript script = InputScript::Parse(line, "huge.input");
        EXPECT_EQ(script.ErrorCount(), 1);
        auto logged = log.Lines();
        ASSERT_EQ(logged.size(), 1u) << line.substr(0, 30);
        EXPECT_LT(logged[0].text.size(), 200u) << logged[0].text.substr(0, 200);
        EXPECT_NE(logged[0].text.find(std::string(InputScript::kMaxQuoted, 'x') + "...'"), std::string::npos)
            << logged[0].text.substr(0, 200);
    }
}

// A control byte quoted from a bad line would act on the terminal showing the log (ESC) or cut the
// line short (NUL): each is written as its code, and a quote of them stays short.
TEST(InputScriptLimitsTest, ControlBytesOfABadLineAreLoggedAsTheirCodes) {
    using namespace std::string_literals;
    std::string escapes; // a quote's worth of ESC bytes, as logged
    for (size_t i = 0; i < InputScript::kMaxQuoted / 4; ++i)
        escapes += "\\x1b";
    struct Case {
        std::string line;
        std::string logged; // what the error quotes
    };
    const Case cases[] = {
        {"f1 key down \x1b[31mRed"s, "'\\x1b[31mRed'"},
        {"f1 key down A\0B"s, "'A\\x00B'"},
        {"\x1b]0;owned\x07s key down A"s, "'\\x1b]0;owned\\x07s'"},
        {"f1 \x7f\x01 1"s, "unknown device '\\x7f\\x01'"},
        {"f1 key down "s + std::string(200, '\x1b'), "'" + escapes + "...'"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        InputScript::Parse(c.line, "bytes.input");
        auto logged = log.Lines();
        ASSERT_EQ(logged.size(), 1u) << c.logged;
        EXPECT_NE(logged[0].text.find(c.logged), std::string::npos) << logged[0].text;
        EXPECT_TRUE(std::none_of(logged[0].text.begin(), logged[0].text.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
        })) << c.logged;
    }
}

// A script file is read up to its bound, and only a regular file is read: a file beyond the bound,
// a device (one that never ends was read until memory ran out), a folder, a pipe with a writer and
// a named pipe without one (its open waited for a writer, holding the program before its first
// frame) are one error each, naming the path, and no script. A link to a script still reads.
TEST(InputScriptLimitsTest, OnlyARegularFileUpToTheBoundIsReadAsAScript) {
    brisal::test::TempFolder folder;
    const std::filesystem::path huge = folder / "huge.txt";
    std::ofstream(huge) << "f1 key down A\n";
    std::filesystem::resize_file(huge, InputScript::kMaxBytes + 1);
    const std::filesystem::path named = folder / "named-pipe.txt";
    ASSERT_EQ(::mkfifo(named.c_str(), 0600), 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text = "f1 key down A\nf2 key up A\n";
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const std::string larger = "larger than " + std::to_string(InputScript::kMaxBytes) + " bytes";
    const struct {
        std::string path;
        std::string reason;
    } refused[] = {
        {huge.string(), larger},
        {"/dev/zero", "it is not a regular file"},
        {folder.Path().string(), "it is not a regular file"},
        {"/dev/fd/" + std::to_string(ends[0]), "it is not a regular file"},
        {named.string(), "it is not a regular file"},
    };
    for (const auto& c : refused) {
        LogCapture log;
        InputScript script = InputScript::Load(c.path);
        EXPECT_TRUE(script.Events().empty()) << c.path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.path;
        EXPECT_EQ(log.Count(LogLevel::Error, "Input script '" + c.path + "'"), 1) << c.path;
        EXPECT_EQ(log.Count(LogLevel::Error, c.reason), 1) << c.path;
    }
    ::close(ends[0]);
    ::close(ends[1]);

    const std::filesystem::path script = folder / "script.txt";
    const std::filesystem::path link = folder / "link.txt";
    std::ofstream(script) << text;
    std::filesystem::create_symlink(script, link);
    LogCapture log;
    InputScript linked = InputScript::Load(link.string());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_THAT(Lines(linked.Events()), ElementsAre("A@1", "A@2"));
}

TEST(InputScriptLimitsTest, ALongTimelineIsTakenFrameByFrameInWrittenOrder) {
    // Frame and time events interleave in the text and out of order; each frame gives exactly the
    // events due in it, frame and time ones in the order they were written.
    std::string text;
    const int frames = 2000;
    for (int f = frames; f >= 1; --f) {
        text += "f" + std::to_string(f) + " key down A\n";
        text += std::to_string(f * 0.01) + "s key up A\n"; // due in frame f when the clock is f * 0.01
        text += "f" + std::to_string(f) + " key up B\n";
    }
    InputScript script = InputScript::Parse(text);
    ASSERT_EQ(script.ErrorCount(), 0);
    size_t taken = 0;
    for (int f = 1; f <= frames; ++f) {
        auto due = script.TakeDue(f, f * 0.01);
        ASSERT_EQ(due.size(), 3u) << "frame " << f;
        int firstLine = (frames - f) * 3 + 1;
        EXPECT_EQ(due[0].line, firstLine);
        EXPECT_EQ(due[1].line, firstLine + 1);
        EXPECT_EQ(due[2].line, firstLine + 2);
        EXPECT_EQ(due[0].frame, f);
        EXPECT_DOUBLE_EQ(due[1].seconds, f * 0.01);
        taken += due.size();
        EXPECT_EQ(script.PendingCount(), script.Events().size() - taken);
    }
    EXPECT_TRUE(script.TakeDue(frames * 10, 1e6).empty()) << "taken events are not given again";
}

} // namespace
