// Flows: what a flow file may say, and a runner that plays small fixture flows on the shipped game
// and reports each unmet expectation with the flow's file and line.

#include "app/Flow.h"
#include "app/FlowRunner.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace brisal::test {
namespace {

// Covers flows in two layers. The FlowTest cases give text to Flow::Parse or a path to Flow::Load
// and look at the runs and errors that come back, without starting the game. The FlowRunnerTest
// cases write input scripts to a temporary folder and call Play, which parses the flow, builds a
// runner and plays it; they then read the unmet reports, the summary or the woken types. The save
// folder outlives a single Play, so a test that plays again removes it first when it needs a fresh
// start.
TEST(FlowTest, ReadsStoresRunsAndTheChecksOfEachRun) {
    // The text mixes in what the reader must cope with: a comment, a CRLF ending, an indented
    // directive, a blank line, and extra blanks around the text of a check. A # opens a comment at
    // the start of a line, but after "progress" it belongs to the store text.
    const Flow flow = Flow::Parse("# a chain\n"
                                  "progress Init%1#\n"
                                  "progress #CurrentGameState%3#\r\n"
                                  "  settings Init%1#\n"
                                  "run first.txt 60\n"
                                  "expect [GameManager] Level '3. Meadows' ready: IsGame\n"
                                  "\n"
                                  "never  [error] boom \n"
                                  "saved progress 3. Meadows_Block_(1.0, 0.5, -2.0)%1#\n"
                                  "saved settings currentControls\n"
                                  "unsaved progress PlayerLocation\n"
                                  "run second.txt 2.5\n"
                                  "count 7 [GameManager] OnLoadNextLevel()\n",
                                  "chain.flow");
    ASSERT_TRUE(flow.Errors().empty()) << flow.Errors().front();
    ASSERT_EQ(flow.Runs().size(), 2u);
    const FlowRun& first = flow.Runs()[0];
    EXPECT_EQ(first.script, "first.txt");
    EXPECT_EQ(first.line, 5);
    // Index 0 is the progress store and index 1 the settings store. Two progress lines become two
    // lines of one text, each ended by a plain newline, with the carriage return of the second
    // gone.
    EXPECT_EQ(first.storeText[0], "Init%1#\n#CurrentGameState%3#\n");
    EXPECT_EQ(first.storeText[1], "Init%1#\n");
    ASSERT_EQ(first.checks.size(), 5u);
    EXPECT_EQ(first.checks[0].text, "[GameManager] Level '3. Meadows' ready: IsGame");
    EXPECT_EQ(first.checks[1].kind, FlowCheck::Kind::Never);
    EXPECT_EQ(first.checks[1].text, "[error] boom");
    EXPECT_EQ(first.checks[1].line, 8);
    // A key may hold blanks, commas and brackets. The entry is split at the %, so "3.
    // Meadows_Block_(1.0, 0.5, -2.0)%1#" gives this key and the value "1", without the closing #.
    EXPECT_EQ(first.checks[2].text, "3. Meadows_Block_(1.0, 0.5, -2.0)");
    EXPECT_EQ(first.checks[2].value, "1");
    // "saved settings currentControls" has no % part, so the check asks for the key and accepts
    // whatever value it holds.
    EXPECT_TRUE(first.checks[3].anyValue);
    EXPECT_EQ(first.checks[3].store, SaveFileType::SETTINGS);
    EXPECT_EQ(first.checks[4].kind, FlowCheck::Kind::Unsaved);
    // A run without store lines plays on what the run before saved.
    const FlowRun& second = flow.Runs()[1];
    EXPECT_FALSE(second.writesStore[0] || second.writesStore[1]);
    EXPECT_DOUBLE_EQ(second.seconds, 2.5);
    ASSERT_EQ(second.checks.size(), 1u);
    EXPECT_EQ(second.checks[0].kind, FlowCheck::Kind::Count);
    EXPECT_EQ(second.checks[0].count, 7);
    EXPECT_EQ(second.checks[0].text, "[GameManager] OnLoadNextLevel()");
}

// A flow file is read up to its bound, and only a regular file is: a file beyond the bound, a
// device (one that never ends was read until memory ran out), a folder and a named pipe (its open
// waited for a writer) are one error each, naming the path.
TEST(FlowTest, OnlyARegularFileUpToTheBoundIsReadAsAFlow) {
    TempFolder folder;
    const std::filesystem::path huge = folder / "huge.flow";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before it is resized. Its one line is a valid run, which leaves the size as the reason for
    // refusal.
    std::ofstream(huge) << "run first-start.txt 2\n";
    // One byte past the bound is the smallest size that must be refused.
    std::filesystem::resize_file(huge, Flow::kMaxBytes + 1);
    const std::filesystem::path pipe = folder / "piped.flow";
    // Nothing ever opens the pipe for writing, so a loader that opened it in blocking mode would
    // hang the test here instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string reason;
    } refused[] = {
        {huge.string(), "larger than " + std::to_string(Flow::kMaxBytes) + " bytes"},
        {"/dev/zero", "it is not a regular file"},
        {folder.Path().string(), "it is not a regular file"},
        {pipe.string(), "it is not a regular file"},
    };
    for (const auto& c : refused) {
        const Flow flow = Flow::Load(c.path);
        ASSERT_EQ(flow.Errors().size(), 1u) << c.path;
        // The path is expected twice: as the prefix, where a parse error has the flow's name and
        // line, and again quoted inside the message.
        EXPECT_TRUE(flow.Errors()[0].starts_with(c.path + ": cannot read '" + c.path + "'"))
            << flow.Errors()[0];
        EXPECT_NE(flow.Errors()[0].find(c.reason), std::string::npos) << flow.Errors()[0];
        EXPECT_TRUE(flow.Runs().empty());
    }
}

TEST(FlowTest, AMalformedDirectiveIsAnErrorNamingItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"run a.txt 5\nwait 3\n", "bad.flow:2: unknown directive 'wait'"},
        {"expect x\nrun a.txt 5\n", "bad.flow:1: a check before the first run"},
        {"run a.txt\n", "bad.flow:1: a run is 'run SCRIPT SECONDS'"},
        {"run a.txt 5 more\n", "bad.flow:1: a run is"},
        {"run a.txt soon\n", "bad.flow:1: 'soon' is not a number of seconds"},
        {"run a.txt 0\n", "'0' is not a number of seconds"},
        {"run a.txt 1e8\n", "'1e8' is not a number of seconds"},
        {"run ../../etc/passwd 5\n", "not a name inside the scripts folder"},
        {"run /tmp/a.txt 5\n", "not a name inside the scripts folder"},
        {"run a.txt 5\nsaved everything K%1#\n", "bad.flow:2: 'saved' names a store"},
        {"run a.txt 5\nunsaved progress K%1#\n", "'unsaved' names a key alone"},
        {"run a.txt 5\nexpect\n", "bad.flow:2: 'expect' needs the text"},
        {"run a.txt 5\ncount\n", "bad.flow:2: a count is 'count N TEXT'"},
        {"run a.txt 5\ncount two [GameManager] x\n", "bad.flow:2: a count is 'count N TEXT'"},
        {"run a.txt 5\ncount -1 [GameManager] x\n", "bad.flow:2: a count is 'count N TEXT'"},
        {"run a.txt 5\ncount 2.5 [GameManager] x\n", "bad.flow:2: a count is 'count N TEXT'"},
        {"run a.txt 5\ncount 99999999999 x\n", "bad.flow:2: a count is 'count N TEXT'"},
        {"run a.txt 5\ncount 1\n", "bad.flow:2: 'count' needs the text"},
        {"run a.txt 5\nprogress Init%1#\n", "bad.flow:2: store lines after the last run"},
        {"# nothing\n", "bad.flow: no run"},
    };
    for (const Case& c : cases) {
        const Flow flow = Flow::Parse(c.text, "bad.flow");
        ASSERT_FALSE(flow.Errors().empty()) << c.text;
        // Only the first error is compared, and the number of errors is left open, so a row does
        // not depend on what the parser reports after the bad line.
        EXPECT_NE(flow.Errors().front().find(c.error), std::string::npos) << flow.Errors().front();
    }
}

// Plays fixture flows on the shipped game, with scripts and save folders of the test's own.
class FlowRunnerTest : public ::testing::Test {
protected:
    // The engine keeps state for the whole process, and GoogleTest builds a new fixture for each
    // test. Resetting here and in the destructor keeps a test from seeing what an earlier one
    // left, and from leaving anything to the next.
    FlowRunnerTest() { engine::Engine::ResetProcessState(); }
    ~FlowRunnerTest() override {
        engine::Engine::ResetProcessState();
        // Play asks for the log level "none", so printing is set back to Info for the tests that
        // follow in this process.
        engine::Log::SetPrintLevel(engine::LogLevel::Info);
    }

    // The temporary stream closes at the end of the statement, so the script is on disk before
    // Play runs. Writing a name again replaces the old script.
    void Script(const std::string& name, const std::string& text) { std::ofstream(scripts_ / name) << text; }

    /// Plays the flow text; the unmet reports are in `Unmet()`.
    bool Play(const std::string& text) {
        // The flow and the runner are members, so that a test can still read the reports and the
        // summary after Play has returned.
        flow_ = Flow::Parse(text, "fixture.flow");
        FlowOptions options;
        options.dataDir = DataFolder();
        options.scriptsDir = scripts_.Path().string();
        // The saves go to a subfolder, so a test can delete them with remove_all and keep the
        // temporary folder itself, where the type report is also written.
        options.saveDir = (saves_ / "saves").string();
        // The level quiets the output but not the checks: expectations in this fixture are still
        // met by lines logged at level "none".
        options.logLevel = "none";
        options.reportTypesPath = reportTypes_;
        // Replaces the runner of an earlier Play, so reports never add up across calls, and a
        // reference taken from Unmet() before this point is no longer valid.
        runner_.emplace(flow_, options);
        return runner_->Play();
    }
    // Needs a Play first, because the runner is empty until then.
    const std::vector<std::string>& Unmet() const { return runner_->Unmet(); }

    TempFolder scripts_;
    TempFolder saves_;
    // Play copies it into the options, so it must be set before the call.
    std::string reportTypes_; // --report-types, when a test sets it
    Flow flow_;
    std::optional<FlowRunner> runner_;
};

// The first seconds of a first start: the loading scene finds no persistent root and the main menu
// builds it; the Introduction comes later.
constexpr const char* kFirstStart = "run start.txt 3\n";

TEST_F(FlowRunnerTest, ExpectationsMetInOrderPass) {
    Script("start.txt", "# nothing to press\n");
    // The same log line may serve several checks: "Building the persistent root" meets an expect
    // and is also counted once. The last two lines look at the settings store instead of the log,
    // one for a key with its value and one for a key that must be absent.
    EXPECT_TRUE(Play(std::string(kFirstStart) +
                     "expect [LoadingManager] No persistent root: loading 1. MainMenu\n"
                     "expect [MainMenuManager] Building the persistent root\n"
                     "never [MenuController] Continue\n"
                     "count 1 [MainMenuManager] Building the persistent root\n"
                     "count 0 [MenuController] Continue\n"
                     "saved settings gameOptions%1#\n"
                     "unsaved settings noSuchKey\n"));
    // GoogleTest evaluates the streamed message only when the check fails, and then the list has a
    // front to show.
    EXPECT_TRUE(Unmet().empty()) << Unmet().front();
    EXPECT_NE(runner_->Summary().find("passed, 1 run(s)"), std::string::npos) << runner_->Summary();
}

TEST_F(FlowRunnerTest, EachUnmetExpectationIsReportedWithItsLine) {
    Script("start.txt", "# nothing to press\n");
    struct Case {
        const char* checks; // after the run line, so the first check is line 2
        const char* report;
    };
    const Case cases[] = {
        {"expect [Nobody] says this\n", "fixture.flow:2: expect '[Nobody] says this': run 1 (start.txt) never logged it"},
        {"expect [MainMenuManager] Building the persistent root\n"
         "expect [LoadingManager] No persistent root\n",
         "fixture.flow:3: expect '[LoadingManager] No persistent root': logged by run 1 only before the line that "
         "line 2 expects"},
        {"never [MainMenuManager] Building\n", "fixture.flow:2: never '[MainMenuManager] Building': run 1 logged"},
        {"count 2 [MainMenuManager] Building the persistent root\n",
         "fixture.flow:2: count 2 '[MainMenuManager] Building the persistent root': run 1 (start.txt) logged it 1 "
         "time(s)"},
        {"count 0 [LoadingManager] No persistent root\n",
         "fixture.flow:2: count 0 '[LoadingManager] No persistent root': run 1 (start.txt) logged it 1 time(s)"},
        {"saved settings gameOptions%7#\n", "fixture.flow:2: saved settings gameOptions%7#: the store holds 'gameOptions%1#'"},
        {"saved progress FinishedIntroVideo\n", "fixture.flow:2: saved progress FinishedIntroVideo: the store has no key"},
        {"unsaved settings gameOptions\n", "fixture.flow:2: unsaved settings gameOptions: the store holds"},
    };
    for (const Case& c : cases) {
        // Each row must be a first start again. What the previous row saved would otherwise be
        // loaded, and the run might not log the same lines.
        std::filesystem::remove_all(saves_ / "saves");
        EXPECT_FALSE(Play(std::string(kFirstStart) + c.checks)) << c.checks;
        // Exactly one report: in the row with two expectations, the one that is met adds none.
        ASSERT_EQ(Unmet().size(), 1u) << c.checks;
        EXPECT_NE(Unmet().front().find(c.report), std::string::npos) << Unmet().front();
        EXPECT_NE(runner_->Summary().find("failed, 1 of"), std::string::npos) << runner_->Summary();
    }
}

TEST_F(FlowRunnerTest, AnErrorLineFailsTheFlowUnlessItIsExpected) {
    // A script that is not there is an error line of the run.
    EXPECT_FALSE(Play("run missing.txt 1\n"));
    ASSERT_EQ(Unmet().size(), 1u);
    EXPECT_NE(Unmet().front().find("fixture.flow:1: run 1 logged an unexpected error line: Input script"),
              std::string::npos)
        << Unmet().front();

    std::filesystem::remove_all(saves_ / "saves");
    // Part of the error line is enough: an expect whose text the line contains accounts for it,
    // and the same run now passes.
    EXPECT_TRUE(Play("run missing.txt 1\nexpect Input script\n"));
}

// A counted error is expected as often as the count says; a count of none expects nothing.
TEST_F(FlowRunnerTest, ACountOfOneOrMoreExpectsTheErrorLinesItCounts) {
    // The count is met by the single error line and also accounts for it, so no expect is needed
    // beside it.
    EXPECT_TRUE(Play("run missing.txt 1\ncount 1 cannot open for reading\n"));
    std::filesystem::remove_all(saves_ / "saves");
    EXPECT_FALSE(Play("run missing.txt 1\ncount 0 cannot open for reading\n"));
    // The error is logged once, so "count 0" is unmet, and since a count of zero accounts for no
    // error line, that line is reported as unexpected too.
    EXPECT_EQ(Unmet().size(), 2u) << "the count, and the error line it does not expect";
}

// A script that waits for a log line plays on once the run logs it; one that waits for a line that
// never comes fails the flow with an error naming the script's line.
TEST_F(FlowRunnerTest, AScriptWaitsForALogLineAndAnUnmetWaitFailsTheFlow) {
    Script("wait.txt", "wait log \"[MainMenuManager] Building the persistent root\"\n"
                       "f1 quit\n");
    // The single event fed is the quit; the wait is counted apart, as 1 of 1. The quit ends the
    // run long before its 30 seconds are up, which the last line confirms: the Introduction never
    // gets ready.
    EXPECT_TRUE(Play("run wait.txt 30\n"
                     "expect [MainMenuManager] Building the persistent root\n"
                     "expect 1 events fed, 0 not yet due, 0 lines skipped, 1 of 1 waits met\n"
                     "never [GameManager] Level '2. Introduction' ready\n"));
    EXPECT_TRUE(Unmet().empty()) << Unmet().front();

    std::filesystem::remove_all(saves_ / "saves");
    Script("never.txt", "# the level never says this\n"
                        "wait log \"[Nobody] says this\"\n"
                        "f1 quit\n");
    // The quit stands below the unmet wait and is not played, so the run lasts its full 2 seconds.
    EXPECT_FALSE(Play("run never.txt 2\n"));
    ASSERT_EQ(Unmet().size(), 1u);
    EXPECT_NE(Unmet().front().find("fixture.flow:1: run 1 logged an unexpected error line: "), std::string::npos)
        << Unmet().front();
    EXPECT_NE(Unmet().front().find("never.txt:2: wait log '[Nobody] says this': no log line held it from frame 1 "
                                   "to the end of the run; 1 line(s) below it never played"),
              std::string::npos)
        << Unmet().front();
}

TEST_F(FlowRunnerTest, AMalformedScriptLineFailsTheFlow) {
    Script("typo.txt", "1s key down Spcae\n2s quit\n");
    // "Spcae" is misspelt on purpose. The expect accounts for the error line that the typo logs,
    // so the one report left is about the script itself: expecting the error does not excuse a
    // malformed script. The quit line is well formed, hence 1 malformed line.
    EXPECT_FALSE(Play("run typo.txt 3\nexpect typo.txt:1\n"));
    ASSERT_EQ(Unmet().size(), 1u);
    EXPECT_NE(Unmet().front().find("fixture.flow:1: run 1: the script 'typo.txt' has 1 malformed line(s)"),
              std::string::npos)
        << Unmet().front();
}

TEST_F(FlowRunnerTest, RunsOfAChainShareTheSaveFolderAndMayRewriteAStore) {
    Script("start.txt", "# nothing to press\n");
    // Marker has to survive two runs: the first starts from the store text, the second has no
    // store lines and plays on what was saved. The third run gets a new progress text without
    // Marker, and the final unsaved check holds only if that text replaces the store instead of
    // being merged into it.
    EXPECT_TRUE(Play("progress Init%1#\n"
                     "progress #Marker%7#\n"
                     "run start.txt 2\n"
                     "saved progress Marker%7#\n"
                     // played on what the run before left
                     "run start.txt 2\n"
                     "saved progress Marker%7#\n"
                     // a new store text replaces the old one
                     "progress Init%1#\n"
                     "progress #Other%1#\n"
                     "run start.txt 2\n"
                     "saved progress Other%1#\n"
                     "unsaved progress Marker\n"));
    EXPECT_TRUE(Unmet().empty()) << Unmet().front();
}

// The type report names each type that any run of the flow woke, once, sorted: here Meadows'
// autosave volume, which only the first run, a Continue into Meadows, wakes. One that cannot be
// written fails the flow.
TEST_F(FlowRunnerTest, TheTypeReportHoldsTheTypesAnyRunWoke) {
    // Each key is released shortly after it is pressed, 0.2 seconds for Space and 0.1 for Return,
    // and both fall well inside the 15 seconds of the run that uses this script.
    Script("continue.txt", "3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n");
    Script("brief.txt", "# nothing to press\n");
    // Plays a flow from empty saves and returns the lines of its type report. The report lies
    // beside the saves subfolder, so clearing the saves leaves the old report in place and the
    // next flow has to overwrite it.
    auto report = [this](const std::string& flow) {
        reportTypes_ = (saves_ / "woke.types").string();
        std::filesystem::remove_all(saves_ / "saves");
        EXPECT_TRUE(Play(flow)) << (Unmet().empty() ? "" : Unmet().front());
        std::vector<std::string> lines;
        std::ifstream in(reportTypes_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Compares whole lists, so a missing, repeated or misplaced name in the file fails as well
        // as a wrong one.
        EXPECT_EQ(lines, std::vector<std::string>(runner_->WokeTypes().begin(), runner_->WokeTypes().end()));
        return lines;
    };
    auto holds = [](const std::vector<std::string>& lines, const char* type) {
        return std::find(lines.begin(), lines.end(), type) != lines.end();
    };
    // The baseline: 0.1 seconds are enough to wake LoadingManager but not AutoSaveLocation, so the
    // brief run cannot be what puts the latter into the second report.
    const std::vector<std::string> brief = report("run brief.txt 0.1\n");
    EXPECT_TRUE(holds(brief, "LoadingManager"));
    EXPECT_FALSE(holds(brief, "AutoSaveLocation"));
    // The stores and the key presses take the first run into Meadows, and the expect makes sure
    // that it got there. The brief run comes last on purpose: a report of the last run alone would
    // lack AutoSaveLocation.
    const std::vector<std::string> both = report("progress Init%1#\n"
                                                 "progress #FinishedIntroVideo%1#CurrentGameState%3#\n"
                                                 "settings Init%1#\n"
                                                 "settings #controlsOptions%1#currentControls%1#\n"
                                                 "run continue.txt 15\n"
                                                 "expect [GameManager] '3. Meadows' is active\n"
                                                 "run brief.txt 0.1\n");
    EXPECT_TRUE(holds(both, "LoadingManager"));
    EXPECT_TRUE(holds(both, "AutoSaveLocation"));

    // The parent folder does not exist, so the file cannot be opened for writing. Play is called
    // directly, since the lambda above expects the flow to pass.
    reportTypes_ = (saves_ / "no-such-folder" / "woke.types").string();
    EXPECT_FALSE(Play("run brief.txt 0.1\n"));
    ASSERT_EQ(Unmet().size(), 1u);
    // The report belongs to the flow as a whole, so the message carries the flow's name without a
    // line number.
    EXPECT_NE(Unmet().front().find("fixture.flow: the type report could not be written"), std::string::npos)
        << Unmet().front();
}

} // namespace
} // namespace brisal::test
