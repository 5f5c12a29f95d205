// The program as a player starts it, each figure beside its goal:
//   start-up   `brisal --frames 1`: wall time (<= 25 ms) and the dynamic linker's instructions
//              (<= 15 million), with the process's total and the shared libraries it loads;
//   first start  the first-start script on an empty save folder (30 game seconds): game seconds
//              per wall second of the frame loop (>= 500), from the program's own closing line,
//              with the process's total instructions.
// Wall times take the fastest of the repetitions (--repetitions N, default 5): on a shared
// machine the slower ones measure the neighbours. Instructions are counted once each, under
// valgrind's callgrind (left out with --no-instructions, or where valgrind is missing); they do
// not move with the machine's load.
//
// Usage: bench_first_start [--program PATH] [--data DIR] [--repetitions N] [--no-instructions]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// A folder of its own under the system's temporary folder, removed with everything in it.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "brisal-first-start-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct RunResult {
    bool ran = false;
    int status = -1;
    double wallSeconds = 0;
    std::string output; // standard output and error, in the order written
};

/// Runs `args` (args[0] the program) with its output into a file, and times it from the spawn to
/// the exit.
RunResult Run(const std::vector<std::string>& args, const fs::path& outputFile) {
    RunResult result;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.ran = true;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

// The tools' reports are read line by line with plain string searches: GCC 12 reports false
// uninitialised reads inside <regex> under the sanitizers, and these three shapes need no more.

/// The number (digits, thousands commas, a decimal point) that starts at `from` in `text`.
std::optional<double> NumberAt(const std::string& text, std::size_t from) {
    std::string digits;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            digits += c;
        else if (c != ',')
            break;
    }
    if (digits.empty() || digits == ".")
        return std::nullopt;
    return std::stod(digits);
}

/// The first line of `text` that holds `needle`, without its line break; empty when none does.
std::string LineWith(const std::string& text, const std::string& needle) {
    const std::size_t at = text.find(needle);
    if (at == std::string::npos)
        return {};
    const std::size_t begin = text.rfind('\n', at);
    const std::size_t end = text.find('\n', at);
    const std::size_t first = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(first, end == std::string::npos ? std::string::npos : end - first);
}

/// valgrind's "Collected : N".
std::optional<double> CollectedInstructions(const std::string& report) {
    const std::string marker = "Collected : ";
    const std::size_t at = report.find(marker);
    return at == std::string::npos ? std::nullopt : NumberAt(report, at + marker.size());
}

/// callgrind_annotate's inclusive count of the dynamic linker's start: the first number of the
/// line naming `_dl_start`.
std::optional<double> LinkingInstructions(const std::string& annotated) {
    const std::string line = LineWith(annotated, ":_dl_start [");
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::nullopt : NumberAt(line, first);
}

/// The program's closing line: "[brisal] Ran N frames ... X game seconds per wall second".
std::optional<double> GameSecondsPerWallSecond(const std::string& output) {
    const std::string suffix = " game seconds per wall second";
    const std::string line = LineWith(output, "[brisal] Ran ");
    const std::size_t end = line.find(suffix);
    if (end == std::string::npos)
        return std::nullopt;
    const std::size_t start = line.rfind(' ', end - 1);
    return start == std::string::npos ? std::nullopt : NumberAt(line, start + 1);
}

/// What callgrind counted in a run of `args`: the whole process, and the dynamic linker's start
/// (`_dl_start` with everything it calls: loading, relocating and binding the libraries).
struct Instructions {
    double total = 0;
    std::optional<double> linking;
};

std::optional<Instructions> CountInstructions(const std::vector<std::string>& args, const fs::path& folder) {
    const fs::path profile = folder / "callgrind.out";
    std::vector<std::string> command = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile.string()};
    command.insert(command.end(), args.begin(), args.end());
    const RunResult run = Run(command, folder / "valgrind.txt");
    if (!run.ran || run.status != 0)
        return std::nullopt;
    Instructions counted;
    const auto total = CollectedInstructions(run.output);
    if (!total)
        return std::nullopt;
    counted.total = *total;
    const RunResult annotate =
        Run({"callgrind_annotate", "--inclusive=yes", "--threshold=100", profile.string()}, folder / "annotate.txt");
    if (annotate.ran && annotate.status == 0)
        counted.linking = LinkingInstructions(annotate.output);
    return counted;
}

/// The shared libraries the program loads at its start, as the dynamic linker lists them.
int LibraryCount(const std::string& program, const fs::path& folder) {
    const RunResult run = Run({"ldd", program}, folder / "ldd.txt");
    if (!run.ran || run.status != 0)
        return -1;
    return static_cast<int>(std::count(run.output.begin(), run.output.end(), '\n'));
}

std::string Millions(double instructions) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", instructions / 1e6);
    return text;
}

struct Options {
    std::string program = BRISAL_PROGRAM;
    std::string data = BRISAL_DATA_DIR;
    int repetitions = 5;
    bool instructions = true;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--program" && hasValue)
            options.program = argv[++i];
        else if (arg == "--data" && hasValue)
            options.data = argv[++i];
        else if (arg == "--repetitions" && hasValue)
            options.repetitions = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--no-instructions")
            options.instructions = false;
        else
            return false;
    }
    return true;
}

bool HaveValgrind(const fs::path& folder) {
    const RunResult run = Run({"valgrind", "--version"}, folder / "version.txt");
    return run.ran && run.status == 0;
}

/// The program's arguments for one run on a fresh save folder under `folder`.
std::vector<std::string> ProgramArgs(const Options& options, const fs::path& folder, const std::string& name,
                                     std::vector<std::string> extra) {
    const fs::path saves = folder / name;
    fs::remove_all(saves);
    fs::create_directories(saves);
    std::vector<std::string> args = {options.program, "--data", options.data, "--save-dir", saves.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench_first_start [--program PATH] [--data DIR] [--repetitions N] [--no-instructions]\n");
        return 2;
    }
    Scratch scratch;
    if (scratch.path().empty()) {
        std::fprintf(stderr, "bench_first_start: no temporary folder\n");
        return 1;
    }
    const fs::path& folder = scratch.path();
    const bool counting = options.instructions && HaveValgrind(folder);
    const std::vector<std::string> oneFrame = {"--frames", "1", "--log-level", "warning"};
    const std::vector<std::string> firstStart = {"--input", options.data + "/scripts/first-start.txt", "--seconds",
                                                 "30", "--log-level", "info"};

    double fastestStart = 1e9;
    double bestSpeed = 0;
    for (int i = 0; i < options.repetitions; ++i) {
        const RunResult start = Run(ProgramArgs(options, folder, "start", oneFrame), folder / "start.txt");
        if (!start.ran || start.status != 0) {
            std::fprintf(stderr, "bench_first_start: '%s --frames 1' failed:\n%s\n", options.program.c_str(),
                         start.output.c_str());
            return 1;
        }
        fastestStart = std::min(fastestStart, start.wallSeconds);
        const RunResult play = Run(ProgramArgs(options, folder, "play", firstStart), folder / "play.txt");
        const auto figure = GameSecondsPerWallSecond(play.output);
        if (!play.ran || play.status != 0 || !figure) {
            std::fprintf(stderr, "bench_first_start: the first start failed:\n%s\n", play.output.c_str());
            return 1;
        }
        bestSpeed = std::max(bestSpeed, *figure);
        std::printf("repetition %d: start-up %.1f ms, first start %.1f game seconds per wall second\n", i + 1,
                    start.wallSeconds * 1e3, *figure);
    }

    std::string startCount = "instructions not counted (no valgrind, or --no-instructions)";
    std::string playCount = startCount;
    if (counting) {
        if (auto counted = CountInstructions(ProgramArgs(options, folder, "start", oneFrame), folder)) {
            startCount = counted->linking
                             ? "dynamic linking " + Millions(*counted->linking) +
                                   " million instructions (goal <= 15 million) of " + Millions(counted->total) +
                                   " million in the process"
                             : Millions(counted->total) + " million instructions in the process";
        }
        if (auto counted = CountInstructions(ProgramArgs(options, folder, "play", firstStart), folder))
            playCount = Millions(counted->total) + " million instructions in the process";
    }
    const int libraries = LibraryCount(options.program, folder);
    std::printf("start-up (brisal --frames 1): %.1f ms wall (goal <= 25 ms); %s; %d shared libraries\n",
                fastestStart * 1e3, startCount.c_str(), libraries);
    std::printf("first start (first-start.txt, 30 s): %.1f game seconds per wall second (goal >= 500); %s\n",
                bestSpeed, playCount.c_str());
    return 0;
}
