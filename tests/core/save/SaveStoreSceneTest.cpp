// The loading scene brings up both stores on the real disk, and the next run reads what they wrote.

#include "core/save/Serializer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/core/save/SaveStoreFixture.h"

#include "engine/platform/Files.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace brisal::test {
namespace {

// Runs both save stores on a real temporary folder, under a full engine, to show that what one run
// saves the next one loads. SetUp points the persistent data path at folder_ before a test opens a
// store, and TearDown resets the stores while that folder still exists. Inside a test,
// SerializerAPI::ResetForTests followed by a new engine plays the part of a restart.
class SaveStoreScene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Platform::SetPersistentDataPath(folder_.Path().string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        SerializerAPI::ResetForTests(); // "the process ends"
    }
    void LoadTheLoadingScene() {
        engine::SceneManager::LoadScene("0. Loading");
        Frames(2);
    }
    // A failed read gives a text that holds no entry, so the polling loop below goes on waiting
    // instead of stopping.
    std::string Read(const char* folder) {
        auto text = engine::Files::ReadAllText(folder_.Path() / folder / "Profile");
        return text ? text.value() : "<unreadable>";
    }

    SaveStoreReset reset_;
    brisal::test::TempFolder folder_;
};

TEST_F(SaveStoreScene, TheLoadingSceneCreatesBothStoresAndTheNextRunReadsThem) {
    LoadTheLoadingScene();
    ASSERT_NE(SerializerAPI::Find(SaveFileType::GAME), nullptr);
    ASSERT_NE(SerializerAPI::Find(SaveFileType::SETTINGS), nullptr);
    EXPECT_EQ(Read("Serializer"), "Init%1#\n");
    EXPECT_EQ(Read("SerializerSystem"), "Init%1#\n");
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[Serializer] Awake() Got serializer api SerializerAPI("),
              2);

    Serializer::OnSave("CurrentGameState", 4);
    SerializerSystem::OnSave("masterVolume", 70);
    // The test never ticks the stores itself, so the writes have to be waited for. The loop ends
    // as soon as both files hold their value; after 10 s it gives up without failing by itself.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((Read("Serializer").find("CurrentGameState%4") == std::string::npos ||
            Read("SerializerSystem").find("masterVolume%70") == std::string::npos) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // The next run.
    SerializerAPI::ResetForTests();
    MakeEngine({});
    // Forgets the first run's lines, so that the byte count checked below can match only the
    // second run's read.
    log_.Clear();
    LoadTheLoadingScene();
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), 4);
    EXPECT_EQ(SerializerSystem::OnLoadInt("masterVolume"), 70);
    // The whole file: the root's catalogues saved what a fresh game knows beside the two keys.
    EXPECT_TRUE(log_.Contains("[IOSSerializer] Read " + std::to_string(Read("Serializer").size()) + " bytes from"));
}

TEST_F(SaveStoreScene, AStoreIsCreatedOnFirstUseWhenNoComponentDidIt) {
    EXPECT_EQ(SerializerAPI::Find(SaveFileType::GAME), nullptr);
    EXPECT_FALSE(Serializer::OnLoadBool("FinishedGame"));
    // The load itself made the store, and its file is there at once, with no frame or tick
    // between.
    EXPECT_NE(SerializerAPI::Find(SaveFileType::GAME), nullptr);
    EXPECT_EQ(Read("Serializer"), "Init%1#\n");
}

} // namespace
} // namespace brisal::test
