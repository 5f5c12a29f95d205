#pragma once
// Logging on three channels (info, warning, error) with a capture hook for tests.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// One finished line, written as it is: braces in it are text, not fields.
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// A line formatted from `format` and at least one argument; the format is checked when compiled.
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

    /// Lines below this level are not printed (they still reach the capture hooks).
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    /// Parses "info", "warning", "error" or "none"; false when the name is unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    /// Adds a hook that sees every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Collects every line logged while it lives; tests read `lines`.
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
