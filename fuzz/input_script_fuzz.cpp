// libFuzzer target for input scripts: any text parses without a crash, reports at most the capped
// number of errors in short lines, keeps only events that apply cleanly, and gives each event
// exactly once, in written order within a frame, when the clock runs through the timeline; the
// lines below a wait only once a log line has met it, and every wait met once its text is logged.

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
    const auto& waits = script.Waits();
    for (size_t i = 0; i < waits.size(); ++i)
        if (waits[i].text.empty() || (i > 0 && waits[i].line <= waits[i - 1].line))
            Fail("a wait without a text, or out of written order");
    for (const InputEvent& e : script.Events()) {
        if (e.frame < 1 && e.seconds < 0)
            Fail("an event with no time");
        if (!InputEventApplier::Apply(e, &state, why))
            Fail("a parsed event does not apply");
        const size_t wait = static_cast<size_t>(e.wait);
        if (wait > waits.size() || (wait > 0 && waits[wait - 1].line >= e.line) ||
            (wait < waits.size() && waits[wait].line <= e.line))
            Fail("an event counted below the wrong wait");
    }

    // Run the clock through the timeline in coarse steps: every event comes out once, and only the
    // lines of the wait being played. A begun wait is met every other step, so some steps wait.
    size_t taken = 0;
    int lastLine = 0;
    auto take = [&](std::int64_t frame, double seconds, bool meet) {
        lastLine = 0;
        for (const InputEvent& e : script.TakeDue(frame, seconds)) {
            if (e.line <= lastLine)
                Fail("due events out of written order");
            if (static_cast<size_t>(e.wait) != script.WaitsMet())
                Fail("a line given before the wait above it was met");
            lastLine = e.line;
            ++taken;
        }
        if (const InputWait* waiting = script.Waiting(); waiting && meet) {
            const size_t met = script.WaitsMet();
            Log::Info(waiting->text);
            if (script.Waiting() || script.WaitsMet() != met + 1)
                Fail("a wait not met by a line that holds its text");
        }
    };
    for (int frame = 1; frame <= 64 && script.PendingCount() + waits.size() > script.WaitsMet(); ++frame)
        take(frame * frame * frame, frame * frame * 1.0, frame % 2 == 0);
    // Then far beyond any time a line may name, each round past the one before by more than that.
    // A wait costs two rounds at most: the one that notices it met, from whose clock the lines below
    // count, and the next, when those lines fall due; one more gives the lines above the first wait
    // when none fell due in the coarse steps.
    const auto rounds = 2 * static_cast<std::int64_t>(waits.size()) + 1;
    for (std::int64_t round = 1; round <= rounds && script.PendingCount() + waits.size() > script.WaitsMet();
         ++round)
        take(round << 32, static_cast<double>(round) * 4 * InputScript::kMaxSeconds, true);
    if (taken != script.Events().size() || script.PendingCount() != 0)
        Fail("an event was lost or given twice");
    if (script.WaitsMet() != waits.size() || script.ReportUnmetWait())
        Fail("a wait unmet though its text was logged");
    return 0;
}
