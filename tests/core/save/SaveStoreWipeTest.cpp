// The progress wipe and the deletion of a store's file, run as routines in an engine.

#include "tests/support/EngineFixture.h"
#include "tests/core/save/SaveStoreFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

namespace brisal::test {

// Runs the routines under test.
class WipeHost : public engine::Behaviour {
    ENGINE_COMPONENT(WipeHost, engine::Behaviour)
};
ENGINE_REGISTER_COMPONENT(WipeHost)

namespace {

const std::filesystem::path kProfile = ProfileOf(SaveFileType::GAME);

class SaveStoreWipe : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        files_.Put(kProfile, "Init%1#\n#CurrentGameState%5#FinishedGame%1#\n");
        store_ = OpenStore(files_);
        host_ = engine::GameObject::Create("Host")->AddComponent<WipeHost>();
    }
    void TearDown() override {
        EngineTest::TearDown(); // the routines go with the engine, before the stores
        store_.reset();
    }
    // Starts `routine` and runs frames until it ends; false if it is still running after `frames`.
    bool RunToEnd(engine::Routine routine, int frames = 100000) {
        engine::Coroutine running = host_->StartCoroutine(std::move(routine));
        return Eng().RunUntil([&] { return !running.IsRunning(); }, frames);
    }

    SaveStoreReset reset_;
    FakeFileSystem files_;
    std::shared_ptr<SerializerAPI> store_;
    WipeHost* host_ = nullptr;
};

TEST_F(SaveStoreWipe, LeavesAFreshFileThatTheNextSavesExtend) {
    store_->OnSave("CurrentGameState", 6); // pending, must not come back
    ASSERT_TRUE(RunToEnd(store_->NewGame()));
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n");
    EXPECT_EQ(store_->SerializedText(), "Init%1#\n");
    EXPECT_FALSE(store_->NeedsFileUpdate());
    EXPECT_EQ(store_->OnLoadInt("CurrentGameState"), 0);

    store_->OnSave("CurrentGameState", 2);
    store_->OnSave("FinishedGame", false);
    store_->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#CurrentGameState%2#FinishedGame%0#\n");
}

TEST_F(SaveStoreWipe, ReplacesTheFileInOneRenameWithoutDeletingIt) {
    files_.ClearCalls();
    ASSERT_TRUE(RunToEnd(store_->NewGame()));
    const std::string back = BackOf(SaveFileType::GAME).string();
    const std::vector<std::string> expected = {"write " + back, "read " + back,
                                               "rename " + back + " -> " + kProfile.string()};
    EXPECT_EQ(files_.Calls(), expected); // a kill at any moment leaves the old file or the new one
}

// Whatever the disk does, the new game starts from the fresh store in memory: the old file is
// never read back, and the back end's copy of the last text read is gone too.
TEST_F(SaveStoreWipe, AFileThatCannotBeReplacedLeavesAnEmptyStoreAndIsWrittenLater) {
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"the rename fails", [&] { files_.FailRenames(1); }},
        {"the new file reads back wrong", [&] { files_.CorruptReads(BackOf(SaveFileType::GAME)); }},
    };
    for (const auto& [what, fail] : failures) {
        SCOPED_TRACE(what);
        files_.Put(kProfile, "Init%1#\n#CurrentGameState%5#FinishedGame%1#\n");
        store_ = OpenStore(files_);
        fail();
        ASSERT_TRUE(RunToEnd(store_->NewGame()));
        EXPECT_EQ(store_->SerializedText(), "Init%1#\n");
        EXPECT_EQ(store_->OnLoadInt("CurrentGameState"), 0);
        EXPECT_EQ(static_cast<AndroidSerializer&>(store_->PlatformSerializer()).SerializerBackup(), "");
        EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#CurrentGameState%5#FinishedGame%1#\n");
        EXPECT_EQ(log_.Count(engine::LogLevel::Error, "The progress wipe could not replace the file"), 1);
        EXPECT_TRUE(store_->NeedsFileUpdate());

        store_->OnSave("CurrentGameState", 2);
        store_->SaveBufferTimerElapsed();
        EXPECT_EQ(files_.Text(kProfile), "Init%1#\n#CurrentGameState%2#\n");
        log_.Clear();
    }
}

// The store-level deletion keeps its retries of a locked file.
TEST_F(SaveStoreWipe, DeleteAllHoldsTheTicksOffWhileItRetriesALockedFile) {
    files_.LockDeletes(kProfile, 2);
    engine::Time::SetTimeScale(0.5f);
    engine::Coroutine wipe = host_->StartCoroutine(store_->DeleteAll());
    Frames(30); // inside the first 2 s wait
    ASSERT_TRUE(wipe.IsRunning());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    store_->OnSave("Late", 1);
    files_.ClearCalls();
    store_->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.CountCalls("write "), 0); // no write can bring a wiped text back mid-wipe

    ASSERT_TRUE(Eng().RunUntil([&] { return !wipe.IsRunning(); }));
    EXPECT_EQ(engine::Time::timeScale(), 0.5f); // the scale it found, not 1
    EXPECT_EQ(log_.Count(engine::LogLevel::Info,
                         "[WindowsSerializer]: Cannot delete Profile due to the file being "
                         "locked (cannot delete '/saves/Serializer/Profile': Device or "
                         "resource busy). Retrying in 2 seconds..."),
              2);
    EXPECT_FALSE(files_.Has(kProfile));
    EXPECT_EQ(store_->OnLoadInt("Late"), 1); // a save after the emptying stays, and is written next
    store_->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#Late%1#\n");
}

TEST_F(SaveStoreWipe, DeleteAllGivesUpOnAFileThatStaysLocked) {
    files_.LockDeletes(kProfile, 1000);
    double start = engine::Time::realtimeSinceStartupAsDouble();
    ASSERT_TRUE(RunToEnd(store_->DeleteAll()));
    double waited = engine::Time::realtimeSinceStartupAsDouble() - start;
    EXPECT_NEAR(waited, 2.0 * AndroidSerializer::kMaxDeleteRetries, 0.5);
    EXPECT_EQ(files_.CountCalls("delete " + kProfile.string()), AndroidSerializer::kMaxDeleteRetries + 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Giving up after 10 retries."), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(store_->SerializedText(), "");
}

TEST_F(SaveStoreWipe, WaitsForARunningWriteThenDropsThePendingOne) {
    store_->OnSave("CurrentGameState", 7);
    files_.HoldWrites();
    std::thread writer([&] { store_->SaveBufferTimerElapsed(); });
    ASSERT_TRUE(files_.WaitForHeldWrite());

    engine::Coroutine wipe = host_->StartCoroutine(store_->NewGame());
    Frames(10);
    EXPECT_TRUE(wipe.IsRunning());
    EXPECT_EQ(files_.CountCalls("rename "), 0);
    store_->OnSave("FinishedGame", true); // pending when the wipe goes on

    files_.ReleaseWrites();
    writer.join();
    ASSERT_TRUE(Eng().RunUntil([&] { return !wipe.IsRunning(); }));
    EXPECT_EQ(files_.Text(kProfile), "Init%1#\n");
    EXPECT_FALSE(store_->NeedsFileUpdate());
    EXPECT_FALSE(store_->OnLoadBool("FinishedGame"));
}

TEST_F(SaveStoreWipe, TheSettingsWipeEmptiesTheTextAndLeavesTheFile) {
    FakeFileSystem files;
    files.Put(ProfileOf(SaveFileType::SETTINGS), "Init%1#\n#masterVolume%80#\n");
    auto settings = OpenStore(files, SaveFileType::SETTINGS);
    ASSERT_TRUE(RunToEnd(settings->NewGame()));
    EXPECT_EQ(settings->SerializedText(), "");
    EXPECT_EQ(files.Text(ProfileOf(SaveFileType::SETTINGS)), "Init%1#\n#masterVolume%80#\n");
    EXPECT_EQ(files.CountCalls("delete "), 0);
}

TEST_F(SaveStoreWipe, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    ASSERT_TRUE(RunToEnd(store_->DeleteAll()));
    EXPECT_FALSE(files_.Has(kProfile));
    EXPECT_EQ(store_->SerializedText(), "");
    store_->OnSave("K", 1);
    store_->SaveBufferTimerElapsed();
    EXPECT_EQ(files_.Text(kProfile), "Init%1#K%1#\n"); // every file the store writes begins with it
}

} // namespace
} // namespace brisal::test
