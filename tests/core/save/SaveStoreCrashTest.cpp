// Kills a process that saves without pause at random moments, over and over, and checks that the
// progress file always holds one whole text that was written: never a partial or an empty one,
// never older than what the previous run left.

#include "tests/core/save/CrashRecord.h"
#include "tests/core/save/SaveStoreFixture.h"
#include "tests/core/save/SaveTextReference.h"

#include "engine/platform/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brisal::test {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kWriterPath = brisal::test::ProgramPath("save_crash_writer");
const char* const kWriter = kWriterPath.c_str();
constexpr const char* kRecordBytes = "65536";

// One run of the writer, killed when this ends.
class WriterProcess {
public:
    explicit WriterProcess(const std::filesystem::path& folder) {
        if (::pipe2(out_, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out_[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out_[0]);
        std::string folderText = folder.string();
        char* argv[] = {const_cast<char*>(kWriter), folderText.data(), const_cast<char*>(kRecordBytes),
                        nullptr};
        int failed = ::posix_spawn(&pid_, kWriter, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out_[1]);
        out_[1] = -1;
        if (failed != 0) {
            ADD_FAILURE() << "cannot start " << kWriter << ": error " << failed;
            pid_ = -1;
        }
    }
    ~WriterProcess() {
        Kill();
        if (out_[0] >= 0)
            ::close(out_[0]);
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    /// Waits until the writer prints `line` ("ready": it has read its store; "saved": its first
    /// record is on disk); false when it ends first. However long a loaded machine takes.
    bool WaitForLine(std::string_view line) {
        for (;;) {
            char c = 0;
            ssize_t count = ::read(out_[0], &c, 1);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            if (c != '\n') {
                read_.push_back(c);
                continue;
            }
            bool found = read_ == line;
            read_.clear();
            if (found)
                return true;
        }
    }
    /// SIGKILL, then reaps the process.
    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int out_[2] = {-1, -1};
    std::string read_; // the line read so far
};

// The counter of the record in a whole file the writer made; -1 (and a failure) otherwise.
// `recordNeeded` false also accepts the first file, which holds only the "Init" entry.
int CheckFile(const std::filesystem::path& profile, bool recordNeeded = true) {
    engine::Result<std::string> read = engine::Files::ReadAllText(profile);
    if (!read) {
        ADD_FAILURE() << read.error().message;
        return -1;
    }
    const std::string& text = read.value();
    if (!text.ends_with("#\n") || !text.starts_with("Init%1#")) {
        ADD_FAILURE() << "not a whole text (" << text.size() << " bytes): " << text.substr(0, 80);
        return -1;
    }
    std::vector<std::string> pieces = SplitAtHash(text.substr(0, text.size() - 1));
    int counter = -1;
    int records = 0;
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (piece.starts_with("Record%")) {
            ++records;
            counter = CheckCrashRecord(std::string_view(piece).substr(7));
            if (counter < 0)
                ADD_FAILURE() << "a torn record in a " << text.size() << "-byte file";
        } else if (piece != "\n" && !piece.starts_with("Counter%")) {
            ADD_FAILURE() << "a piece the writer never saved: " << piece.substr(0, 80);
        }
    }
    if (records > 1 || (recordNeeded && records == 0))
        ADD_FAILURE() << records << " records in the file";
    return records == 0 ? 0 : counter;
}

// What one folder went through.
struct LaneResult {
    int kills = 0;
    int killedMidWrite = 0;
    int last = -1;
};

// Kills writers in one folder over and over until `counted` reaches 200. Every wait is for what
// the writer does, never for a time, so a loaded machine makes the test slower, never wrong.
LaneResult KillRepeatedly(const std::filesystem::path& folder, unsigned seed, std::atomic<int>& counted) {
    LaneResult result;
    const std::filesystem::path profile = folder / "Serializer" / "Profile";
    const std::filesystem::path back = folder / "Serializer" / "Profile.back";
    // A first run until its progress is on disk; how long its first write took sets the range of
    // the kill moments, so that slow builds (sanitizers) are also killed inside their writes.
    std::chrono::microseconds firstWrite{0};
    {
        WriterProcess writer(folder);
        if (!writer.WaitForLine("ready")) {
            ADD_FAILURE() << "the writer ended before it read its store";
            return result;
        }
        auto ready = Clock::now();
        if (!writer.WaitForLine("saved")) {
            ADD_FAILURE() << "the writer ended before its first record was on disk";
            return result;
        }
        firstWrite = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - ready);
    }
    result.last = CheckFile(profile);
    if (result.last < 0)
        return result;
    const int longestWait = static_cast<int>(std::max<std::int64_t>(30000, 3 * firstWrite.count()));

    std::mt19937 random(seed);
    while (counted.load() < 200 && !::testing::Test::HasFailure()) {
        {
            WriterProcess writer(folder);
            // Half the kills at any moment from the start (reading, creating), half once saving runs.
            if (result.kills % 2 == 1)
                writer.WaitForLine("ready");
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, longestWait)(random)));
        }
        ++result.kills;
        ++counted;
        result.killedMidWrite += engine::Files::Exists(back);
        int counter = CheckFile(profile);
        EXPECT_GE(counter, result.last)
            << "the progress went back after kill " << result.kills << " in " << folder;
        result.last = counter;
    }
    return result;
}

TEST(SaveStoreCrash, AKillAtAnyMomentLeavesAWholeWrittenText) {
    ASSERT_EQ(::access(kWriter, X_OK), 0) << kWriter;
    brisal::test::TempFolder folder;
    // Four folders side by side keep the test short where the writer starts slowly (sanitizers).
    constexpr int kLanes = 4;
    std::atomic<int> counted{0};
    std::vector<LaneResult> results(kLanes);
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back([&, lane] {
            results[static_cast<std::size_t>(lane)] = KillRepeatedly(
                folder / std::to_string(lane), 20240611u + static_cast<unsigned>(lane), counted);
        });
    for (auto& lane : lanes)
        lane.join();

    int total = 0;
    int midWrite = 0;
    for (const LaneResult& result : results) {
        total += result.kills;
        midWrite += result.killedMidWrite;
    }
    EXPECT_GE(total, 200);
    EXPECT_GT(midWrite, 0) << "no kill landed inside a write; the test proves little";
    RecordProperty("kills", total);
    RecordProperty("killedMidWrite", midWrite);
    std::printf("%d kills, %d with a temporary file left behind\n", total, midWrite);

    // The game itself reads what the last run left.
    SaveStoreReset reset;
    engine::Platform::SetPersistentDataPath((folder / "0").string());
    SerializerAPI& store = SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::GAME);
    EXPECT_EQ(CheckCrashRecord(store.OnLoadString("Record")), results[0].last);
}

TEST(SaveStoreCrash, AKillDuringTheFirstStartLeavesNoFileOrAWholeOne) {
    ASSERT_EQ(::access(kWriter, X_OK), 0) << kWriter;
    brisal::test::TempFolder folder;
    std::mt19937 random(7);
    for (int run = 0; run < 20 && !HasFailure(); ++run) {
        std::filesystem::path fresh = folder / std::to_string(run);
        {
            WriterProcess writer(fresh);
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        }
        std::filesystem::path profile = fresh / "Serializer" / "Profile";
        if (engine::Files::Exists(profile))
            CheckFile(profile, false);
    }
}

} // namespace
} // namespace brisal::test
