/*
 * Plays the runs of a parsed flow in order on one save folder and gathers what each failed to
 * show. Before a run its stores are written to disk. The game then plays with a sink copying its
 * log into memory, and once it has ended its log lines and the saved stores are compared with the
 * run's checks. Runs share the save folder, so a later run sees what an earlier one saved, and
 * their order matters. Failures collect in `unmet_` and the checks made in `checks_`; together
 * they decide the result and the closing summary.
 */
#include "app/FlowRunner.h"

#include "app/GameRun.h"
#include "app/StopSignals.h"
#include "app/TypeReport.h"
#include "core/save/AndroidSerializer.h"
#include "core/save/SerializerAPI.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

namespace brisal {

namespace {
constexpr size_t kQuoted = 200;         // characters of a log line quoted in a report
constexpr int kReportedUnexpected = 10; // unexpected lines of a run reported one by one

// PlayRun writes a store here and CheckStore reads it back from here, so both must keep going
// through this one path.
std::filesystem::path StoreFile(const std::string& saveDir, SaveFileType store) {
    return std::filesystem::path(saveDir) / AndroidSerializer::FolderName(store) / "Profile";
}

const char* StoreName(SaveFileType store) {
    return store == SaveFileType::SETTINGS ? "settings" : "progress";
}

// Without a line break `find` gives npos and the whole text is kept. A first line of 250
// characters comes back as its first 200 and "...".
std::string Quote(std::string_view text) {
    // A line that holds a saved text spans several; the first is enough to know it by.
    text = text.substr(0, text.find('\n'));
    if (text.size() <= kQuoted)
        return std::string(text);
    return std::string(text.substr(0, kQuoted)) + "...";
}

// A temporary save folder that goes with the flow.
class TemporaryFolder {
public:
    // `mkdtemp` fills in the X's of `pattern` in place. When it fails `path_` stays empty, which
    // is how Play learns that there is no folder.
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisal-flow-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    // The error code form of `remove_all` reports a failed removal through `ignored` instead of
    // throwing out of a destructor.
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
} // namespace

// A line of a run's log, and whether the flow's own thread logged it: the save stores' writer
// threads log at places that differ between two runs, so `expect` does not look at their lines.
struct FlowRunner::Line {
    engine::LogLevel level;
    std::string text;
    bool gameThread;
};

namespace {
// Collects the lines logged while it lives (the log calls its sinks one line at a time), the debug
// lines too, whatever is printed: a flow may expect a trace.
class RunLog {
public:
    // A template because FlowRunner::Line is private: the type is deduced and never named here.
    // Build it on the thread that plays the game, since that thread's id marks a line as the
    // game's own. The vector must outlive this object.
    template <class Line>
    explicit RunLog(std::vector<Line>& lines)
        : sink_(engine::Log::AddSink(
              [&lines, game = std::this_thread::get_id()](engine::LogLevel level, std::string_view text) {
                  lines.push_back({level, std::string(text), std::this_thread::get_id() == game});
              },
              engine::LogLevel::Debug)) {}
    ~RunLog() { engine::Log::RemoveSink(sink_); }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

private:
    int sink_;
};
} // namespace

// Prints the failure at once and keeps it for the summary. It does not touch `checks_`; counting
// is left to the callers.
void FlowRunner::Unmet(int line, const std::string& what) {
    std::string report = fmt::format("{}:{}: {}", flow_.Source(), line, what);
    std::fprintf(stderr, "%s\n", report.c_str());
    unmet_.push_back(std::move(report));
}

// Starts by clearing the results of an earlier call. A flow with parse errors plays nothing: its
// errors become the unmet list.
bool FlowRunner::Play() {
    unmet_.clear();
    checks_ = 0;
    wokeTypes_.clear();
    for (const std::string& error : flow_.Errors()) {
        ++checks_;
        std::fprintf(stderr, "%s\n", error.c_str());
        unmet_.push_back(error);
    }
    if (!unmet_.empty())
        return false;
    TemporaryFolder temporary;
    // The temporary folder lives until Play returns, so it outlasts every run and the store checks
    // that follow it.
    const std::string saveDir = options_.saveDir.empty() ? temporary.Path() : options_.saveDir;
    if (saveDir.empty()) {
        Unmet(flow_.Runs().front().line, "no temporary save folder could be made");
        return false;
    }
    for (size_t i = 0; i < flow_.Runs().size(); ++i) {
        const FlowRun& run = flow_.Runs()[i];
        // Looked at between runs: the first run not started is reported with the signal's name and
        // the ones after it are dropped without a report. The type report below is still written
        // for the runs that did play.
        if (int signal = StopSignals::Received(); signal != 0) {
            ++checks_;
            Unmet(run.line, fmt::format("not played: the flow was stopped by {}", StopSignals::Name(signal)));
            break;
        }
        PlayRun(run, static_cast<int>(i) + 1, saveDir);
    }
    if (!options_.reportTypesPath.empty()) {
        ++checks_;
        if (engine::Status written = WriteTypeReport(options_.reportTypesPath, wokeTypes_); !written) {
            std::string report = fmt::format("{}: the type report could not be written: {}", flow_.Source(),
                                             written.error().message);
            std::fprintf(stderr, "%s\n", report.c_str());
            unmet_.push_back(std::move(report));
        }
    }
    return unmet_.empty();
}

void FlowRunner::PlayRun(const FlowRun& run, int index, const std::string& saveDir) {
    for (int s = 0; s < kSaveFileTypeCount; ++s) {
        // A store without lines in the flow is left as the run before saved it, not emptied.
        if (!run.writesStore[s])
            continue;
        const auto file = StoreFile(saveDir, static_cast<SaveFileType>(s));
        std::error_code made;
        // `made` is not looked at; the write that follows decides whether the store is in place.
        std::filesystem::create_directories(file.parent_path(), made);
        if (engine::Status written = engine::Files::WriteAllText(file, run.storeText[s]); !written) {
            ++checks_;
            // Gives up this run alone, before the game starts: none of its checks are made, but
            // Play goes on to the next run.
            return Unmet(run.line, fmt::format("the {} store could not be written: {}",
                                               StoreName(static_cast<SaveFileType>(s)), written.error().message));
        }
    }
    // The strict and type report options are left unset. CheckLog judges the error lines itself,
    // and Play writes one report for all runs together.
    CommandLine options;
    options.dataDir = options_.dataDir;
    options.saveDir = saveDir;
    options.inputFile = (std::filesystem::path(options_.scriptsDir) / run.script).string();
    options.seconds = run.seconds;
    options.seed = options_.seed;
    options.logLevel = options_.logLevel;
    std::vector<Line> lines;
    int status = 0;
    int malformed = 0;
    {
        // Declared before the game, so it is destroyed after it and also catches what the game
        // logs while it goes away. The block ends before the checks, so `lines` no longer grows
        // while they read it.
        RunLog log(lines);
        GameRun game(options);
        status = game.Play();
        malformed = game.MalformedInputLines();
        wokeTypes_.insert(game.WokeTypes().begin(), game.WokeTypes().end());
    }
    // The next run is a new program on the same folder.
    engine::Engine::ResetProcessState();

    checks_ += 2;
    if (status != 0)
        Unmet(run.line, fmt::format("run {} ({}) ended with status {}", index, run.script, status));
    if (malformed > 0)
        Unmet(run.line, fmt::format("run {}: the script '{}' has {} malformed line(s)", index, run.script, malformed));
    CheckLog(run, index, lines);
    // Store checks wait until the game has ended, because its Play joins the stores' writer
    // threads before returning. They must also come before the next run, which may overwrite the
    // same files.
    for (const FlowCheck& check : run.checks)
        if (check.kind == FlowCheck::Kind::Saved || check.kind == FlowCheck::Kind::Unsaved)
            CheckStore(check, saveDir);
}

void FlowRunner::CheckLog(const FlowRun& run, int index, const std::vector<Line>& lines) {
    auto holds = [&](size_t i, const std::string& text) { return lines[i].text.find(text) != std::string::npos; };
    // Each match moves this past its line, so one line cannot meet two `expect` directives. With
    // the lines A, B, A, the directives A, B, A match at 0, 1 and 2 and leave it at 3. A directive
    // that fails leaves it where it was, so the next one searches from the same place.
    size_t next = 0;            // where the next `expect` starts looking
    const FlowCheck* previous = nullptr;
    for (const FlowCheck& check : run.checks) {
        if (check.kind == FlowCheck::Kind::Expect) {
            ++checks_;
            size_t at = next;
            while (at < lines.size() && !(lines[at].gameThread && holds(at, check.text)))
                ++at;
            if (at < lines.size()) {
                next = at + 1;
                previous = &check;
                continue;
            }
            // Only chooses the message: a text found before `next` was logged but in the wrong
            // order, otherwise it was not logged by the game's thread at all.
            size_t earlier = 0;
            while (earlier < next && !(lines[earlier].gameThread && holds(earlier, check.text)))
                ++earlier;
            if (earlier < next && previous)
                Unmet(check.line, fmt::format("expect '{}': logged by run {} only before the line that line {} "
                                              "expects ('{}')",
                                              check.text, index, previous->line, previous->text));
            else
                Unmet(check.line, fmt::format("expect '{}': run {} ({}) never logged it", check.text, index,
                                              run.script));
        } else if (check.kind == FlowCheck::Kind::Count) {
            // Like `expect`, the lines of the game's thread alone: a writer thread's lines come at
            // places, and so in numbers, that differ between two runs.
            ++checks_;
            // Counts lines, not occurrences: a line that holds the text twice adds one.
            long found = 0;
            for (size_t i = 0; i < lines.size(); ++i)
                found += lines[i].gameThread && holds(i, check.text);
            if (found != check.count)
                Unmet(check.line, fmt::format("count {} '{}': run {} ({}) logged it {} time(s)", check.count,
                                              check.text, index, run.script, found));
        } else if (check.kind == FlowCheck::Kind::Never) {
            // Unlike `expect` and `count`, this looks at the lines of all threads. It stops at the
            // first hit, so a directive is reported once however often the text was logged.
            ++checks_;
            for (size_t i = 0; i < lines.size(); ++i)
                if (holds(i, check.text)) {
                    Unmet(check.line, fmt::format("never '{}': run {} logged '{}'", check.text, index,
                                                  Quote(lines[i].text)));
                    break;
                }
        }
    }
    // Every error and warning is a fault of the run unless the flow expects it.
    ++checks_;
    int unexpected = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].level != engine::LogLevel::Error && lines[i].level != engine::LogLevel::Warning)
            continue;
        // Only the text matters here, not the order or the thread: an `expect` that matched
        // elsewhere, or was itself unmet, still excuses every error or warning line holding its
        // text. A `count 0` excuses nothing.
        bool expected = false;
        // A count of one or more expects its lines too (a warning that must come exactly once).
        for (const FlowCheck& check : run.checks)
            expected = expected || ((check.kind == FlowCheck::Kind::Expect ||
                                     (check.kind == FlowCheck::Kind::Count && check.count > 0)) &&
                                    holds(i, check.text));
        if (expected)
            continue;
        if (++unexpected <= kReportedUnexpected)
            Unmet(run.line, fmt::format("run {} logged an unexpected {} line: {}", index,
                                        lines[i].level == engine::LogLevel::Error ? "error" : "warning",
                                        Quote(lines[i].text)));
    }
    // With 13 unexpected lines, ten are quoted above and this adds one report of 3 more.
    if (unexpected > kReportedUnexpected)
        Unmet(run.line, fmt::format("run {} logged {} more unexpected error or warning lines", index,
                                    unexpected - kReportedUnexpected));
}

// Reads the store from disk as the run left it, not from the game's memory.
void FlowRunner::CheckStore(const FlowCheck& check, const std::string& saveDir) {
    ++checks_;
    const bool wanted = check.kind == FlowCheck::Kind::Saved;
    const char* store = StoreName(check.store);
    // Rebuilds the directive for the messages: `saved progress CurrentGameState%3#` with a value,
    // `saved progress PlayerLocation` when any value will do.
    const std::string directive = wanted ? fmt::format("saved {} {}{}", store, check.text,
                                                       check.anyValue ? "" : "%" + check.value + "#")
                                         : fmt::format("unsaved {} {}", store, check.text);
    auto text = engine::Files::ReadAllText(StoreFile(saveDir, check.store));
    // A store that cannot be read meets an `unsaved` check and fails a `saved` one.
    if (!text.ok()) {
        if (wanted)
            Unmet(check.line, fmt::format("{}: the {} store was not written ({})", directive, store,
                                          text.error().message));
        return;
    }
    SaveText saved;
    saved.Assign(SaveText::WithOneLineEndPiece(text.value()));
    const auto& pieces = saved.Pieces();
    // Points into `saved`, so it is valid only while that lives. The first entry with the key
    // wins. "Init%1#CurrentGameState%3#" gives two entries and an empty last piece, which the loop
    // skips; writing the bound as `i + 1` also keeps an empty list from wrapping below zero.
    const std::string* found = nullptr;
    for (size_t i = 0; i + 1 < pieces.size() && !found; ++i) // the piece after the last '#' is no entry
        if (SaveText::KeyPart(pieces[i]) == check.text)
            found = &pieces[i];
    if (!wanted) {
        if (found)
            Unmet(check.line, fmt::format("{}: the store holds '{}#'", directive, *found));
        return;
    }
    if (!found)
        Unmet(check.line, fmt::format("{}: the store has no key '{}'", directive, check.text));
    else if (!check.anyValue && SaveText::ValuePart(*found) != check.value)
        Unmet(check.line, fmt::format("{}: the store holds '{}#'", directive, *found));
}

// Meaningful only after Play: before it nothing is unmet, so the text would say passed with 0
// checks.
std::string FlowRunner::Summary() const {
    if (unmet_.empty())
        return fmt::format("[brisal] Flow {}: passed, {} run(s), {} checks", flow_.Source(), flow_.Runs().size(),
                           checks_);
    return fmt::format("[brisal] Flow {}: failed, {} of {} checks unmet", flow_.Source(), unmet_.size(), checks_);
}

} // namespace brisal
