// The write protocol and the background write, on an in-memory disk with injected failures.

#include "tests/core/save/SaveStoreFixture.h"
#include "tests/support/WaitFor.h"

#include "engine/base/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace brisal::test {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kProfile = ProfileOf(SaveFileType::GAME);
const std::filesystem::path kBack = BackOf(SaveFileType::GAME);

// Each test starts from a "Profile" that holds A=1. Except in the timer test, the tests call
// SaveBufferTimerElapsed themselves, so a tick falls at a known point. Members are destroyed in
// reverse order, so files_ has to stay first to be destroyed last.
class SaveStoreWrite : public ::testing::Test {
protected:
    // An entry reads key%value#, so this text holds Init=1 and A=1. Tests of a failed write expect
    // exactly this text to survive.
    void SetUp() override { files_.Put(kProfile, "Init%1#\n#A%1#\n"); }

    FakeFileSystem files_; // outlives the stores' timers, which the reset stops
    SaveStoreReset reset_;
    engine::LogCapture log_;
};

TEST_F(SaveStoreWrite, ManySavesMakeOneCheckedWriteRenamedOverProfile) {
    auto store = OpenStore(files_);
    // Drops the calls made while opening, so that the list compared below holds the write's calls
    // alone.
    files_.ClearCalls();
    // The saves change the text in memory and wait for a tick, so of the values 0 to 19 only the
    // last reaches the disk.
    for (int i = 0; i < 20; ++i)
        store->OnSave("A", i);
    store->SaveBufferTimerElapsed();
    store->SaveBufferTimerElapsed(); // nothing changed since: no write

    const std::vector<std::string> expected = {"write " + kBack.string(), "read " + kBack.string(),
                                               "rename " + kBack.string() + " -> " + kProfile.string()};
    EXPECT_EQ(files_.Calls(), expected); // no deletion of "Profile": the rename replaces it
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%19#\n");
    // The rename moves the temporary file, so a finished write leaves none behind.
    EXPECT_FALSE(files_.Has(kBack));
    EXPECT_FALSE(store->NeedsFileUpdate());
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[SerializerAPI] Schedule writing is initiated."), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[SerializerAPI] Schedule writing DONE!"), 1);
    // "Init%1#" is 7 characters, the line break 1 and "#A%19#" 6, which makes 14. The line break
    // that ends the file is not in the count.
    EXPECT_TRUE(
        log_.Contains("[IOSSerializer] Writing 14 bytes to /saves/Serializer/Profile.\nInit%1#\n#A%19#"));
}

// The write's log line counts characters, not bytes: names outside ASCII take two to four bytes
// each, and the count runs over the text in words of eight bytes, so the texts here end at and
// around every word's and every block's edge with a character of each width across it.
TEST_F(SaveStoreWrite, TheWriteLineCountsCharactersOfTextsOfEveryLength) {
    // One character each of one, two, three and four bytes in UTF-8.
    const std::vector<std::string_view> widths = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x90\x8D"};
    auto store = OpenStore(files_);
    for (int length = 0; length < 80; ++length) {
        SCOPED_TRACE(length);
        std::string value;
        // As 7 leaves 3 when divided by 4, the index steps back by one per character, and the
        // length sets where it starts. Length 5 picks the indices 1, 0, 3, 2, 1: 12 bytes for 5
        // characters.
        for (int i = 0; i < length; ++i)
            value += widths[static_cast<std::size_t>(i * 7 + length) % widths.size()];
        store->OnSave("K", value);
        // Lives for one round only, so the line checked below comes from this length's write.
        engine::LogCapture log;
        store->SaveBufferTimerElapsed();
        const std::string text = store->SerializedText();
        // Counts the bytes that begin a character: in UTF-8 every further byte has the form
        // 10xxxxxx. Of E2 82 AC only E2 counts, so the three bytes make one character.
        const auto characters =
            std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        EXPECT_TRUE(log.Contains(fmt::format("[IOSSerializer] Writing {} bytes to ", characters)))
            << text;
    }
}

TEST(SaveStoreFlush, OnlyANewFileInPlaceOfNoneSkipsTheWaitForTheDisk) {
    SaveStoreReset reset;
    FakeFileSystem files;
    auto store = OpenStore(files);
    // With no "Profile" on the disk, opening the store writes one itself, through the same
    // temporary file and rename as a save.
    const std::vector<std::string> created = {"write " + kBack.string(),
                                              "rename " + kBack.string() + " -> " + kProfile.string()};
    EXPECT_EQ(files.UnflushedCalls(), created) << "the fresh file holds nothing a power cut could lose";
    EXPECT_EQ(store->SerializedText(), "Init%1#\n");

    store->OnSave("A", 1);
    store->SaveBufferTimerElapsed();
    EXPECT_EQ(files.Text(kProfile), "Init%1#\n#A%1#\n");
    // The list has not grown since the store was opened, so neither the write nor the rename of
    // the save skipped the flush.
    EXPECT_EQ(files.UnflushedCalls(), created) << "a save waits for the disk";

    // An empty "Profile" counts as none; a real one is only ever replaced through the disk.
    FakeFileSystem again;
    again.Put(kProfile, "");
    OpenStore(again);
    // The write of the temporary file and its rename, as for a missing file.
    EXPECT_EQ(again.UnflushedCalls().size(), 2u);
    FakeFileSystem kept;
    kept.Put(kProfile, "Init%1#\n#A%1#\n");
    auto existing = OpenStore(kept);
    existing->OnSave("A", 2);
    existing->SaveBufferTimerElapsed();
    EXPECT_TRUE(kept.UnflushedCalls().empty());
}

TEST_F(SaveStoreWrite, AReadBackMismatchKeepsTheOldFileAndIsRetriedAtTheNextTick) {
    auto store = OpenStore(files_);
    store->OnSave("A", 2);
    // The damage is to what is read back, not to what was written: the check finds "Xnit" where it
    // wrote "Init". It hits one read, so the second tick below passes.
    files_.CorruptReads(kBack);
    store->SaveBufferTimerElapsed();

    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%1#\n");
    EXPECT_FALSE(files_.Has(kBack));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error,
                         "Error: Saved file contents on disk doesn't match save data. "
                         "This is a major bug!\nIntended:Init%1#\n#A%2#\n"
                         "Found:Xnit%1#\n#A%2#\nRemoving new file..."),
              1);
    // The failed write leaves the change marked as unwritten. Without that mark the next tick
    // would find nothing to do, and the save would exist in memory alone.
    EXPECT_TRUE(store->NeedsFileUpdate());

    store->SaveBufferTimerElapsed(); // no new save needed
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%2#\n");
    EXPECT_FALSE(store->NeedsFileUpdate());
}

TEST_F(SaveStoreWrite, ARenameFailureKeepsTheOldFileAndIsRetriedAtTheNextTick) {
    auto store = OpenStore(files_);
    store->OnSave("A", 3);
    // Fails a single rename. The write and its read-back succeed, so this covers the last step,
    // where "Profile" would have been replaced.
    files_.FailRenames(1);
    store->SaveBufferTimerElapsed();

    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%1#\n");
    EXPECT_FALSE(files_.Has(kBack));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "cannot rename '/saves/Serializer/Profile.back'"), 1);
    // The flag has to drop after a failure too, or whoever waits for the end of saving would wait
    // on a write that is already over.
    EXPECT_FALSE(SaveFeedback::IsSaving());

    store->SaveBufferTimerElapsed();
    EXPECT_EQ(store->OnLoadInt("A"), 3);
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%3#\n");
}

// A text without the "Init" entry at its start is taken for foreign data. It is renamed before the
// fresh file is written, so the first save cannot destroy it.
TEST_F(SaveStoreWrite, AFileThatHoldsNoStoreIsMovedAsideAndNeverOverwritten) {
    files_.Put(kProfile, "Precious progress of another program\n");
    auto store = OpenStore(files_);

    const std::filesystem::path aside = "/saves/Serializer/Profile.unreadable";
    EXPECT_EQ(files_.Text(aside), "Precious progress of another program\n");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error,
                         "/saves/Serializer/Profile cannot be read (it does not begin with the \"Init\" "
                         "entry); moved it aside to /saves/Serializer/Profile.unreadable"),
              1);
    EXPECT_EQ(store->SerializedText(), "Init%1#\n"); // a fresh start
    store->OnSave("Precious", 0);
    store->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#Precious%0#\n");
    EXPECT_EQ(files_.Text(aside), "Precious progress of another program\n");

    // Another such start takes the next free name.
    files_.Put(kProfile, "Another\n");
    OpenStore(files_);
    EXPECT_EQ(files_.Text("/saves/Serializer/Profile.unreadable-2"), "Another\n");
    EXPECT_EQ(files_.Text(aside), "Precious progress of another program\n");
}

TEST_F(SaveStoreWrite, AFileThatHoldsNoStoreAndCannotBeMovedKeepsTheStoreInMemory) {
    files_.Put(kProfile, "Precious progress of another program\n");
    // Here the failing rename is the one that moves the foreign file aside. With the file still in
    // place, the store gives up writing altogether: a save loads back from memory, and a tick does
    // not touch the disk.
    files_.FailRenames(1);
    auto store = OpenStore(files_);
    EXPECT_FALSE(store->PlatformSerializer().CanWrite());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "keeps its saves in memory only"), 1);

    store->OnSave("B", 5);
    EXPECT_EQ(store->OnLoadInt("B"), 5);
    files_.ClearCalls();
    store->SaveBufferTimerElapsed();
    EXPECT_TRUE(files_.Calls().empty());
    EXPECT_EQ(files_.Text(kProfile), "Precious progress of another program\n");
}

TEST_F(SaveStoreWrite, AMissingProfileIsRecoveredFromACompleteTemporaryFile) {
    // The copy must be taken before the deletion, since it reads "Profile". What remains is a
    // whole temporary file and no "Profile".
    files_.Put(kBack, files_.Text(kProfile));
    ASSERT_TRUE(files_.Delete(kProfile).ok());
    auto store = OpenStore(files_);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning,
                         "/saves/Serializer/Profile was missing; recovered it from "
                         "/saves/Serializer/Profile.back"),
              1);
    EXPECT_EQ(store->OnLoadInt("A"), 1);
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%1#\n");
    EXPECT_FALSE(files_.Has(kBack));
}

// The temporary file is now the only copy of the progress, and an ordinary write would begin by
// overwriting it. So the store turns writing off when the recovery's rename fails.
TEST_F(SaveStoreWrite, ARecoveryThatCannotBePutInPlaceLeavesTheTemporaryFileAlone) {
    files_.Put(kBack, "Init%1#\n#A%5#\n");
    ASSERT_TRUE(files_.Delete(kProfile).ok());
    files_.FailRenames(1);
    auto store = OpenStore(files_);
    EXPECT_FALSE(store->PlatformSerializer().CanWrite());
    EXPECT_EQ(files_.Text(kBack), "Init%1#\n#A%5#\n");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "keeps its saves in memory only"), 1);
}

TEST_F(SaveStoreWrite, ACutShortTemporaryFileIsNotRecovered) {
    // Begins with a proper "Init" entry, but the entry for A has no value and no closing #. The
    // start alone is therefore not enough for a recovery, and the store begins afresh.
    files_.Put(kBack, "Init%1#\n#A%");
    ASSERT_TRUE(files_.Delete(kProfile).ok());
    auto store = OpenStore(files_);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "holds no whole save text"), 1);
    EXPECT_EQ(store->SerializedText(), "Init%1#\n");
}

// A whole text begins with the "Init" entry, after a byte order mark if there is one, and closes
// each entry with #. An empty value as in "B%#" is allowed, and so is a Windows line end; a piece
// without % such as "garbage#" is not.
TEST(SaveStoreText, WhatCountsAsAWholeStoreText) {
    const std::pair<const char*, bool> cases[] = {
        {"Init%1#\n", true},
        {"Init%1#\n#A%5#B%#\n", true},
        {"\xEF\xBB\xBFInit%1#\r\n", true},
        {"#A%1#", false}, // not begun with the "Init" entry
        {"Init%1#\n#A%", false},
        {"Init%1", false},
        {"", false},
        {"\n", false},
        {"Init%1#garbage#", false},
    };
    for (auto [text, whole] : cases)
        EXPECT_EQ(AndroidSerializer::ReadsAsStoreText(text), whole) << "'" << text << "'";
}

TEST_F(SaveStoreWrite, WritesNeverOverlapAndASaveDuringAWriteFollowsLater) {
    auto store = OpenStore(files_);
    store->OnSave("A", 2);
    // The hold must be set before the thread starts, or the write could finish first. Waiting for
    // the held write then makes sure that the checks below run in the middle of it.
    files_.HoldWrites();
    std::thread writer([&] { store->SaveBufferTimerElapsed(); });
    ASSERT_TRUE(files_.WaitForHeldWrite());
    EXPECT_TRUE(store->IsWriting());
    EXPECT_TRUE(SaveFeedback::IsSaving());
    EXPECT_TRUE(SaveFeedback::IsTriggered());

    store->OnSave("B", 3);
    store->SaveBufferTimerElapsed(); // the running write is left alone
    EXPECT_EQ(files_.CountCalls("write "), 1);
    // B came after the running write had taken its text, so the store must still count as changed
    // or B would never reach the file.
    EXPECT_TRUE(store->NeedsFileUpdate());

    // Must come before the join: the writer thread cannot end while its write is held.
    files_.ReleaseWrites();
    writer.join();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%2#\n");
    EXPECT_FALSE(SaveFeedback::IsSaving());
    store->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#A%2#B%3#\n");
}

TEST_F(SaveStoreWrite, EachStoreRaisesItsOwnSavingFlag) {
    auto game = OpenStore(files_, SaveFileType::GAME);
    auto settings = OpenStore(files_, SaveFileType::SETTINGS);
    game->OnSave("A", 2);
    settings->OnSave("masterVolume", 80);
    // Only the game's write is to be held. The settings store writes on this thread, which would
    // otherwise block before it could release anything.
    files_.HoldWrites("/Serializer/");
    std::thread writer([&] { game->SaveBufferTimerElapsed(); });
    ASSERT_TRUE(files_.WaitForHeldWrite());

    settings->SaveBufferTimerElapsed(); // finishes first
    EXPECT_EQ(files_.Text(ProfileOf(SaveFileType::SETTINGS)), "Init%1#\n#masterVolume%80#\n");
    EXPECT_FALSE(SaveFeedback::IsSaving(SaveFileType::SETTINGS));
    EXPECT_TRUE(SaveFeedback::IsSaving(SaveFileType::GAME));
    EXPECT_TRUE(SaveFeedback::IsSaving()); // the loader must keep waiting

    files_.ReleaseWrites();
    writer.join();
    EXPECT_FALSE(SaveFeedback::IsSaving());
}

// The stores in the table, with their timers.
TEST_F(SaveStoreWrite, TheTimerWritesAChangeAndRetriesAFailedWriteByItself) {
    // The disk and the path must be set before the first request for the store, which creates it
    // and starts its timer.
    SerializerAPI::SetFileSystemForTests(&files_);
    engine::Platform::SetPersistentDataPath(kSaveRoot.string());
    SerializerAPI& store = SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::GAME);
    EXPECT_EQ(&SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::GAME), &store);
    EXPECT_EQ(&SerializerAPI::ForType(SaveFileType::GAME), &store);
    EXPECT_TRUE(
        log_.Contains("[SerializerAPI] Set save check timer. PeriodicTimer(500 ms, GAME save buffer)"));
    // Two calls to CreateOrGetSerializerAPI and one to ForType log this once: the first call
    // creates the store, and ForType does not log the line.
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Returning already created serializer for GAME"), 1);
    ASSERT_NE(store.SaveBufferTimer(), nullptr);
    EXPECT_EQ(store.SaveBufferTimer()->Interval(), 500ms);

    // Set before the save, because the timer ticks on its own and could write the change before
    // the failure is in place.
    files_.FailRenames(1);
    store.OnSave("A", 4);
    // No tick is called by hand here, so the test polls until the timer has failed once and tried
    // again at a later tick.
    EXPECT_TRUE(WaitFor([&] { return files_.Text(kProfile) == "Init%1#\n#A%4#\n"; }));
    EXPECT_EQ(files_.CountCalls("rename "), 2); // the failed one, then the retry
}

TEST(SaveStoreTable, LoadingIntoAStoreThatDoesNotExistIsAnError) {
    SaveStoreReset reset;
    engine::LogCapture log;
    // Loading a text does not create the store as a side effect: the call logs the error, and the
    // table still has no entry for SETTINGS.
    SerializerAPI::InitializeSaveCache(SaveFileType::SETTINGS, "Init%1#");
    EXPECT_EQ(SerializerAPI::Find(SaveFileType::SETTINGS), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the store SETTINGS does not exist yet"), 1);
}

} // namespace
} // namespace brisal::test
