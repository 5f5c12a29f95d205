#include "engine/input/InputScript.h"

#include "engine/base/Log.h"
#include "engine/input/InputEventApplier.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <thread>

namespace engine {

namespace {
bool ParseWhen(std::string_view token, InputEvent& e) {
    if (token.size() > 1 && token.front() == 'f') {
        int frame = 0;
        auto [p, ec] = std::from_chars(token.data() + 1, token.data() + token.size(), frame);
        // Frame counts start at 1: an event at frame 0 would never be due in a frame of its own.
        if (ec != std::errc() || p != token.data() + token.size() || frame < 1)
            return false;
        e.frame = frame;
        return true;
    }
    if (token.size() > 1 && token.back() == 's') {
        double seconds = 0;
        auto [p, ec] = std::from_chars(token.data(), token.data() + token.size() - 1, seconds);
        if (ec != std::errc() || p != token.data() + token.size() - 1 || !std::isfinite(seconds) ||
            seconds < 0 || seconds > InputScript::kMaxSeconds)
            return false;
        e.seconds = seconds;
        return true;
    }
    return false;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Splits `line` at runs of blanks into `words` (views into `line`).
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
}
} // namespace

// Sees every line logged while a wait has begun and notes the first of the waiting thread's lines
// that holds the text. The save stores' writer threads log at moments that differ between two
// runs, so their lines would make a script's timing differ too: only the thread that plays the
// script counts. The log calls its sinks under its lock, so this only notes; TakeDue moves on.
class InputScript::LogWatch {
public:
    explicit LogWatch(std::string text)
        : text_(std::move(text)), thread_(std::this_thread::get_id()),
          sink_(Log::AddSink(
              [this](LogLevel, std::string_view line) {
                  if (!met_.load(std::memory_order_relaxed) && std::this_thread::get_id() == thread_ &&
                      line.find(text_) != std::string_view::npos)
                      met_.store(true, std::memory_order_relaxed);
              },
              LogLevel::Debug)) {}
    ~LogWatch() { Log::RemoveSink(sink_); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;
    bool Met() const { return met_.load(std::memory_order_relaxed); }

private:
    const std::string text_;
    const std::thread::id thread_;
    std::atomic<bool> met_{false};
    const int sink_; // last: the sink may be called as soon as it is added
};

InputScript::InputScript() = default;
InputScript::~InputScript() = default;
InputScript::InputScript(InputScript&&) noexcept = default;
InputScript& InputScript::operator=(InputScript&&) noexcept = default;

std::string InputScript::Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted;
    quoted.reserve(kMaxQuoted + 5);
    quoted += '\'';
    size_t at = 0;
    for (; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // A control byte would act on the terminal showing the log (ESC) or end the line early
        // (NUL): it is written as its code, which counts towards the quote's length.
        const bool control = byte < 0x20 || byte == 0x7F;
        if (quoted.size() - 1 + (control ? 4 : 1) > kMaxQuoted)
            break;
        if (control) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += text[at];
        }
    }
    quoted += at < text.size() ? "...'" : "'";
    return quoted;
}

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (++script.errors_ <= kMaxReportedErrors)
            Log::Error("{}:{}: {}; line skipped", source, number, why);
    };
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        // A line ends at LF, CR or CRLF: scripts saved on any system read the same.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at++] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
        ++number;
        const std::string_view raw = line;
        line = line.substr(0, line.find('#'));
        SplitWords(line, tokens);
        if (tokens.empty())
            continue;
        if (tokens[0] == "wait") {
            // Its text may hold a '#': the line is read again as it was written.
            std::string why;
            if (!script.ParseWait(raw, number, why))
                fail(why);
            continue;
        }
        InputEvent e;
        e.line = number;
        e.wait = static_cast<int>(script.waits_.size());
        if (!ParseWhen(tokens[0], e)) {
            fail(Quote(tokens[0]) + " is not a time (use f<frame> from 1 or <seconds>s up to 1e7)");
            continue;
        }
        if (tokens.size() < 2) {
            fail("missing the device");
            continue;
        }
        if (tokens[1] == "wait") {
            fail("a wait takes no time: it begins once the lines above it are due");
            continue;
        }
        e.device = tokens[1];
        e.args.assign(tokens.begin() + 2, tokens.end());
        // The same rules that apply the event check it now, so the run never meets a bad line.
        std::string why;
        if (!InputEventApplier::Apply(e, nullptr, why)) {
            fail(why);
            continue;
        }
        script.events_.push_back(std::move(e));
    }
    if (script.errors_ > kMaxReportedErrors)
        Log::Error("{}: {} more malformed lines skipped without a report ({} in all)", source,
                   script.errors_ - kMaxReportedErrors, script.errors_);
    script.source_ = std::string(source);
    script.Index();
    return script;
}

bool InputScript::ParseWait(std::string_view line, int number, std::string& why) {
    static constexpr const char* kForm = "a wait is 'wait log \"TEXT\"'";
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < line.size() && IsSpace(line[at]))
            ++at;
    };
    auto word = [&](std::string_view expected) {
        skipBlanks();
        if (line.substr(at, expected.size()) != expected)
            return false;
        at += expected.size();
        return at == line.size() || IsSpace(line[at]);
    };
    if (!word("wait") || !word("log")) {
        why = kForm;
        return false;
    }
    skipBlanks();
    if (at == line.size() || line[at] != '"') {
        why = kForm;
        return false;
    }
    // The text runs to the next unescaped quote; \" and \\ write a quote and a backslash.
    InputWait wait;
    wait.line = number;
    bool closed = false;
    for (++at; at < line.size(); ++at) {
        if (line[at] == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\')) {
            wait.text += line[++at];
        } else if (line[at] == '"') {
            closed = true;
            ++at;
            break;
        } else {
            wait.text += line[at];
        }
    }
    if (!closed) {
        why = "the text of a wait has no closing quote";
        return false;
    }
    skipBlanks();
    if (at < line.size() && line[at] != '#') {
        why = Quote(line.substr(at)) + " follows the text of a wait";
        return false;
    }
    if (wait.text.empty()) {
        why = "a wait needs a text: an empty one would be met by any line";
        return false;
    }
    waits_.push_back(std::move(wait));
    return true;
}

InputScript InputScript::Load(const std::string& path) {
    // A pipe with no writer would hold the open, and so the program, before its first frame.
    auto text = Files::ReadRegularFile(path, kMaxBytes);
    if (!text.ok()) {
        Log::Error("Input script '{}': {}", path, text.error().message);
        return {};
    }
    return Parse(text.value(), path);
}

void InputScript::Index() {
    byFrame_.clear();
    bySeconds_.clear();
    for (size_t i = 0; i < events_.size(); ++i)
        (events_[i].frame >= 0 ? byFrame_ : bySeconds_).push_back(i);
    // The lines below a wait come after the lines above it whatever their times.
    std::stable_sort(byFrame_.begin(), byFrame_.end(), [this](size_t a, size_t b) {
        const InputEvent& x = events_[a];
        const InputEvent& y = events_[b];
        return x.wait != y.wait ? x.wait < y.wait : x.frame < y.frame;
    });
    std::stable_sort(bySeconds_.begin(), bySeconds_.end(), [this](size_t a, size_t b) {
        const InputEvent& x = events_[a];
        const InputEvent& y = events_[b];
        return x.wait != y.wait ? x.wait < y.wait : x.seconds < y.seconds;
    });
    nextFrame_ = 0;
    nextSeconds_ = 0;
}

size_t InputScript::PendingCount() const {
    return (byFrame_.size() - nextFrame_) + (bySeconds_.size() - nextSeconds_);
}

bool InputScript::TakeSegment(std::int64_t frame, double seconds) {
    for (; nextFrame_ < byFrame_.size(); ++nextFrame_) {
        const InputEvent& e = events_[byFrame_[nextFrame_]];
        if (e.wait != segment_ || originFrame_ + e.frame > frame)
            break;
        due_.push_back(byFrame_[nextFrame_]);
    }
    for (; nextSeconds_ < bySeconds_.size(); ++nextSeconds_) {
        const InputEvent& e = events_[bySeconds_[nextSeconds_]];
        if (e.wait != segment_ || originSeconds_ + e.seconds > seconds + 1e-9)
            break;
        due_.push_back(bySeconds_[nextSeconds_]);
    }
    return (nextFrame_ == byFrame_.size() || events_[byFrame_[nextFrame_]].wait != segment_) &&
           (nextSeconds_ == bySeconds_.size() || events_[bySeconds_[nextSeconds_]].wait != segment_);
}

DueEvents InputScript::TakeDue(std::int64_t frame, double seconds) {
    due_.clear();
    if (watch_) {
        if (!watch_->Met())
            return DueEvents(events_, due_);
        // Met while the frame before this one played: the lines below count from there.
        watch_.reset();
        ++segment_;
        originFrame_ = frame - 1;
        originSeconds_ = seconds;
    }
    const bool segmentDone = TakeSegment(frame, seconds);
    if (segmentDone && static_cast<size_t>(segment_) < waits_.size()) {
        // The wait begins with the frame its last line above is given to: lines logged from here on
        // can meet it, so the next call at the earliest goes on below it.
        watch_ = std::make_unique<LogWatch>(waits_[segment_].text);
        waitBegan_ = frame;
    }
    // Frame and time events may interleave: the due ones of both kinds go out in written order.
    std::sort(due_.begin(), due_.end());
    return DueEvents(events_, due_);
}

size_t InputScript::WaitsMet() const {
    // A wait met in the run's last frame is met, though no call has gone on below it yet.
    return static_cast<size_t>(segment_) + (watch_ && watch_->Met() ? 1 : 0);
}

const InputWait* InputScript::Waiting() const {
    return watch_ && !watch_->Met() ? &waits_[segment_] : nullptr;
}

bool InputScript::ReportUnmetWait() const {
    const bool met = watch_ && watch_->Met();
    const size_t first = WaitsMet();
    if (first >= waits_.size())
        return false;
    const InputWait& wait = waits_[first];
    if (watch_ && !met)
        Log::Error("{}:{}: wait log {}: no log line held it from frame {} to the end of the run; {} line(s) below "
                   "it never played",
                   source_, wait.line, Quote(wait.text), waitBegan_, PendingCount());
    else
        Log::Error("{}:{}: wait log {}: the run ended before the lines above it were due, so it never began; {} "
                   "line(s) never played",
                   source_, wait.line, Quote(wait.text), PendingCount());
    return true;
}

} // namespace engine
