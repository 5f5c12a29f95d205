#pragma once
// Logging on four channels (debug, info, warning, error) with capture hooks (tests, the flows).
// Debug lines are traces that nobody needs in play: they are printed only when asked for, and a
// debug line that no hook wants and that is not printed is not even formatted.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// One finished line, written as it is: braces in it are text, not fields.
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// A line formatted from `format` and at least one argument; the format is checked when compiled.
    template <class Arg, class... Args>
    static void Debug(fmt::format_string<Arg, Args...> format, Arg&& arg, Args&&... args) {
        if (Wanted(LogLevel::Debug))
            WriteFormatted(LogLevel::Debug, format, fmt::make_format_args(arg, args...));
    }
    template <class Arg, class... Args>
    static void Info(fmt::format_string<Arg, Args...> format, Arg&& arg, Args&&... args) {
        WriteFormatted(LogLevel::Info, format, fmt::make_format_args(arg, args...));
    }
    template <class Arg, class... Args>
    static void Warning(fmt::format_string<Arg, Args...> format, Arg&& arg, Args&&... args) {
        WriteFormatted(LogLevel::Warning, format, fmt::make_format_args(arg, args...));
    }
    template <class Arg, class... Args>
    static void Error(fmt::format_string<Arg, Args...> format, Arg&& arg, Args&&... args) {
        WriteFormatted(LogLevel::Error, format, fmt::make_format_args(arg, args...));
    }
    /// Formats and writes one line; the templates above hand their arguments over type-erased.
    static void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

    /// Lines below this level are not printed (they still reach the capture hooks); Info at start.
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    /// Parses "debug", "info", "warning", "error" or "none"; false when the name is unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);
    /// A line at `level` would be printed or reach a hook.
    static bool Wanted(LogLevel level);

    /// Adds a hook that sees every line at `lowest` or above; returns an id for RemoveSink.
    static int AddSink(Sink sink, LogLevel lowest = LogLevel::Debug);
    static void RemoveSink(int id);
};

/// Collects every line logged while it lives, debug lines too; tests read `lines`.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    /// Number of lines at `level` whose text contains `needle`.
    int Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear();

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

} // namespace engine
