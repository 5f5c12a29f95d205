// The built brisal program on the shipped data: a short headless run, --help, a bad option, the
// saves at the end of a run, special files given by name, and a stop by signal (while it plays,
// while a huge load runs, and while it waits on a full pipe).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestPaths.h"
#include "tests/support/DieWithParent.h"
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

std::string Program() {
    return brisal::test::ProgramPath("../app/brisal");
}

/// Runs `program` with `args`, and `environment` (NAME=value ...) before it.
ProgramRun StartProgram(const std::string& program, const std::string& args, const std::string& environment = "") {
    ProgramRun run;
    std::string command = environment + " '" + program + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun Start(const std::string& args) {
    return StartProgram(Program(), args);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Shipped(const std::string& save, const std::string& args) {
    return "--data '" + brisal::test::DataFolder() + "' --save-dir '" + save + "' " + args;
}

/// A fresh folder for saves, removed afterwards.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "brisal-app-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~SaveFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class BrisalProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Program()))
            GTEST_FAIL() << "build the brisal target first: " << Program();
    }
};

TEST_F(BrisalProgramTest, RunsFiveFramesOnTheShippedData) {
    SaveFolder saves;
    ASSERT_FALSE(saves.Path().empty());
    ProgramRun run = Start("--frames 5 --data '" + brisal::test::DataFolder() + "' --save-dir '" + saves.Path() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[SceneManager] Loaded scene \"0. Loading\" (single)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Ran 5 frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(saves.Path()), std::string::npos) << "the save folder is the one given";
}

// --report-types writes the types the run woke, sorted, over any report an earlier run left.
TEST_F(BrisalProgramTest, ARunReportsTheTypesThatWokeInPlaceOfAnOldReport) {
    SaveFolder saves;
    const std::string report = saves.Path() + "/woke.types";
    std::ofstream(report) << "OnlyInAnOldReport\n";
    ProgramRun run = Start(Shipped(saves.Path() + "/saves", "--frames 5 --report-types '" + report + "'"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(report));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << "a type twice";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LoadingManager"), lines.end()) << ReadFile(report);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "OnlyInAnOldReport"), lines.end());
}

// A headless run loads none of the window's libraries: the dynamic linker's own list of the files
// it loads (at the start and later) names neither the window module nor SDL, OpenGL, libpng or
// libav.
TEST_F(BrisalProgramTest, AHeadlessRunLoadsNoneOfTheWindowsLibraries) {
    SaveFolder saves;
    ASSERT_FALSE(saves.Path().empty());
    const ProgramRun run = StartProgram(Program(), Shipped(saves.Path(), "--frames 2 --log-level warning"),
                                        "LD_DEBUG=files");
    const std::string& output = run.output;
    ASSERT_EQ(run.exitCode, 0) << output;
    ASSERT_NE(output.find("file=libstdc++"), std::string::npos) << "LD_DEBUG lists no files:\n" << output;
    for (const char* library : {"brisal-window.so", "libSDL2", "libepoxy", "libpng", "libavcodec", "libavformat",
                                "libswscale", "libX11"})
        EXPECT_EQ(output.find(library), std::string::npos) << library << " was loaded";
}

// A program with no window module beside it still plays headless, and refuses --window and
// --screenshot with the reason, naming the file it looked for.
TEST_F(BrisalProgramTest, WithoutItsWindowModuleTheWindowOptionsAreRefused) {
    SaveFolder alone;
    ASSERT_FALSE(alone.Path().empty());
    // A hard link: the copy is the same file, found in a folder without the module.
    const std::filesystem::path copy = std::filesystem::path(alone.Path()) / "brisal";
    std::error_code error;
    std::filesystem::create_hard_link(Program(), copy, error);
    if (error)
        GTEST_SKIP() << "cannot link the program into " << alone.Path() << ": " << error.message();
    const std::filesystem::path saves = std::filesystem::path(alone.Path()) / "saves";
    std::filesystem::create_directories(saves);
    const auto run = [&](const std::string& args) { return StartProgram(copy.string(), Shipped(saves.string(), args)); };
    const ProgramRun headless = run("--frames 2");
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    for (const char* args : {"--window --frames 2", "--screenshot shot.png --frames 2"}) {
        const ProgramRun refused = run(args);
        EXPECT_EQ(refused.exitCode, 2) << args << "\n" << refused.output;
        EXPECT_NE(refused.output.find("--window and --screenshot are not available: the window module '" +
                                      (std::filesystem::path(alone.Path()) / "brisal-window.so").string() +
                                      "' could not be loaded"),
                  std::string::npos)
            << args << "\n" << refused.output;
    }
}

TEST_F(BrisalProgramTest, AFirstSceneThatCannotLoadEndsTheRunWithAnError) {
    // A missing file and a malformed one; the second scene of the list is fine and never reached.
    for (const char* first : {"", "{\"objects\": [\n  {\"name\": \"Broken\",\n"}) {
        SaveFolder data;
        ASSERT_FALSE(data.Path().empty());
        std::filesystem::create_directories(data.Path() + "/scenes");
        std::FILE* list = std::fopen((data.Path() + "/build.json").c_str(), "w");
        ASSERT_NE(list, nullptr);
        std::fputs(R"({"scenes": ["scenes/0. Loading.json", "scenes/1. Next.json"]})", list);
        std::fclose(list);
        if (*first) {
            std::FILE* scene = std::fopen((data.Path() + "/scenes/0. Loading.json").c_str(), "w");
            ASSERT_NE(scene, nullptr);
            std::fputs(first, scene);
            std::fclose(scene);
        }
        ProgramRun run = Start("--frames 600 --data '" + data.Path() + "' --save-dir '" + data.Path() + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("[brisal] The first scene 'scenes/0. Loading.json' could not be loaded"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("Ran 600 frames"), std::string::npos) << "the run stops at once";
    }
}

TEST_F(BrisalProgramTest, HelpExitsZero) {
    ProgramRun run = Start("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Usage: brisal"), std::string::npos) << run.output;
}

TEST_F(BrisalProgramTest, ABadOptionExitsTwo) {
    for (const char* args : {"--no-such-option", "--frames lots", "--log-level loud", "--platform toaster",
                             "--save-dir '' --frames 1", "--seconds nan", "--seconds inf"}) {
        ProgramRun run = Start(args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("brisal: "), std::string::npos) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("Usage: brisal"), std::string::npos) << args;
    }
}

// The option pages save their markers and defaults in the second frame: a run that ends right
// there must still leave them in the file, long before the background writer's next tick.
TEST_F(BrisalProgramTest, TheLastFramesSavesAreInTheFileAfterTheRun) {
    SaveFolder saves;
    ProgramRun run = Start(Shipped(saves.Path(), "--frames 2"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string settings = ReadFile(std::filesystem::path(saves.Path()) / "SerializerSystem" / "Profile");
    EXPECT_NE(settings.find("Init%1#\n#gameOptions%1#"), std::string::npos) << settings;
    EXPECT_NE(settings.find("currentPhysicsQuality%2#\n"), std::string::npos) << settings;
}

// The README's flow: a first start saves the Meadows progression; the next run's Continue loads it.
TEST_F(BrisalProgramTest, AFirstStartLeavesTheProgressionThatContinueLoads) {
    SaveFolder saves;
    ProgramRun first =
        Start(Shipped(saves.Path(), "--input \'" + brisal::test::DataFolder() + "/scripts/first-start.txt' --seconds 150"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string progress = ReadFile(std::filesystem::path(saves.Path()) / "Serializer" / "Profile");
    EXPECT_NE(progress.find("CurrentGameState%3#"), std::string::npos) << progress;
    EXPECT_NE(first.output.find("game seconds per wall second"), std::string::npos) << first.output;

    ProgramRun menu =
        Start(Shipped(saves.Path(), "--input \'" + brisal::test::DataFolder() + "/scripts/main-menu.txt' --seconds 60"));
    ASSERT_EQ(menu.exitCode, 0) << menu.output;
    EXPECT_EQ(menu.output.find("No saved progression"), std::string::npos) << menu.output;
    EXPECT_NE(menu.output.find("[MenuController] Continue"), std::string::npos) << menu.output;
    EXPECT_NE(menu.output.find("Loaded scene \"3. Meadows\""), std::string::npos) << menu.output;
    // The settings file keeps one line-end piece however many runs saved into it.
    std::string settings = ReadFile(std::filesystem::path(saves.Path()) / "SerializerSystem" / "Profile");
    EXPECT_EQ(settings.find("#\n#", settings.find("#\n#") + 1), std::string::npos) << settings;
    EXPECT_FALSE(settings.ends_with("#\n#\n")) << settings;
}

// The traces that run through a whole Meadows session, the glowing mushrooms' charge once a second
// (the AlwaysOn one never sleeps) and each herd's census once a minute, are printed only at the
// debug level.
TEST_F(BrisalProgramTest, TheMushroomAndHerdTracesArePrintedAtTheDebugLevelOnly) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "--log-level debug" : "the default level");
        SaveFolder saves;
        std::filesystem::create_directories(std::filesystem::path(saves.Path()) / "Serializer");
        std::ofstream(std::filesystem::path(saves.Path()) / "Serializer" / "Profile")
            << "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#";
        const std::string script = brisal::test::DataFolder() + "/scripts/meadows-idle.txt";
        const std::string level = debug ? "--log-level debug " : "";
        ProgramRun run = Start(Shipped(saves.Path(), level + "--input '" + script + "' --seconds 80"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_NE(run.output.find("[GameManager] Level '3. Meadows' ready: IsGame"), std::string::npos)
            << run.output;
        for (const char* trace : {"[EmissionLightComponent] GlowingMushroomAlwaysOn charge 0.25",
                                  "[Sheep_Controller] SheepHerd on mesh 4/4"}) {
            EXPECT_EQ(run.output.find(trace) != std::string::npos, debug) << trace << "\n" << run.output;
            EXPECT_EQ(run.output.find(std::string("[debug] ") + trace) != std::string::npos, debug) << trace;
        }
        // Info lines are printed at both levels.
        EXPECT_NE(run.output.find("[WindFlyController] 30 streaks"), std::string::npos);
    }
}

/// A child brisal that gets `signal` once its output holds `trigger` (never when it is empty); its
/// exit status and output. One still running at the deadline is killed, with `ended` false.
struct SignalledRun {
    bool signalled = false;
    bool ended = true;
    int status = 0; // as waitpid gives it
    std::string output;
};

pid_t StartChild(const std::vector<std::string>& args, int out) {
    const pid_t parent = ::getpid();
    pid_t child = ::fork();
    if (child == 0) {
        brisal::test::DieWithParent(parent);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::closefrom(3);
        std::string program = Program();
        std::vector<char*> argv{program.data()};
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

SignalledRun RunAndSignal(const std::vector<std::string>& args, const std::string& trigger, int signal,
                          std::chrono::seconds limit = std::chrono::seconds(120)) {
    SignalledRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    const pid_t child = StartChild(args, out[1]);
    ::close(out[1]);
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pollfd wait{out[0], POLLIN, 0};
        if (::poll(&wait, 1, 100) > 0) {
            char buffer[4096];
            ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            run.output.append(buffer, static_cast<std::size_t>(n));
        }
        if (!run.signalled && !trigger.empty() && run.output.find(trigger) != std::string::npos) {
            ::kill(child, signal);
            run.signalled = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            run.ended = false;
            break;
        }
    }
    ::close(out[0]);
    ::waitpid(child, &run.status, 0);
    return run;
}

// A child brisal stopped by a signal while it plays ends its frame, writes its stores and exits 0.
// Its scenes end with the program (Engine::EndWithTheProcess) instead of being unloaded.
TEST_F(BrisalProgramTest, AStopSignalEndsTheRunWithTheSavesWritten) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        SaveFolder saves;
        // Once the game has gone into the Introduction it has saved its settings.
        SignalledRun run = RunAndSignal(
            {"--data", brisal::test::DataFolder(), "--save-dir", saves.Path(), "--frames", "100000000"},
            "OnLoadCurrentLevel() Introduction", signal);
        ASSERT_TRUE(run.signalled) << run.output;
        ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
        EXPECT_NE(run.output.find("[brisal] Stopping on SIG"), std::string::npos) << run.output;
        // Its scenes end with the program: their handlers run and save, nothing is freed.
        const std::string stop = run.output.substr(std::min(run.output.find("[brisal] Stopping on"), run.output.size()));
        EXPECT_NE(stop.find("\" ends with the program"), std::string::npos) << run.output;
        EXPECT_EQ(stop.find("[SceneManager] Unloaded scene"), std::string::npos) << run.output;
        std::string settings = ReadFile(std::filesystem::path(saves.Path()) / "SerializerSystem" / "Profile");
        EXPECT_NE(settings.find("gameOptions%1#"), std::string::npos) << settings;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saves.Path()) / "Serializer" / "Profile"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(saves.Path()) / "Serializer" / "Profile.back"));
    }
}

// A first scene of a hundred thousand colliders is minutes of work inside one frame (a million
// took six): a stop signal that comes while it builds ends the load at once, and the run as after
// any stop. Its first object places a missing prefab, which tells the load has begun.
TEST_F(BrisalProgramTest, AStopSignalDuringAHugeLoadEndsTheLoadAndTheRun) {
    SaveFolder data;
    std::filesystem::create_directories(data.Path() + "/scenes");
    std::ofstream(data.Path() + "/build.json") << R"({"scenes": ["scenes/Huge.json"]})";
    {
        std::ofstream scene(data.Path() + "/scenes/Huge.json");
        scene << R"({"objects": [{"name": "First", "prefab": "Missing"})";
        for (int i = 0; i < 100'000; ++i)
            scene << R"(, {"name": "C)" << i << R"(", "position": [)" << i % 1000 << ", 0, " << i / 1000
                  << R"(], "components": [{"type": "BoxCollider"}]})";
        scene << "]}";
    }
    SignalledRun run =
        RunAndSignal({"--data", data.Path(), "--save-dir", data.Path() + "/saves", "--frames", "600"},
                     "Asset not found: 'Missing'", SIGTERM);
    ASSERT_TRUE(run.signalled) << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output.substr(0, 2000);
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("Huge.json': the load stopped after"), std::string::npos)
        << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("[brisal] Stopping on SIGTERM"), std::string::npos)
        << run.output.substr(0, 2000);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// What the program reads or writes by a name it is given is a regular file: a named pipe with no
// writer (its open waited, and one stop signal did not end the wait), a folder or a device is
// refused at once, with one error naming it. A refused script leaves the run to play on without
// it; a refused flow fails; a refused picture is a bad option, refused before the first frame.
TEST_F(BrisalProgramTest, ASpecialFileGivenByNameIsRefusedAtOnce) {
    SaveFolder folder;
    const std::string pipe = folder.Path() + "/named-pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* option;
        int exitCode;
        std::string refusal; // PATH stands for the file's name
    } options[] = {
        {"--input", 0, "Input script 'PATH': cannot read 'PATH': it is not a regular file"},
        {"--flow", 1, "PATH: cannot read 'PATH': it is not a regular file"},
        {"--screenshot", 2, "brisal: --screenshot 'PATH': it is not a regular file"},
        {"--report-types", 2, "brisal: --report-types 'PATH': it is not a regular file"},
    };
    for (const auto& option : options) {
        for (const std::string& path : {pipe, folder.Path(), std::string("/dev/null")}) {
            SCOPED_TRACE(std::string(option.option) + " " + path);
            SaveFolder saves;
            std::vector<std::string> args{"--data", brisal::test::DataFolder(), option.option, path};
            if (std::string_view(option.option) != "--flow")
                args.insert(args.end(), {"--save-dir", saves.Path(), "--frames", "3"});
            const SignalledRun run = RunAndSignal(args, "", 0, std::chrono::seconds(60));
            ASSERT_TRUE(run.ended) << "still waiting on " << path << "\n" << run.output;
            ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
            EXPECT_EQ(WEXITSTATUS(run.status), option.exitCode) << run.output;
            std::string refusal = option.refusal;
            for (size_t at = refusal.find("PATH"); at != std::string::npos; at = refusal.find("PATH", at))
                refusal.replace(at, 4, path);
            EXPECT_EQ(Occurrences(run.output, refusal), 1u) << run.output;
            EXPECT_EQ(Occurrences(run.output, "not a regular file"), 1u) << run.output;
        }
    }
}

// A stop signal ends the program within half a second whatever it waits on. Here its log goes to
// a pipe that is full and that nobody reads, so each line it writes waits, the lines of its stop
// too. The stores it leaves are whole: the next game on the folder reads them without an error.
TEST_F(BrisalProgramTest, AStopSignalEndsTheProgramWhileItWaitsOnAFullPipe) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        SaveFolder saves;
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const int capacity = ::fcntl(out[0], F_SETPIPE_SZ, 4096);
        ASSERT_GT(capacity, 0);
        const pid_t child = StartChild({"--data", brisal::test::DataFolder(), "--save-dir", saves.Path(),
                                        "--frames", "100000000", "--log-level", "debug"},
                                       out[1]);
        ::close(out[1]);
        const auto waitFor = [](std::chrono::seconds limit, auto done) {
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (std::chrono::steady_clock::now() < deadline)
                if (done())
                    return true;
            return false;
        };
        // The game logs all the time at the debug level: a pipe that holds the same for a while is full.
        int pending = 0;
        EXPECT_TRUE(waitFor(std::chrono::seconds(60), [&] {
            int before = 0;
            ::ioctl(out[0], FIONREAD, &before);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return ::ioctl(out[0], FIONREAD, &pending) == 0 && pending == before && pending > capacity / 2;
        })) << "the log never filled its pipe";
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        const bool ended = waitFor(std::chrono::seconds(20), [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return ::waitpid(child, &status, WNOHANG) == child;
        });
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ::close(out[0]);
        ASSERT_TRUE(ended) << "one stop signal left the program waiting";
        EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                    (WIFSIGNALED(status) && WTERMSIG(status) == signal))
            << status;
        const ProgramRun next = Start(Shipped(saves.Path(), "--frames 2 --log-level warning"));
        EXPECT_EQ(next.exitCode, 0) << next.output;
        EXPECT_EQ(next.output.find("[error]"), std::string::npos) << next.output;
    }
}

// One game at a time on a save folder: a second one started while the first plays says so in one
// line and exits 2 without touching the stores; once the first has ended, a game plays there again.
TEST_F(BrisalProgramTest, ASecondGameOnASaveFolderInUseIsRefused) {
    SaveFolder saves;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t first = StartChild(
        {"--data", brisal::test::DataFolder(), "--save-dir", saves.Path(), "--frames", "100000000"}, out[1]);
    ::close(out[1]);
    // The first game holds the lock from before its first line; once it has gone into the
    // Introduction it has saved its settings.
    const std::string saved = "OnLoadCurrentLevel() Introduction";
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output.find(saved) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ASSERT_NE(output.find(saved), std::string::npos) << output;
    const std::filesystem::path settings =
        std::filesystem::path(saves.Path()) / "SerializerSystem" / "Profile";

    const ProgramRun second = Start(Shipped(saves.Path(), "--frames 5"));
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_EQ(second.output, "brisal: the save folder '" + saves.Path() +
                                 "' is in use by another game; one game at a time plays on it\n");

    ::kill(first, SIGTERM);
    // The first game's output is read to its end, so that it never waits on a full pipe.
    for (char buffer[4096]; ::read(out[0], buffer, sizeof buffer) > 0;) {
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string kept = ReadFile(settings);
    EXPECT_NE(kept.find("gameOptions%1#"), std::string::npos) << kept;
    const ProgramRun third = Start(Shipped(saves.Path(), "--frames 5"));
    EXPECT_EQ(third.exitCode, 0) << third.output;
}

} // namespace

// --strict fails a run whose script has a malformed line; without it the run ends as before.
TEST_F(BrisalProgramTest, StrictFailsARunWithAMalformedScriptLine) {
    SaveFolder saves;
    const std::string script = saves.Path() + "/typo.txt";
    std::ofstream(script) << "f2 key down Spcae\n";
    ProgramRun plain = Start(Shipped(saves.Path(), "--frames 5 --input '" + script + "'"));
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    ProgramRun strict = Start(Shipped(saves.Path(), "--strict --frames 5 --input '" + script + "'"));
    EXPECT_EQ(strict.exitCode, 1) << strict.output;
    EXPECT_NE(strict.output.find("brisal: strict: 1 malformed input-script line(s), 1 error line(s)"),
              std::string::npos)
        << strict.output;
}

// A flow whose expectation the game never logs fails with the flow's file and line; met, it passes.
TEST_F(BrisalProgramTest, AFlowReportsAnUnmetExpectationByFileAndLine) {
    SaveFolder folder;
    const std::string flow = folder.Path() + "/start.flow";
    for (const char* expectation : {"[MainMenuManager] Building the persistent root", "[Nobody] says this"}) {
        std::ofstream(flow) << "# the first seconds of a first start\nrun first-start.txt 2\nexpect " << expectation
                            << "\n";
        ProgramRun run = Start("--data '" + brisal::test::DataFolder() + "' --log-level warning --flow '" + flow + "'");
        const bool met = expectation[1] == 'M';
        EXPECT_EQ(run.exitCode, met ? 0 : 1) << run.output;
        EXPECT_EQ(run.output.find(flow + ":3: expect '[Nobody] says this'") != std::string::npos, !met) << run.output;
        EXPECT_NE(run.output.find(met ? "passed, 1 run(s)" : "failed, 1 of"), std::string::npos) << run.output;
    }
    // A flow starts from a fresh folder: one that holds anything is refused.
    ProgramRun used = Start("--save-dir '" + folder.Path() + "' --flow '" + flow + "'");
    EXPECT_EQ(used.exitCode, 2) << used.output;
    EXPECT_NE(used.output.find("is not an empty folder"), std::string::npos) << used.output;
}
