// Log lines: the one-string and formatted families, and the lead a component puts before its lines.

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/Probes.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace coretest;

namespace {

struct LoggedLine {
    LogLevel level;
    std::string text;
};

// The one line `log` holds; a failure names what it holds instead.
LoggedLine OnlyLine(const LogCapture& log) {
    std::vector<LogCapture::Line> lines = log.Lines();
    EXPECT_EQ(lines.size(), 1u);
    if (lines.empty())
        return {LogLevel::None, {}};
    return {lines.front().level, lines.front().text};
}

TEST(LogTest, OneStringIsWrittenAsItIsAndFormatsFillTheirFields) {
    struct Case {
        const char* what;
        void (*write)();
        LogLevel level;
        std::string text;
    };
    const Case cases[] = {
        {"braces in one string are text",
         [] { Log::Warning("Scene data: expected {\"objects\": [...]}, }{"); }, LogLevel::Warning,
         "Scene data: expected {\"objects\": [...]}, }{"},
        {"an info line", [] { Log::Info("plain"); }, LogLevel::Info, "plain"},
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
        LogCapture log;
        c.write();
        LoggedLine line = OnlyLine(log);
        EXPECT_EQ(line.level, c.level) << c.what;
        EXPECT_EQ(line.text, c.text) << c.what;
    }
}

class ComponentLogTest : public CoreTest {};

TEST_F(ComponentLogTest, LinesAreLedByTypeAndObjectName) {
    GameObject* door = GameObject::Create("Door {1}");
    auto* receiver = door->AddComponent<CoreReceiver>();

    log_.Clear();
    receiver->LogError("field '{}' has {} entries", "Scenes", 0);
    receiver->LogWarning("no clip; nothing {{}} is played");
    receiver->LogInfo("{}", "a {b}");
    std::vector<LogCapture::Line> lines = log_.Lines();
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
    CoreReceiver* derived = gate->AddComponent<CoreDerivedReceiver>();

    log_.Clear();
    derived->LogError("closed");
    gate->SetName("Gate B");
    derived->LogError("open");
    std::vector<LogCapture::Line> lines = log_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[CoreDerivedReceiver] 'Gate': closed");
    EXPECT_EQ(lines[1].text, "[CoreDerivedReceiver] 'Gate B': open");
}

} // namespace
