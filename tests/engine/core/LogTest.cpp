// Log lines: the one-string and formatted families, which lines are printed and which reach each
// hook, and the lead a component puts before its lines.

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/Probes.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace coretest;

namespace {
// An argument that counts how often it is formatted.
struct Counted {
    // The count lives outside the argument, so copies made on the way to the formatter still add
    // to the same number. The pointed-to int must outlive the log call.
    int* formatted;
};
} // namespace

// A specialization of a library template can't be declared inside the unnamed namespace, so that
// namespace is closed here and reopened below. Deriving from the int formatter borrows its
// parsing, so a plain "{}" works for Counted.
template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted& c, fmt::format_context& ctx) const {
        // The count goes up before it is written, so the text tells which formatting it was: the
        // first gives "1", the second "2".
        return fmt::formatter<int>::format(++*c.formatted, ctx);
    }
};

namespace {

struct LoggedLine {
    LogLevel level;
    std::string text;
};

// The one line `log` holds; a failure names what it holds instead.
LoggedLine OnlyLine(const LogCapture& log) {
    std::vector<LogCapture::Line> lines = log.Lines();
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void. The
    // run goes on after a failure, so the empty case below must return before front() is called.
    EXPECT_EQ(lines.size(), 1u);
    if (lines.empty())
        return {LogLevel::None, {}};
    return {lines.front().level, lines.front().text};
}

TEST(LogTest, OneStringIsWrittenAsItIsAndFormatsFillTheirFields) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer, which lets each row call a
        // different level and argument list behind one type.
        void (*write)();
        LogLevel level;
        std::string text;
    };
    const Case cases[] = {
        {"braces in one string are text",
         [] { Log::Warning("Scene data: expected {\"objects\": [...]}, }{"); }, LogLevel::Warning,
         "Scene data: expected {\"objects\": [...]}, }{"},
        {"an info line", [] { Log::Info("plain"); }, LogLevel::Info, "plain"},
        {"a debug line", [] { Log::Debug("trace {:.2f}", 0.25f); }, LogLevel::Debug, "trace 0.25"},
        {"a debug line of one string", [] { Log::Debug("{trace}"); }, LogLevel::Debug, "{trace}"},
        {"fields of several kinds",
         [] { Log::Error("{} of {:.2f} '{}' {}", 3, 1.5f, std::string("Door"), true); }, LogLevel::Error,
         "3 of 1.50 'Door' true"},
        {"an argument's braces are not parsed", [] { Log::Info("got {}", "a {b} }"); }, LogLevel::Info,
         "got a {b} }"},
        {"escaped braces in a format", [] { Log::Warning("{{{}}}", 7); }, LogLevel::Warning, "{7}"},
        // Longer than the formatting buffer's own storage.
        {"a long line", [] { Log::Error("{}|{}", std::string(700, 'x'), 1); }, LogLevel::Error,
         std::string(700, 'x') + "|1"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so a line from an earlier case can't be counted as this
        // one's.
        LogCapture log;
        c.write();
        LoggedLine line = OnlyLine(log);
        EXPECT_EQ(line.level, c.level) << c.what;
        EXPECT_EQ(line.text, c.text) << c.what;
    }
}

// Restores the print level a test changes.
class PrintLevelScope {
public:
    PrintLevelScope() : saved_(Log::PrintLevel()) {}
    ~PrintLevelScope() { Log::SetPrintLevel(saved_); }
    // A copy would write the saved level back a second time, at the end of its own life.
    PrintLevelScope(const PrintLevelScope&) = delete;
    PrintLevelScope& operator=(const PrintLevelScope&) = delete;

private:
    LogLevel saved_;
};

TEST(LogTest, DebugLinesArePrintedOnlyWhenAskedForAndAlwaysReachTheCapture) {
    PrintLevelScope restore;
    for (const LogLevel printed : {LogLevel::Info, LogLevel::Debug}) {
        Log::SetPrintLevel(printed);
        // The capture is alive at both print levels, so the debug line reaches it even while only
        // info lines are printed.
        LogCapture log;
        ::testing::internal::CaptureStdout();
        Log::Debug("mushroom charge {:.2f}", 2.03f);
        Log::Info("Hit eye");
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.Count(LogLevel::Debug, "mushroom charge 2.03"), 1);
        // Compares two booleans: at Info the debug line must be absent from the output, at Debug
        // it must be there.
        EXPECT_EQ(out.find("[debug] mushroom charge 2.03\n") != std::string::npos, printed == LogLevel::Debug)
            << out;
        EXPECT_NE(out.find("Hit eye\n"), std::string::npos) << out;
    }
    // Starts at a level other than the expected one, so the check shows that ParseLevel wrote its
    // result.
    LogLevel parsed = LogLevel::None;
    EXPECT_TRUE(Log::ParseLevel("debug", parsed));
    EXPECT_EQ(parsed, LogLevel::Debug);
}

TEST(LogTest, AHookSeesTheLinesFromItsLowestLevelUpAndALineNobodyWantsIsNotFormatted) {
    PrintLevelScope restore;
    // With printing off, the hooks alone decide whether a line is wanted.
    Log::SetPrintLevel(LogLevel::None);
    int errors = 0;
    // The hook holds a reference to the local count, so it has to be removed before this test
    // returns.
    const int errorsOnly = Log::AddSink([&](LogLevel, std::string_view) { ++errors; }, LogLevel::Error);
    int formatted = 0;
    Log::Debug("{}", Counted{&formatted});
    Log::Info("{}", Counted{&formatted});
    Log::Error("{}", Counted{&formatted});
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(formatted, 1) << "only the error line, which a hook wants, is formatted";
    EXPECT_FALSE(Log::Wanted(LogLevel::Debug));
    {
        // A capture also takes debug lines, so the same call that was skipped above is now
        // formatted: the count goes from 1 to 2 and the text is "2". The error hook keeps its own
        // lowest level and stays at 1.
        LogCapture everything;
        Log::Debug("{}", Counted{&formatted});
        EXPECT_EQ(formatted, 2);
        EXPECT_EQ(everything.Count(LogLevel::Debug, "2"), 1);
        EXPECT_EQ(errors, 1);
    }
    EXPECT_FALSE(Log::Wanted(LogLevel::Debug)) << "the capture is gone";
    Log::SetPrintLevel(LogLevel::Debug);
    EXPECT_TRUE(Log::Wanted(LogLevel::Debug)) << "printed";
    Log::RemoveSink(errorsOnly);
}

class ComponentLogTest : public CoreTest {};

TEST_F(ComponentLogTest, LinesAreLedByTypeAndObjectName) {
    // The name holds what would be a field in a format, so the lead only comes out right if the
    // name is treated as text.
    GameObject* door = GameObject::Create("Door {1}");
    auto* receiver = door->AddComponent<CoreReceiver>();

    log_.Clear();
    receiver->LogError("field '{}' has {} entries", "Scenes", 0);
    // Unlike the one-string Log::Warning, this call reads its single string as a format, so the
    // doubled braces come out as "{}".
    receiver->LogWarning("no clip; nothing {{}} is played");
    receiver->LogInfo("{}", "a {b}");
    std::vector<LogCapture::Line> lines = log_.Lines();
    // Stops the test here on a wrong count, since the checks below index into the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "[CoreReceiver] 'Door {1}': field 'Scenes' has 0 entries");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "[CoreReceiver] 'Door {1}': no clip; nothing {} is played");
    EXPECT_EQ(lines[2].level, LogLevel::Info);
    EXPECT_EQ(lines[2].text, "[CoreReceiver] 'Door {1}': a {b}");
}

TEST_F(ComponentLogTest, TheLeadFollowsRenamesAndNamesTheTypeTheComponentWasMadeAs) {
    GameObject* gate = GameObject::Create("Gate");
    // Held through a base pointer, so the lead can't come from the pointer's type: it has to name
    // CoreDerivedReceiver, not CoreReceiver.
    CoreReceiver* derived = gate->AddComponent<CoreDerivedReceiver>();

    log_.Clear();
    derived->LogError("closed");
    // Renamed between two lines: the captured first line keeps the old name, and the second must
    // read the new one.
    gate->SetName("Gate B");
    derived->LogError("open");
    std::vector<LogCapture::Line> lines = log_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[CoreDerivedReceiver] 'Gate': closed");
    EXPECT_EQ(lines[1].text, "[CoreDerivedReceiver] 'Gate B': open");
}

} // namespace
