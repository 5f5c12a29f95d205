/*
 * Sends log lines to the console and to registered sinks, all from one shared state. A line first
 * meets a lock-free test against the lowest level that the console or a sink wants; one that fails
 * is neither formatted here nor takes the lock. Changes to the print level or the sinks recompute
 * that threshold under the same lock. A capture is itself a sink, added when made and removed when
 * destroyed, and keeps its lines behind its own lock.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <map>

namespace engine {

namespace {
struct SinkEntry {
    Log::Sink sink;
    LogLevel lowest;
};
struct LogState {
    std::mutex mutex;
    std::map<int, SinkEntry> sinks;
    int nextId = 1;
    std::atomic<LogLevel> printLevel{LogLevel::Info};
    // The lowest level printed or wanted by a sink: lines below it are dropped before formatting.
    std::atomic<LogLevel> lowestWanted{LogLevel::Info};

    // Called with `mutex` held, after the print level or the sinks changed.
    void UpdateLowestWanted() {
        // With printing at Warning (2) and one sink at Debug (0) this gives 0, so debug lines pass
        // the early test though none is printed; without sinks it is the print level itself.
        LogLevel lowest = printLevel.load();
        for (const auto& [id, entry] : sinks)
            lowest = std::min(lowest, entry.lowest);
        lowestWanted = lowest;
    }
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "[debug] ";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    default:
        return "";
    }
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Only a quick filter: a line may pass for one sink's sake alone, so the exact levels are
    // compared again under the lock.
    if (level < state.lowestWanted.load(std::memory_order_relaxed))
        return;
    // Lines may come from worker threads (the save stores); one lock keeps them whole.
    std::lock_guard lock(state.mutex);
    if (level >= state.printLevel.load()) {
        std::FILE* out = level <= LogLevel::Info ? stdout : stderr;
        // The view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        std::fflush(out);
    }
    // Sinks run in id order with the lock held, so a sink must not log, add or remove sinks
    // itself: the mutex is not recursive.
    for (auto& [id, entry] : state.sinks)
        if (level >= entry.lowest)
            entry.sink(level, message);
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    if (!Wanted(level))
        return;
    // Most lines fit the buffer's own storage, so a formatted line costs no allocation.
    fmt::memory_buffer line;
    fmt::vformat_to(std::back_inserter(line), format, args);
    Write(level, std::string_view(line.data(), line.size()));
}

void Log::SetPrintLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.printLevel = level;
    state.UpdateLowestWanted();
}
LogLevel Log::PrintLevel() {
    return State().printLevel;
}

// Names match exactly, so "Info" is unknown; `out` keeps its value on failure.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error},
                                                                  {"none", LogLevel::None}};
    for (auto& [text, level] : names) {
        if (text == name) {
            out = level;
            return true;
        }
    }
    return false;
}

bool Log::Wanted(LogLevel level) {
    return level >= State().lowestWanted.load(std::memory_order_relaxed);
}

int Log::AddSink(Sink sink, LogLevel lowest) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, SinkEntry{std::move(sink), lowest});
    state.UpdateLowestWanted();
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
    state.UpdateLowestWanted();
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

// Removal takes the log's lock and so waits for a line being delivered; no later line can reach
// this object.
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int LogCapture::Count(LogLevel level, std::string_view needle) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& line : lines_)
        if (line.level == level && line.text.find(needle) != std::string::npos)
            ++n;
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    for (auto& line : lines_)
        if (line.text.find(needle) != std::string::npos)
            return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
