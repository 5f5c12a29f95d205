// libFuzzer target for input scripts: any text parses without a crash, reports at most the capped
// number of errors in short lines, keeps only events that apply cleanly, and gives each event
// exactly once, in written order within a frame, when the clock runs through the timeline.

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/input/InputEventApplier.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "input script: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brisal::RegisterGameTypes();
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LogCapture log;
    InputScript script = InputScript::Parse(text, "fuzz.input");

    auto lines = log.Lines();
    if (lines.size() > static_cast<size_t>(InputScript::kMaxReportedErrors) + 1)
        Fail("more error lines than the cap");
    for (const LogCapture::Line& line : lines)
        if (line.text.size() > 400)
            Fail("an error line quotes too much of the script");

    InputState state;
    std::string why;
    for (const InputEvent& e : script.Events()) {
        if (e.frame < 1 && e.seconds < 0)
            Fail("an event with no time");
        if (!InputEventApplier::Apply(e, &state, why))
            Fail("a parsed event does not apply");
    }

    // Run the clock through the timeline in coarse steps: every event comes out once.
    size_t taken = 0;
    int lastLine = 0;
    for (int frame = 1; frame <= 64 && script.PendingCount() > 0; ++frame) {
        lastLine = 0;
        for (const InputEvent& e : script.TakeDue(frame * frame * frame, frame * frame * 1.0)) {
            if (e.line <= lastLine)
                Fail("due events out of written order");
            lastLine = e.line;
            ++taken;
        }
    }
    taken += script.TakeDue(std::numeric_limits<int>::max(), InputScript::kMaxSeconds).size();
    if (taken != script.Events().size() || script.PendingCount() != 0)
        Fail("an event was lost or given twice");
    return 0;
}
