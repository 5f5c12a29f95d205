#include "engine/render/gl/GlPassTimes.h"

#include "engine/base/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string>

namespace engine::gl {

bool GlPassTimes::On() {
    static const bool on = [] {
        const char* value = std::getenv("BRISAL_PASS_TIMES");
        return value && *value && std::string_view(value) != "0";
    }();
    return on;
}

GlPassTimes::State& GlPassTimes::Get() {
    static State state;
    return state;
}

void GlPassTimes::Start() {
    if (!On())
        return;
    glFinish();
    Get().last = std::chrono::steady_clock::now();
}

void GlPassTimes::Mark(const char* name) {
    if (!On())
        return;
    glFinish();
    State& state = Get();
    const auto now = std::chrono::steady_clock::now();
    state.sums[name] += std::chrono::duration<double, std::milli>(now - state.last).count();
    state.last = now;
}

void GlPassTimes::EndFrame() {
    if (!On())
        return;
    State& state = Get();
    if (++state.frames < kFrames)
        return;
    std::string line;
    double total = 0.0;
    for (const auto& [name, sum] : state.sums) {
        line += fmt::format(", {} {:.2f}", name, sum / state.frames);
        total += sum;
    }
    Log::Info("[Window] Passes over {} frames, ms a frame: all {:.2f}{}", state.frames, total / state.frames, line);
    state = State{};
    state.last = std::chrono::steady_clock::now();
}

} // namespace engine::gl
