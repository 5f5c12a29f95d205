#include "engine/input/InputScript.h"

#include "engine/base/Log.h"
#include "engine/input/InputEventApplier.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
        line = line.substr(0, line.find('#'));
        SplitWords(line, tokens);
        if (tokens.empty())
            continue;
        InputEvent e;
        e.line = number;
        if (!ParseWhen(tokens[0], e)) {
            fail(Quote(tokens[0]) + " is not a time (use f<frame> from 1 or <seconds>s up to 1e7)");
            continue;
        }
        if (tokens.size() < 2) {
            fail("missing the device");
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
    script.Index();
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    auto text = Files::ReadBounded(path, kMaxBytes);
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
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [this](size_t a, size_t b) { return events_[a].frame < events_[b].frame; });
    std::stable_sort(bySeconds_.begin(), bySeconds_.end(),
                     [this](size_t a, size_t b) { return events_[a].seconds < events_[b].seconds; });
    nextFrame_ = 0;
    nextSeconds_ = 0;
}

size_t InputScript::PendingCount() const {
    return (byFrame_.size() - nextFrame_) + (bySeconds_.size() - nextSeconds_);
}

DueEvents InputScript::TakeDue(int frame, double seconds) {
    // Frame and time events may interleave: the due ones of both kinds go out in written order.
    due_.clear();
    for (; nextFrame_ < byFrame_.size() && events_[byFrame_[nextFrame_]].frame <= frame; ++nextFrame_)
        due_.push_back(byFrame_[nextFrame_]);
    for (; nextSeconds_ < bySeconds_.size() && events_[bySeconds_[nextSeconds_]].seconds <= seconds + 1e-9;
         ++nextSeconds_)
        due_.push_back(bySeconds_[nextSeconds_]);
    std::sort(due_.begin(), due_.end());
    return DueEvents(events_, due_);
}

} // namespace engine
