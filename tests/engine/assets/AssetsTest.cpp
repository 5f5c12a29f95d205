// Assets by path: loading, caching, the kind check, asynchronous loads and refused paths.

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/Probes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;

namespace {

// Each test asks for assets by path and checks both the returned pointer and the messages counted
// in log_, so a refused or failed load must be null and say why. The fixture starts an engine on
// prepared data before every test; the listing test replaces it with engines on a temporary
// folder. Synchronous loads answer at once, while asynchronous ones stay unfinished until Frames
// advances the engine. Messages pile up in log_ during a test, so loops that expect exact counts
// clear it before each case.
class AssetsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        DataEngine();
    }
};

TEST_F(AssetsTest, LoadsTextFilesAndJsonAssetsByPath) {
    auto hello = Assets::Load<TextAsset>("Texts/Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text(), "Hello from a text file.\n");
    EXPECT_EQ(hello->name(), "Hello");
    EXPECT_EQ(hello->path(), "Texts/Hello");
    EXPECT_EQ(Assets::Load<TextAsset>("Texts/Hello"), hello) << "cached by path";

    auto note = Assets::Load<TextAsset>("Texts/Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "a note");
    EXPECT_EQ(note->name(), "The Note") << "the file may name its asset";
    EXPECT_STREQ(note->Kind(), "TextAsset");
    EXPECT_EQ(log_.Lines().size(), 0u);
}

// A path names its file without an extension (".json" first, then each loader's), or with it; the
// folder's listing (a folder settled long ago) and a look at each name (one changed a moment ago)
// must find the same files.
TEST_F(AssetsTest, APathFindsTheSameFileListedOrLookedAtNameByName) {
    // Hollow.txt is made as a directory, not a file, so "Pick/Hollow" must come back null although
    // an entry with the right name exists.
    brisal::test::TempFolder data;
    const std::filesystem::path folder = data / "assets" / "Pick";
    std::filesystem::create_directories(folder / "Hollow.txt");
    const std::pair<const char*, const char*> files[] = {
        {"Both.json", R"({"kind": "TextAsset", "text": "json"})"},
        {"Both.txt", "txt"},
        {"Plain.txt", "plain"},
        {"a.b.txt", "dotted"},
        {"Named.txt", "named"},
        {"Named.txt.txt", "twice"},
        {"Plainer.txt", "longer"},
        {"Early.a", "a file of no loader's extension"},
        {"Early.txt", "early"},
    };
    for (const auto& [name, text] : files)
        std::ofstream(folder / name) << text;
    // "Pick/Named.txt" gives "twice" because adding an extension, Named.txt.txt, is tried before
    // the name as it stands. "Pick/Plain.txt" has no such longer file and falls back to the exact
    // name. "Pick/a" and "Pick/Plai" are mere beginnings of file names and must not match, and
    // "Pick/Early" must pass over Early.a, which shares its stem, to reach Early.txt.
    const std::pair<const char*, const char*> cases[] = {
        {"Pick/Both", "json"},       {"Pick/Plain", "plain"},     {"Pick/a.b", "dotted"},
        {"Pick/Named.txt", "twice"}, {"Pick/Plain.txt", "plain"}, {"Pick/Hollow", nullptr},
        {"Pick/a", nullptr},         {"Pick/Both.json", "json"},  {"Pick/Plai", nullptr},
        {"Pick/Plainer", "longer"},  {"Pick/Early", "early"},
    };
    // The recent folder has to be tried first: once the second pass has stamped it an hour back,
    // nothing in the loop makes it recent again.
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "listed" : "name by name");
        if (settled) {
            // Stamped an hour ago, as the shipped data's folders are.
            timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
            ::clock_gettime(CLOCK_REALTIME, &times[1]);
            // Only the modification time moves, since UTIME_OMIT leaves the access time as it is.
            // The stamp has to follow the writing of the files, because adding an entry to a
            // folder renews its modification time.
            times[1].tv_sec -= 3600;
            ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
        }
        // The engine is made after the stamp is set, so in the second pass it meets the folder
        // only with its old time.
        MakeEngine({.dataPath = data.Path().string()});
        for (const auto& [path, text] : cases) {
            auto asset = Assets::Load<TextAsset>(path);
            // A null text in the table marks a path that must find nothing.
            if (text) {
                ASSERT_NE(asset, nullptr) << path;
                EXPECT_EQ(asset->text(), text) << path;
            } else {
                EXPECT_EQ(asset, nullptr) << path;
            }
        }
    }
}

TEST_F(AssetsTest, WrongKindIsNullWithAWarning) {
    EXPECT_EQ(Assets::Load<Prefab>("Texts/Note"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "'Texts/Note' is a TextAsset"), 1);
    EXPECT_NE(Assets::Load<Asset>("Texts/Note"), nullptr) << "any asset is an Asset";
}

TEST_F(AssetsTest, MissingPathIsNullWithAWarning) {
    EXPECT_EQ(Assets::Load<TextAsset>("Texts/Nothing"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "'Texts/Nothing'"), 1);
    EXPECT_FALSE(Eng().Assets().Exists("Texts/Nothing"));
    EXPECT_TRUE(Eng().Assets().Exists("Texts/Hello"));
}

TEST_F(AssetsTest, PathsLeavingTheAssetsFolderAreRefused) {
    // "../build" would reach the data folder's build.json through the ".json" rule.
    for (const char* path : {"../build", "Texts/../../build", "/etc/hostname", ""}) {
        // Cleared for each path, so that the line count below covers this one load.
        log_.Clear();
        EXPECT_EQ(Assets::LoadRaw(path), nullptr) << path;
        // The first character of an empty path is its terminator, so that case expects no
        // "refused" warning; the next check still wants one line of some other wording.
        EXPECT_EQ(log_.Count(LogLevel::Warning, "refused"), *path ? 1 : 0) << path;
        EXPECT_EQ(log_.Lines().size(), 1u) << path;
        EXPECT_FALSE(Eng().Assets().Exists(path));
    }
    EXPECT_NE(Assets::LoadRaw("Texts/./Hello"), nullptr) << "a path may still name folders";
}

TEST_F(AssetsTest, BrokenAssetFilesAreOneErrorNamingFileAndField) {
    struct Broken {
        const char* path;
        const char* what;
    };
    const Broken broken[] = {
        {"Bad/NoKind", "field 'kind'"},
        {"Bad/UnknownKind", "unknown asset kind 'Spaceship'"},
        {"Bad/Malformed", "not a JSON object"},
        {"Bad/MissingText", "field 'text'"},
    };
    for (const Broken& b : broken) {
        log_.Clear();
        EXPECT_EQ(Assets::LoadRaw(b.path), nullptr) << b.path;
        // This count and the next are both one, so a single error can meet them by naming the
        // field or fault together with the file.
        EXPECT_EQ(log_.Count(LogLevel::Error, b.what), 1) << b.path;
        EXPECT_EQ(log_.Count(LogLevel::Error, std::string(b.path) + ".json"), 1) << b.path;
    }
}

TEST_F(AssetsTest, LoadAsyncIsDoneAtTheEndOfTheFrameHighPriorityFirst) {
    auto low = Assets::LoadAsync<TextAsset>("Texts/Hello", 0);
    // Requested second but with the larger priority, so "high" finishing before "low" can only
    // come from the priority, not from the order of the calls.
    auto high = Assets::LoadAsync<TextAsset>("Texts/Note", 5);
    std::vector<std::string> order;
    low->OnCompleted([&] { order.push_back("low"); });
    high->OnCompleted([&] { order.push_back("high"); });
    EXPECT_FALSE(low->isDone());
    Frames(1);
    EXPECT_TRUE(low->isDone());
    EXPECT_TRUE(high->isDone());
    EXPECT_THAT(order, ElementsAre("high", "low"));
    ASSERT_NE(Assets::Result<TextAsset>(*low), nullptr);
    EXPECT_EQ(Assets::Result<TextAsset>(*low)->text(), "Hello from a text file.\n");
}

TEST_F(AssetsTest, LoadAsyncChecksTheKind) {
    auto request = Assets::LoadAsync<Prefab>("Texts/Note");
    Frames(1);
    // A request that failed the kind check is still done; the null asset is what tells failure
    // from success.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset, nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "'Texts/Note' is a TextAsset"), 1);

    auto missing = Assets::LoadAsync<TextAsset>("Texts/Nothing");
    Frames(1);
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset, nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "'Texts/Nothing'"), 1);
}

// The request is taken by value, so the coroutine's own copy keeps it alive while suspended. The
// text pointer is only borrowed and must outlive the routine.
Routine AwaitAsset(std::shared_ptr<AssetRequest> request, std::string* text) {
    co_await WaitFor(request);
    auto asset = Assets::Result<TextAsset>(*request);
    *text = asset ? asset->text() : "null";
}

TEST_F(AssetsTest, ARoutineCanWaitForAnAsset) {
    auto* host = GameObject::Create("Host")->AddComponent<CoreIdle>();
    std::string text;
    host->StartCoroutine(AwaitAsset(Assets::LoadAsync<TextAsset>("Texts/Note"), &text));
    Frames(1);
    // Either outcome of the load would have written something to text, so an empty string shows
    // that the routine has not yet passed its co_await.
    EXPECT_EQ(text, "") << "done at the end of frame 1, resumed in frame 2";
    Frames(1);
    EXPECT_EQ(text, "a note");
}

TEST_F(AssetsTest, AssetsMadeInCodeAndUnloadingUnusedOnes) {
    // The caller keeps no pointer of its own here; the one loaded next, made, is what holds the
    // asset through the first unload.
    Eng().Assets().Add("Made/Greeting", std::make_shared<TextAsset>("hi"));
    auto made = Assets::Load<TextAsset>("Made/Greeting");
    ASSERT_NE(made, nullptr);
    // The name is the last part of the path, as the asset was given none.
    EXPECT_EQ(made->name(), "Greeting");
    EXPECT_EQ(made->text(), "hi");

    Assets::UnloadUnusedAssets();
    EXPECT_NE(Assets::Load<TextAsset>("Made/Greeting"), nullptr) << "held assets stay";
    // Letting go must come before the second unload, since a held asset survives it. No file
    // stands behind "Made/Greeting", so once dropped it cannot be read again.
    made.reset();
    Assets::UnloadUnusedAssets();
    EXPECT_EQ(Assets::Load<TextAsset>("Made/Greeting"), nullptr) << "an unheld made asset is gone";
    EXPECT_NE(Assets::Load<TextAsset>("Texts/Hello"), nullptr) << "file assets load again";
}

} // namespace
