// What the stores make of files they did not write and of whatever stands in their place, of reads
// that fail, of a store cut short or holding numbers that are not finite, of a save folder deleted
// during play, of a disk that keeps failing, of logs that would copy a large store, and of the end
// of the program.

#include "core/save/LogExcerpt.h"
#include "tests/core/save/HostileEntries.h"
#include "tests/core/save/SaveStoreFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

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
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBFInit%1#\n#A%1#\n"},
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
    const std::filesystem::path fifo = folder / "fifo", zero = folder / "zero", big = folder / "big",
                                linked = folder / "linked", loop = folder / "loop", small = folder / "small";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    ASSERT_TRUE(engine::Files::WriteAllText(big, "").ok());
    std::filesystem::resize_file(big, AndroidSerializer::kMaxStoreBytes + 1); // sparse: costs no disk
    ASSERT_TRUE(engine::Files::WriteAllText(small, "Init%1#\n").ok());
    std::filesystem::create_symlink(small, linked);
    std::filesystem::create_symlink(loop, loop);
    using engine::FileErrorKind;
    using engine::Links;
    const std::tuple<std::filesystem::path, Links, FileErrorKind> refused[] = {
        {fifo, Links::Follow, FileErrorKind::NotRegular},
        {zero, Links::Follow, FileErrorKind::NotRegular},
        {big, Links::Follow, FileErrorKind::TooLarge},
        {linked, Links::Refuse, FileErrorKind::NotRegular},
        {zero, Links::Refuse, FileErrorKind::NotRegular},
        {loop, Links::Follow, FileErrorKind::NotRegular},
        {folder.Path(), Links::Follow, FileErrorKind::NotRegular},
    };
    for (const auto& [path, links, kind] : refused) {
        engine::Result<std::string> read =
            engine::Files::ReadRegularFile(path, AndroidSerializer::kMaxStoreBytes, links);
        ASSERT_FALSE(read.ok()) << path;
        EXPECT_EQ(read.error().kind, kind) << read.error().message;
        EXPECT_NE(read.error().message.find(path.string()), std::string::npos) << read.error().message;
    }
    EXPECT_EQ(engine::Files::ReadRegularFile(linked, 100, Links::Follow).value(), "Init%1#\n");
    std::filesystem::resize_file(big, 3);
    engine::Result<std::string> three = engine::Files::ReadRegularFile(big, 3, Links::Refuse);
    ASSERT_TRUE(three.ok());
    EXPECT_EQ(three.value(), "\0\0\0"s);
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

// --- reads that fail ---------------------------------------------------------------------------------

constexpr const char* kProgress = "Init%1#\n#CurrentGameState%3#\n";

struct FailingRead {
    const char* what;
    bool fromTemporary; // "Profile" is missing and "Profile.back", left by a crash, holds the progress
    int failures;
    engine::FileErrorKind kind;
    const char* reason;
};

// A failed open or read says nothing of what the file holds: it is tried again, and a file that
// cannot be read this run is left as it is for the next.
TEST_F(SaveStoreHostile, AReadThatFailsIsTriedAgainAndAFileThatCannotBeReadIsNeverReplaced) {
    const int forGood = AndroidSerializer::kReadAttempts;
    const FailingRead cases[] = {
        {"too many open files, once", false, 1, engine::FileErrorKind::Other, "Too many open files"},
        {"an input/output error, twice", false, 2, engine::FileErrorKind::IO, "Input/output error"},
        {"an input/output error at every try", false, forGood, engine::FileErrorKind::IO,
         "Input/output error"},
        {"no permission to read", false, 1000, engine::FileErrorKind::AccessDenied, "Permission denied"},
        {"the temporary file, once", true, 1, engine::FileErrorKind::Other, "Too many open files"},
        {"the temporary file, at every try", true, 1000, engine::FileErrorKind::IO, "Input/output error"},
    };
    for (SaveFileType type : {SaveFileType::GAME, SaveFileType::SETTINGS}) {
        for (const FailingRead& c : cases) {
            SCOPED_TRACE(fmt::format("{}: {}", ToString(type), c.what));
            const std::filesystem::path profile = ProfileOf(type);
            const std::filesystem::path failing = c.fromTemporary ? BackOf(type) : profile;
            FakeFileSystem files;
            files.Put(failing, kProgress);
            files.FailReads(failing, c.failures, c.kind, c.reason);
            engine::LogCapture log;
            auto store = OpenStore(files, type);
            if (c.failures < forGood) {
                EXPECT_EQ(store->OnLoadInt("CurrentGameState"), 3);
                EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
                store->OnSave("A", 1);
                store->SaveBufferTimerElapsed();
                EXPECT_EQ(files.Text(profile), "Init%1#\n#CurrentGameState%3#A%1#\n");
            } else {
                // The game plays on from an empty store, as at a first start, and writes nothing.
                EXPECT_EQ(store->OnLoadInt("CurrentGameState"), 0);
                EXPECT_FALSE(store->PlatformSerializer().CanWrite());
                EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
                EXPECT_EQ(
                    log.Count(engine::LogLevel::Error, failing.string() + " cannot be read (cannot open"), 1);
                EXPECT_EQ(log.Count(engine::LogLevel::Error, "keeps its saves in memory only"), 1);
                store->OnSave("CurrentGameState", 2);
                store->SaveBufferTimerElapsed();
                EXPECT_EQ(files.Text(failing), kProgress);
                EXPECT_EQ(files.Text(profile), c.fromTemporary ? "<missing>" : kProgress);
            }
            EXPECT_FALSE(files.Has(profile.string() + ".unreadable"));
        }
    }
}

// --- what a user can leave in place of the two files --------------------------------------------------

// Nothing is written through the temporary file's name, nothing is opened that could wait or read
// without end, and "Profile" is always a file of the store's own once written.
TEST_F(SaveStoreHostile, WhateverStandsInPlaceOfTheTemporaryFileIsReplacedNotFollowed) {
    for (SaveFileType type : {SaveFileType::GAME, SaveFileType::SETTINGS}) {
        for (HostileEntry entry : kHostileEntries) {
            if (BlocksTheTemporaryFile(entry))
                continue; // below
            for (bool firstStart : {false, true}) {
                SCOPED_TRACE(fmt::format("{}: {}{}", ToString(type), Describe(entry),
                                         firstStart ? ", first start" : ""));
                FakeFileSystem files;
                PutSurroundings(files);
                if (!firstStart)
                    files.Put(ProfileOf(type), "Init%1#\n#A%1#\n");
                PutHostile(files, BackOf(type), entry);
                engine::LogCapture log;
                auto store = OpenStore(files, type);
                store->OnSave("A", 2);
                store->SaveBufferTimerElapsed();
                EXPECT_EQ(files.Hazards(), std::vector<std::string>{});
                EXPECT_EQ(files.Text(ProfileOf(type)), "Init%1#\n#A%2#\n");
                EXPECT_FALSE(files.Has(BackOf(type)));
                EXPECT_EQ(files.Text(kOutside), kOutsideText);
                EXPECT_EQ(files.Text(kOutsideStore), kOutsideStoreText);
                EXPECT_FALSE(files.Has("/nowhere"));
                EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            }
        }
    }
}

TEST_F(SaveStoreHostile, AFolderWithFilesInPlaceOfTheTemporaryFileFailsTheWriteAndIsKept) {
    files_.Put(kProfile, "Init%1#\n#A%1#\n");
    PutHostile(files_, BackOf(SaveFileType::GAME), HostileEntry::FolderWithFiles);
    auto store = OpenStore(files_);
    store->OnSave("A", 2);
    store->SaveBufferTimerElapsed();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "cannot remove '/saves/Serializer/Profile.back'"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%1#\n");
    EXPECT_EQ(files_.Text(BackOf(SaveFileType::GAME) / "mine"), "kept");
    EXPECT_TRUE(store->NeedsFileUpdate());
}

// "Profile" is read through a link (the player may keep the store elsewhere), and only a regular
// file is read: the first write puts a file of the store's own in place of a link and leaves what
// it led to as it was. Anything else that holds no store is set aside, untouched, as a file that
// holds no store text is.
TEST_F(SaveStoreHostile, WhateverStandsInPlaceOfProfileIsReadOnlyAsARegularFileAndNeverWrittenThrough) {
    for (SaveFileType type : {SaveFileType::GAME, SaveFileType::SETTINGS}) {
        for (HostileEntry entry : kHostileEntries) {
            SCOPED_TRACE(fmt::format("{}: {}", ToString(type), Describe(entry)));
            const std::filesystem::path profile = ProfileOf(type);
            const std::filesystem::path aside = profile.string() + ".unreadable";
            const bool throughLink = entry == HostileEntry::LinkToStoreOutside;
            FakeFileSystem files;
            PutSurroundings(files);
            PutHostile(files, profile, entry);
            engine::LogCapture log;
            auto store = OpenStore(files, type);
            EXPECT_EQ(store->OnLoadInt("CurrentGameState"), throughLink ? 3 : 0);
            EXPECT_EQ(files.Text(aside), SetAsideAs(entry));
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, fmt::format("{} is a link", profile.string())),
                      throughLink ? 1 : 0);
            store->OnSave("A", 2);
            store->SaveBufferTimerElapsed();
            EXPECT_EQ(files.Hazards(), std::vector<std::string>{});
            EXPECT_EQ(files.Text(profile),
                      throughLink ? "Init%1#\n#CurrentGameState%3#A%2#\n" : "Init%1#\n#A%2#\n");
            EXPECT_EQ(files.Text(kOutside), kOutsideText);
            EXPECT_EQ(files.Text(kOutsideStore), kOutsideStoreText);
            EXPECT_FALSE(files.Has("/nowhere"));
            if (entry == HostileEntry::FolderWithFiles) {
                EXPECT_EQ(files.Text(aside / "mine"), "kept");
            }
        }
    }
}

// On the real disk: the entries whose harm the in-memory disk can only note.
TEST_F(SaveStoreHostile, OnTheRealDiskTheTemporaryFileIsMadeAfresh) {
    const std::pair<const char*,
                    std::function<void(const std::filesystem::path&, const std::filesystem::path&)>>
        cases[] = {
            {"a link to a file outside the save folder",
             [](const auto& back, const auto& outside) { std::filesystem::create_symlink(outside, back); }},
            {"a link to /dev/zero",
             [](const auto& back, const auto&) { std::filesystem::create_symlink("/dev/zero", back); }},
            {"a pipe", [](const auto& back, const auto&) { ASSERT_EQ(::mkfifo(back.c_str(), 0644), 0); }},
        };
    for (const auto& [what, put] : cases) {
        SCOPED_TRACE(what);
        TempFolder folder;
        const std::filesystem::path profile = folder / "Serializer" / "Profile";
        const std::filesystem::path outside = folder / "Precious";
        std::filesystem::create_directories(folder / "Serializer");
        ASSERT_TRUE(engine::Files::WriteAllText(profile, "Init%1#\n#A%1#\n").ok());
        ASSERT_TRUE(engine::Files::WriteAllText(outside, "precious").ok());
        put(folder / "Serializer" / "Profile.back", outside);
        auto store = SerializerAPI::Create(
            SaveFileType::GAME,
            std::make_unique<AndroidSerializer>(SaveFileType::GAME, engine::Files::Real(), folder.Path()));
        store->ReadFromFile();
        store->OnSave("A", 2);
        store->SaveBufferTimerElapsed();
        EXPECT_FALSE(engine::Files::IsLink(profile));
        EXPECT_EQ(engine::Files::ReadAllText(profile).value(), "Init%1#\n#A%2#\n");
        EXPECT_EQ(engine::Files::ReadAllText(outside).value(), "precious");
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::symlink_status(folder / "Serializer" / "Profile.back")));
    }
}

// --- what a store file holds -----------------------------------------------------------------------

// A store cut short inside an entry (a full disk, a copy broken off) keeps every whole entry and
// drops the cut one, which would otherwise stay as a piece of every later save or, holding its
// '%', come back as an entry with a cut value.
TEST_F(SaveStoreHostile, AStoreCutInsideAnEntryDropsTheCutPieceWithAWarning) {
    const std::pair<const char*, const char*> cases[] = {
        {"Init%1#\n#CurrentGameState%3#RovuzaMainObj", "RovuzaMainObj"},
        {"Init%1#\n#CurrentGameState%3#RovuzaLight%1", "RovuzaLight%1"},
        {"Init%1#\n#CurrentGameState%3#PlayerLocation%", "PlayerLocation%"},
        {"Init%1#\n#CurrentGameState%3#\n", nullptr}, // a whole store: its line end stays
        {"Init%1#\n#CurrentGameState%3#\r\n", nullptr},
    };
    for (auto [text, cut] : cases) {
        SCOPED_TRACE(text);
        FakeFileSystem files;
        files.Put(kProfile, text);
        engine::LogCapture log;
        auto store = OpenStore(files);
        EXPECT_EQ(store->OnLoadInt("CurrentGameState"), 3);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ends inside an entry"), cut ? 1 : 0);
        if (cut) {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, fmt::format("dropping its cut piece '{}'", cut)),
                      1);
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        store->OnSave("A", 1);
        store->SaveBufferTimerElapsed();
        EXPECT_EQ(files.Text(kProfile), "Init%1#\n#CurrentGameState%3#A%1#\n");
        EXPECT_FALSE(files.Has(kAside));
    }
}

// A number that is no finite value would put Reduze nowhere, and nothing would ever replace it.
TEST_F(SaveStoreHostile, NonFiniteNumbersInAStoreAreRefusedOnceAndGiveTheDefault) {
    files_.Put(kProfile, "Init%1#\n#PlayerLocation%nan+nan+nan#PlayerRotation%1e999+0+0#"
                         "masterVolume%-Infinity#currentBrightness%NaN#\n");
    auto store = OpenStore(files_);
    const engine::Vector3 none(-9999, -9999, -9999);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->OnLoadVector3("PlayerLocation"), none);
        EXPECT_EQ(store->OnLoadVector3("PlayerRotation"), none);
        EXPECT_EQ(store->OnLoadFloat("masterVolume"), 0.0f);
        EXPECT_EQ(store->OnLoadFloat("currentBrightness"), 0.0f);
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 4);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error,
                         "the value 'nan+nan+nan' of key 'PlayerLocation' is not three "
                         "finite numbers within +/-1e9 joined by '+'; using the default"),
              1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error,
                         "the value 'NaN' of key 'currentBrightness' is not a finite number"),
              1);
    store->OnSave("PlayerLocation", engine::Vector3(1, 2, 3));
    EXPECT_EQ(store->OnLoadVector3("PlayerLocation"), engine::Vector3(1, 2, 3));
}

// --- the save folder deleted during play -----------------------------------------------------------

TEST_F(SaveStoreHostile, ASaveFolderDeletedDuringPlayIsMadeAgainForTheNextWrite) {
    for (SaveFileType type : {SaveFileType::GAME, SaveFileType::SETTINGS}) {
        SCOPED_TRACE(ToString(type));
        const std::filesystem::path folder = ProfileOf(type).parent_path();
        FakeFileSystem files;
        files.Put(ProfileOf(type), "Init%1#\n#A%1#\n");
        auto store = OpenStore(files, type);
        engine::LogCapture log;
        files.RemoveTree(folder);
        store->OnSave("A", 2);
        store->SaveBufferTimerElapsed();
        EXPECT_EQ(files.Text(ProfileOf(type)), "Init%1#\n#A%2#\n");
        EXPECT_EQ(
            log.Count(engine::LogLevel::Warning, fmt::format("{} was gone; made it again", folder.string())),
            1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

// Deleted after the last write, with nothing saved since: the end of the program writes the store
// back whole.
TEST_F(SaveStoreHostile, AStoreWhoseFileWentAwayAfterItsLastWriteIsWrittenAtTheEnd) {
    SerializerAPI::SetFileSystemForTests(&files_);
    engine::Platform::SetPersistentDataPath(kSaveRoot.string());
    files_.Put(kProfile, "Init%1#\n#CurrentGameState%3#\n");
    files_.Put(ProfileOf(SaveFileType::SETTINGS), "Init%1#\n#masterVolume%80#\n");
    SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::GAME);
    SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::SETTINGS);
    files_.RemoveTree(kSaveRoot / "Serializer");
    ASSERT_TRUE(files_.Delete(ProfileOf(SaveFileType::SETTINGS)).ok());
    log_.Clear();
    SerializerAPI::ShutdownAll();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#CurrentGameState%3#\n");
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::SETTINGS)), "Init%1#\n#masterVolume%80#\n");
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "/saves/Serializer was gone; made it again"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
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
