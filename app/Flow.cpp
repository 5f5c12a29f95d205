/*
 * Reads a flow text into a list of runs, each with the store text that precedes it and the checks
 * that follow it. Load fetches the file and hands it to Parse, which feeds ParseLine one numbered
 * line at a time. Store lines pile up in the pending fields until a run line takes them over, and
 * a check joins the latest run, so the order of lines carries meaning. A bad line adds an error
 * and nothing else, and parsing goes on, so one pass reports them all.
 */
#include "app/Flow.h"

#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace brisal {

namespace {
constexpr double kMaxSeconds = 1e7; // as an input script's times
constexpr long kMaxCount = 1000000000; // far beyond the lines of any run

bool IsBlank(char c) {
    // The carriage return counts as a blank, so files with Windows line ends parse alike.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The first word of `text`, which is left holding what follows it (without the blanks between).
std::string_view TakeWord(std::string_view& text) {
    // For "run  a.txt 5" this returns "run" and leaves "a.txt 5". Text of blanks alone gives an
    // empty word, which callers test for. The views point into the caller's text, which has to
    // outlive them.
    text = TrimStart(text);
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    std::string_view word = text.substr(0, end);
    text = TrimStart(text.substr(end));
    return word;
}

bool ParseStore(std::string_view word, SaveFileType& store) {
    if (word == "progress")
        store = SaveFileType::GAME;
    else if (word == "settings")
        store = SaveFileType::SETTINGS;
    else
        return false;
    return true;
}

// A script is named inside the scripts folder: a flow cannot play a file from elsewhere.
bool InsideFolder(std::string_view name) {
    const std::filesystem::path path{std::string(name)};
    if (path.empty() || path.is_absolute())
        return false;
    // Whole path parts are compared, so "a..b.txt" passes while "../x" and "sub/../x" are refused.
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}
} // namespace

Flow Flow::Load(const std::string& path) {
    // A pipe with no writer would hold the open, and so the program, before its first run.
    auto text = engine::Files::ReadRegularFile(path, kMaxBytes);
    if (!text.ok()) {
        Flow flow;
        flow.source_ = path;
        flow.errors_.push_back(fmt::format("{}: {}", path, text.error().message));
        return flow;
    }
    return Parse(text.value(), path);
}

Flow Flow::Parse(std::string_view text, std::string source) {
    Flow flow;
    flow.source_ = std::move(source);
    int number = 0;
    while (!text.empty() || number == 0) {
        const size_t end = text.find('\n');
        flow.ParseLine(text.substr(0, end), ++number);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    // Line numbers start at 1, so 0 can stand for nothing pending. The error names the first of
    // the leftover store lines.
    if (flow.pendingLine_ > 0)
        flow.Fail(flow.pendingLine_, "store lines after the last run: no run plays on them");
    // Only added when nothing else went wrong, as an earlier error may be the reason that no run
    // was kept.
    if (flow.runs_.empty() && flow.errors_.empty())
        flow.errors_.push_back(flow.source_ + ": no run: a flow plays at least one input script");
    return flow;
}

void Flow::Fail(int number, std::string_view reason) {
    errors_.push_back(fmt::format("{}:{}: {}", source_, number, reason));
}

void Flow::ParseLine(std::string_view line, int number) {
    std::string_view rest = TrimEnd(line);
    // Only a '#' that comes first makes a comment; in "expect # done" it belongs to the text.
    if (TrimStart(rest).empty() || TrimStart(rest).front() == '#')
        return;
    const std::string_view directive = TakeWord(rest);
    SaveFileType store = SaveFileType::GAME;
    if (ParseStore(directive, store)) {
        // The store's own text, as it stands (it starts with '#' on its second line).
        const int i = static_cast<int>(store);
        pendingText_[i] += std::string(rest) + "\n";
        // Kept apart from the text so that a store given no lines can be told from one whose text
        // is empty; a bare "progress" adds one empty line and sets this.
        pendingStore_[i] = true;
        if (pendingLine_ == 0)
            pendingLine_ = number;
        return;
    }
    if (directive == "run") {
        FlowRun run;
        run.line = number;
        run.script = std::string(TakeWord(rest));
        const std::string_view seconds = TakeWord(rest);
        auto [end, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), run.seconds);
        // Shape is checked before the number, so a missing word gets the message that shows the
        // form. Anything after the seconds is refused, which also means that a script name cannot
        // hold blanks.
        if (run.script.empty() || seconds.empty() || !rest.empty())
            return Fail(number, "a run is 'run SCRIPT SECONDS'");
        if (!InsideFolder(run.script))
            return Fail(number, fmt::format("the script '{}' is not a name inside the scripts folder", run.script));
        // std::from_chars accepts "nan" and "inf", and nan would slip through both comparisons, so
        // finiteness is tested by itself.
        if (ec != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(run.seconds) ||
            run.seconds <= 0 || run.seconds > kMaxSeconds)
            return Fail(number, fmt::format("'{}' is not a number of seconds above 0, up to 1e7", seconds));
        // Store text belongs to one run only. A moved-from string has no guaranteed content, so it
        // is cleared before the next run's lines are added.
        for (int i = 0; i < kSaveFileTypeCount; ++i) {
            run.writesStore[i] = pendingStore_[i];
            run.storeText[i] = std::move(pendingText_[i]);
            pendingStore_[i] = false;
            pendingText_[i].clear();
        }
        pendingLine_ = 0;
        runs_.push_back(std::move(run));
        return;
    }
    FlowCheck check;
    check.line = number;
    if (directive == "expect" || directive == "never") {
        check.kind = directive == "expect" ? FlowCheck::Kind::Expect : FlowCheck::Kind::Never;
        check.text = std::string(rest);
        if (check.text.empty())
            return Fail(number, fmt::format("'{}' needs the text of a log line", directive));
    } else if (directive == "count") {
        check.kind = FlowCheck::Kind::Count;
        const std::string_view wanted = TakeWord(rest);
        auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), check.count);
        if (wanted.empty() || ec != std::errc() || end != wanted.data() + wanted.size() || check.count < 0 ||
            check.count > kMaxCount)
            return Fail(number, fmt::format("a count is 'count N TEXT', N a whole number from 0 to {}", kMaxCount));
        // For "count 2 has landed" the count is 2 and the text is "has landed", with its inner
        // blanks kept.
        check.text = std::string(rest);
        if (check.text.empty())
            return Fail(number, "'count' needs the text of a log line after its number");
    } else if (directive == "saved" || directive == "unsaved") {
        check.kind = directive == "saved" ? FlowCheck::Kind::Saved : FlowCheck::Kind::Unsaved;
        if (!ParseStore(TakeWord(rest), check.store))
            return Fail(number, fmt::format("'{}' names a store: progress or settings", directive));
        // "saved progress RovuzaLight%1#" gives the key RovuzaLight and the value 1. The first '%'
        // splits, so a value may hold another one but a key may not.
        const size_t middle = rest.find('%');
        check.text = std::string(rest.substr(0, middle));
        // No '%' means that the key alone matters, whereas "RovuzaLight%" asks for an empty value.
        check.anyValue = middle == std::string_view::npos;
        if (!check.anyValue) {
            std::string_view value = rest.substr(middle + 1);
            // Just one closing '#' is dropped, so a value that itself ends in '#' needs a second
            // one.
            if (!value.empty() && value.back() == '#')
                value.remove_suffix(1);
            check.value = std::string(value);
        }
        if (check.text.empty())
            return Fail(number, fmt::format("'{}' needs a key", directive));
        if (check.kind == FlowCheck::Kind::Unsaved && !check.anyValue)
            return Fail(number, "'unsaved' names a key alone, without a value");
    } else {
        // The directive is cut to 80 characters, so a long line without blanks cannot flood the
        // message.
        return Fail(number, fmt::format("unknown directive '{}' (progress, settings, run, expect, never, count, "
                                        "saved, unsaved)",
                                        directive.substr(0, 80)));
    }
    // Tested last, so a malformed check before the first run is reported for its form.
    if (runs_.empty())
        return Fail(number, "a check before the first run: checks follow the run they belong to");
    runs_.back().checks.push_back(std::move(check));
}

} // namespace brisal
