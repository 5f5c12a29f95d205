#include "engine/input/InputScript.h"

#include "engine/core/Log.h"
#include "engine/input/InputEventApplier.h"
#include "engine/platform/Files.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
bool ParseWhen(std::string_view token, InputEvent& e) {
    if (token.size() > 1 && token.front() == 'f') {
        int frame = 0;
        auto [p, ec] = std::from_chars(token.data() + 1, token.data() + token.size(), frame);
        if (ec != std::errc() || p != token.data() + token.size() || frame < 0)
            return false;
        e.frame = frame;
        return true;
    }
    if (token.size() > 1 && token.back() == 's') {
        double seconds = 0;
        auto [p, ec] = std::from_chars(token.data(), token.data() + token.size() - 1, seconds);
        if (ec != std::errc() || p != token.data() + token.size() - 1 || !std::isfinite(seconds) ||
            seconds < 0)
            return false;
        e.seconds = seconds;
        return true;
    }
    return false;
}
} // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        Log::Error(std::string(source) + ":" + std::to_string(number) + ": " + why + "; line skipped");
        ++script.errors_;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (tokens.empty())
            continue;
        InputEvent e;
        e.line = number;
        if (!ParseWhen(tokens[0], e)) {
            fail("'" + tokens[0] + "' is not a time (use f<frame> or <seconds>s)");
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
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    auto text = Files::ReadAllText(path);
    if (!text.ok()) {
        Log::Error("Input script '" + path + "': " + text.error().message);
        return {};
    }
    return Parse(text.value(), path);
}

std::vector<InputEvent> InputScript::TakeDue(int frame, double seconds) {
    // Frame and time events may interleave: take every due event in written order, keep the rest.
    std::vector<InputEvent> due;
    std::vector<InputEvent> rest;
    for (InputEvent& e : events_) {
        bool isDue = e.frame >= 0 ? e.frame <= frame : e.seconds <= seconds + 1e-9;
        (isDue ? due : rest).push_back(std::move(e));
    }
    events_ = std::move(rest);
    return due;
}

} // namespace engine
