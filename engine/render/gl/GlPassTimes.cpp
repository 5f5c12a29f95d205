/*
 * Splits a frame's wall and processor time among named passes and logs the means. Start sets both
 * clocks, each Mark charges what has passed since the previous reading to its name, and EndFrame
 * folds the frame's sums into the running ones. Draw and upload counts take the same path, from
 * pending through the frame's work to the total. All of it lives in one static state, and the
 * clocks are read only after the driver has finished.
 */
#include "engine/render/gl/GlPassTimes.h"

#include "engine/base/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

namespace engine::gl {

bool GlPassTimes::On() {
    // The environment is read once, at the first call, so a later change has no effect; unset,
    // empty and "0" all mean off.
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

float GlPassTimes::HeldPictureScale() {
    static const float scale = [] {
        const char* value = std::getenv("BRISAL_PICTURE_SCALE");
        const float asked = value && *value ? std::strtof(value, nullptr) : 0.0f;
        // Text that is no number parses as 0 and so holds nothing, as does a negative; 0.01 is
        // raised to 0.05 and 3 lowered to 1.
        return asked > 0.0f ? std::clamp(asked, 0.05f, 1.0f) : 0.0f;
    }();
    return scale;
}

double GlPassTimes::ProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

void GlPassTimes::Start() {
    if (!On())
        return;
    // Work queued before the frame must finish first, or the first pass would be charged for it.
    glFinish();
    State& state = Get();
    state.last = std::chrono::steady_clock::now();
    state.lastProcessor = ProcessorMs();
    state.pending = Work{};
}

void GlPassTimes::Mark(const char* name) {
    if (!On())
        return;
    glFinish();
    State& state = Get();
    const auto now = std::chrono::steady_clock::now();
    const double processor = ProcessorMs();
    // Added, not assigned: a name marked twice in a frame gets the sum of both stretches.
    state.frameSums[name] += std::chrono::duration<double, std::milli>(now - state.last).count();
    state.frameProcessorSums[name] += processor - state.lastProcessor;
    if (state.pending.draws > 0 || state.pending.uploads > 0)
        state.frameWork[name] += state.pending;
    state.pending = Work{};
    state.last = now;
    state.lastProcessor = processor;
}

void GlPassTimes::EndFrame(double pictureShare) {
    if (!On())
        return;
    State& state = Get();
    // Frames with a 3D picture and frames without (menus, loading) are counted apart: a count
    // that met the other kind starts again, so a region's figures hold none of its menus.
    const bool picture = pictureShare > 0.0;
    if (state.frames > 0 && picture != state.picture) {
        // Only the running sums go; the frame's own are kept, since this frame is the first of the
        // new count.
        state.sums.clear();
        state.processorSums.clear();
        state.work.clear();
        state.pictureShares = 0.0;
        state.frames = 0;
    }
    state.picture = picture;
    for (const auto& [name, sum] : state.frameSums)
        state.sums[name] += sum;
    for (const auto& [name, sum] : state.frameProcessorSums)
        state.processorSums[name] += sum;
    for (const auto& [name, work] : state.frameWork)
        state.work[name] += work;
    state.frameSums.clear();
    state.frameProcessorSums.clear();
    state.frameWork.clear();
    state.pictureShares += pictureShare;
    if (++state.frames < kFrames)
        return;
    const auto means = [&state](const std::map<std::string_view, double>& sums) {
        std::string line;
        double total = 0.0;
        for (const auto& [name, sum] : sums) {
            // Divided by all the frames counted, even those the pass did not run in: 10 ms in 30
            // of 300 frames shows as 1.00.
            line += fmt::format(", {} {:.2f}", name, sum / state.frames);
            total += sum;
        }
        return fmt::format("all {:.2f}{}", total / state.frames, line);
    };
    Log::Info("[Window] Passes over {} frames, the 3D picture at {:.2f} of the screen, ms a frame: {}", state.frames,
              state.pictureShares / state.frames, means(state.sums));
    Log::Info("[Window] Passes' processor time over {} frames, ms a frame: {}", state.frames,
              means(state.processorSums));
    std::string work;
    for (const auto& [name, sums] : state.work) {
        const double n = state.frames;
        work += fmt::format("{}{} {:.1f} draws {:.0f} vertices {:.1f} uploads {:.0f} kB", work.empty() ? "" : ", ",
                            name, sums.draws / n, sums.vertices / n, sums.uploads / n, sums.uploadBytes / n / 1024.0);
    }
    Log::Info("[Window] Passes' work over {} frames, a frame: {}", state.frames, work);
    state = State{};
    // The fresh state's clocks stand at zero, so they are read again lest a mark before the next
    // Start count from there.
    state.last = std::chrono::steady_clock::now();
    state.lastProcessor = ProcessorMs();
}

} // namespace engine::gl
