// What the stores make of files they did not write, of a disk that keeps failing, of logs that
// would copy a large store, and of the end of the program.

#include "core/save/LogExcerpt.h"
#include "tests/core/save/SaveStoreFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace brisal::test {
namespace {

using namespace std::string_literals;

const std::filesystem::path kProfile = ProfileOf(SaveFileType::GAME);
const std::filesystem::path kAside = "/saves/Serializer/Profile.unreadable";

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

class SaveStoreHostile : public ::testing::Test {
protected:
    FakeFileSystem files_;
    SaveStoreReset reset_;
    engine::LogCapture log_;
};

// Nothing of a text that is no store reaches the store or goes back to the disk.
TEST_F(SaveStoreHostile, AFileThatIsNoStoreIsMovedAsideAndTheStoreStartsEmpty) {
    const std::pair<const char*, std::string> cases[] = {
        {"4,096 random bytes", RandomBytes(4096)},
        {"NUL bytes", "Init%1#\n#A%1\0#\n"s},
        {"not UTF-8", "Init%1#\n#Name%\xC3\x28#\n"},
        {"no \"Init\" entry first", "CurrentGameState%3#\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        FakeFileSystem files;
        files.Put(kProfile, text);
        engine::LogCapture log;
        auto store = OpenStore(files);
        EXPECT_EQ(files.Text(kAside), text);
        EXPECT_EQ(store->SerializedText(), "Init%1#\n");
        EXPECT_EQ(files.Text(kProfile), "Init%1#\n");
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "/saves/Serializer/Profile cannot be read"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "moved it aside to /saves/Serializer/Profile.unreadable"), 1);
        store->OnSave("A", 2);
        store->SaveBufferTimerElapsed();
        EXPECT_EQ(files.Text(kProfile), "Init%1#\n#A%2#\n");
        EXPECT_EQ(files.Text(kAside), text);
    }
}

TEST_F(SaveStoreHostile, AnEmptyFileIsAMissingOneAndTheNextWriteIsAWholeStore) {
    for (const char* empty : {"", "\n", "\xEF\xBB\xBF"}) {
        FakeFileSystem files;
        files.Put(kProfile, empty);
        engine::LogCapture log;
        auto store = OpenStore(files);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "/saves/Serializer/Profile is empty"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
        EXPECT_EQ(store->SerializedText(), "Init%1#\n");
        store->OnSave("gameOptions", 1);
        store->SaveBufferTimerElapsed();
        EXPECT_EQ(files.Text(kProfile), "Init%1#\n#gameOptions%1#\n");
    }
}

// On the real disk: a pipe would hang the start and a device would read forever.
TEST_F(SaveStoreHostile, OnlyARegularFileOfAtMostTheBoundIsRead) {
    TempFolder folder;
    const std::filesystem::path fifo = folder / "fifo", zero = folder / "zero", big = folder / "big";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    ASSERT_TRUE(engine::Files::WriteAllText(big, "").ok());
    std::filesystem::resize_file(big, AndroidSerializer::kMaxStoreBytes + 1); // sparse: costs no disk
    for (const auto& path : {fifo, zero, big}) {
        engine::Result<std::string> read = engine::Files::ReadRegularFile(path, AndroidSerializer::kMaxStoreBytes);
        ASSERT_FALSE(read.ok()) << path;
        EXPECT_NE(read.error().message.find(path.string()), std::string::npos) << read.error().message;
    }
    std::filesystem::resize_file(big, 3);
    engine::Result<std::string> small = engine::Files::ReadRegularFile(big, 3);
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.value(), "\0\0\0"s);
}

TEST_F(SaveStoreHostile, APipeInPlaceOfProfileIsMovedAsideWithoutWaiting) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "Serializer");
    const std::filesystem::path profile = folder / "Serializer" / "Profile";
    ASSERT_EQ(::mkfifo(profile.c_str(), 0644), 0);
    auto store = SerializerAPI::Create(
        SaveFileType::GAME,
        std::make_unique<AndroidSerializer>(SaveFileType::GAME, engine::Files::Real(), folder.Path()));
    store->ReadFromFile();
    EXPECT_EQ(store->SerializedText(), "Init%1#\n");
    struct stat aside {};
    ASSERT_EQ(::lstat((folder / "Serializer" / "Profile.unreadable").c_str(), &aside), 0);
    EXPECT_TRUE(S_ISFIFO(aside.st_mode));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "it is not a regular file"), 1);
}

// --- a disk that keeps failing -----------------------------------------------------------------------

TEST_F(SaveStoreHostile, AWriteThatKeepsFailingIsToldOnceRetriedLessOftenAndItsRecoveryToldOnce) {
    files_.Put(kProfile, "Init%1#\n");
    auto store = OpenStore(files_);
    log_.Clear();
    files_.ClearCalls();
    files_.FailRenames(1000000);
    store->OnSave("A", 1);
    const int ticks = 400; // 200 s of a full disk
    for (int i = 0; i < ticks; ++i) {
        store->SaveBufferTimerElapsed();
        if (i % 10 == 0)
            store->OnSave("A", i); // the game goes on saving
    }
    int attempts = files_.CountCalls("rename ");
    EXPECT_GE(attempts, 5);
    EXPECT_LE(attempts, 20); // backed off to a write every 32 s
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "cannot rename"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "the write is retried quietly"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[IOSSerializer] Writing"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Schedule writing is initiated."), 1);
    EXPECT_EQ(store->FailedWrites(), attempts);

    files_.FailRenames(0);
    for (int i = 0; i <= SerializerAPI::kMaxRetryTicks && store->NeedsFileUpdate(); ++i)
        store->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%390#\n");
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the file is written again, after"), 1);
    EXPECT_EQ(store->FailedWrites(), 0);
    store->OnSave("A", 5);
    store->SaveBufferTimerElapsed(); // back to a write at the next tick, logged as usual
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%5#\n");
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Schedule writing is initiated."), 2);
}

// --- logs -------------------------------------------------------------------------------------------

TEST(SaveStoreLogExcerpt, ALongTextIsCutWithItsSize) {
    EXPECT_EQ(LogExcerpt("Init%1#"), "Init%1#");
    EXPECT_EQ(LogExcerpt(std::string(kLogExcerptBytes, 'a')), std::string(kLogExcerptBytes, 'a'));
    std::string big(10 * 1024 * 1024, 'a');
    EXPECT_EQ(LogExcerpt(big), std::string(kLogExcerptBytes, 'a') + "… 10,485,760 bytes");
    // Never half a character: "é" is two bytes and the cut would fall between them.
    std::string accents = std::string(kLogExcerptBytes - 1, 'a') + "éé";
    EXPECT_EQ(LogExcerpt(accents), std::string(kLogExcerptBytes - 1, 'a') + "… 1,027 bytes");
    EXPECT_EQ(WithThousands(0), "0");
    EXPECT_EQ(WithThousands(999), "999");
    EXPECT_EQ(WithThousands(1000), "1,000");
}

TEST_F(SaveStoreHostile, ALargeStoreIsNeverCopiedWholeIntoTheLog) {
    std::string value(10 * 1024 * 1024, 'v');
    files_.Put(kProfile, "Init%1#\n#Big%" + value + "#\n");
    auto store = OpenStore(files_);
    store->OnSave("Small", 1);
    store->SaveBufferTimerElapsed();
    EXPECT_EQ(store->OnLoadString("Big").size(), value.size());
    ASSERT_FALSE(log_.Lines().empty());
    for (const auto& line : log_.Lines())
        EXPECT_LT(line.text.size(), 2 * kLogExcerptBytes) << line.text.substr(0, 80);
    EXPECT_TRUE(log_.Contains("… 10,485,7")); // the size, not the text
}

// --- the end of the program -------------------------------------------------------------------------

TEST_F(SaveStoreHostile, ShutdownWritesTheLastSavesAndJoinsTheWriters) {
    SerializerAPI::SetFileSystemForTests(&files_);
    engine::Platform::SetPersistentDataPath(kSaveRoot.string());
    SerializerAPI& game = SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::GAME);
    SerializerAPI& settings = SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::SETTINGS);
    game.OnSave("CurrentGameState", 3); // the last frame's saves, well before the next tick
    settings.OnSave("gameOptions", 1);
    SerializerAPI::ShutdownAll();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#CurrentGameState%3#\n");
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::SETTINGS)), "Init%1#\n#gameOptions%1#\n");
    EXPECT_EQ(SerializerAPI::Find(SaveFileType::GAME), nullptr);
    EXPECT_EQ(SerializerAPI::Find(SaveFileType::SETTINGS), nullptr);

    // A store opened after the shutdown starts no writer thread.
    SerializerAPI& late = SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::GAME);
    EXPECT_EQ(late.SaveBufferTimer(), nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "opened after the save stores were shut down"), 1);
}

} // namespace
} // namespace brisal::test
