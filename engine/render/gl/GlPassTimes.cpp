#include "engine/render/gl/GlPassTimes.h"

#include "engine/base/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstdlib>
#include <ctime>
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

double GlPassTimes::ProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

void GlPassTimes::Start() {
    if (!On())
        return;
    glFinish();
    State& state = Get();
    state.last = std::chrono::steady_clock::now();
    state.lastProcessor = ProcessorMs();
}

void GlPassTimes::Mark(const char* name) {
    if (!On())
        return;
    glFinish();
    State& state = Get();
    const auto now = std::chrono::steady_clock::now();
    const double processor = ProcessorMs();
    state.sums[name] += std::chrono::duration<double, std::milli>(now - state.last).count();
    state.processorSums[name] += processor - state.lastProcessor;
    state.last = now;
    state.lastProcessor = processor;
}

void GlPassTimes::EndFrame(double pictureShare) {
    if (!On())
        return;
    State& state = Get();
    state.pictureShares += pictureShare;
    if (++state.frames < kFrames)
        return;
    const auto means = [&state](const std::map<std::string_view, double>& sums) {
        std::string line;
        double total = 0.0;
        for (const auto& [name, sum] : sums) {
            line += fmt::format(", {} {:.2f}", name, sum / state.frames);
            total += sum;
        }
        return fmt::format("all {:.2f}{}", total / state.frames, line);
    };
    Log::Info("[Window] Passes over {} frames, the 3D picture at {:.2f} of the screen, ms a frame: {}", state.frames,
              state.pictureShares / state.frames, means(state.sums));
    Log::Info("[Window] Passes' processor time over {} frames, ms a frame: {}", state.frames,
              means(state.processorSums));
    state = State{};
    state.last = std::chrono::steady_clock::now();
    state.lastProcessor = ProcessorMs();
}

} // namespace engine::gl
