// The built brisal program on the shipped data: a short headless run, --help, a bad option.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

std::string Program() {
    return BRISAL_TEST_PROGRAMS "/../app/brisal";
}

ProgramRun Start(const std::string& args) {
    ProgramRun run;
    std::string command = "'" + Program() + "' " + args + " 2>&1";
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
    ProgramRun run = Start("--frames 5 --data '" BRISAL_TEST_DATA "' --save-dir '" + saves.Path() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[SceneManager] Loaded scene \"0. Loading\" (single)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Ran 5 frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(saves.Path()), std::string::npos) << "the save folder is the one given";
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
    for (const char* args : {"--no-such-option", "--frames lots", "--log-level loud", "--platform toaster"}) {
        ProgramRun run = Start(args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("brisal: "), std::string::npos) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("Usage: brisal"), std::string::npos) << args;
    }
}

} // namespace
