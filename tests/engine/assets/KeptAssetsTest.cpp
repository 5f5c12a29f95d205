// Assets that stay cached across UnloadUnusedAssets: the kinds that stay as read are handed out
// again as a fresh read would give them, the others are read again.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace engine;

namespace {

class KeptAssetsTest : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        root_ = folder_.Path();
        std::filesystem::create_directories(root_ / "assets");
        Write("build.json", R"({"scenes": []})");
        MakeEngine({.dataPath = root_.string()});
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / file) << text; }

    /// Loads `path`, lets go of it, unloads and loads it again: true when the same asset came back.
    bool SameAfterUnload(const std::string& path) {
        auto first = Assets::LoadRaw(path);
        EXPECT_NE(first, nullptr) << path;
        // Watched, not compared by address: a fresh read may take the freed one's memory.
        std::weak_ptr<Asset> before = first;
        first.reset();
        Assets::UnloadUnusedAssets();
        auto again = Assets::LoadRaw(path);
        EXPECT_NE(again, nullptr) << path;
        return again && again == before.lock();
    }

    brisal::test::TempFolder folder_;
    std::filesystem::path root_;
};

const char* const kController = R"({"kind": "AnimatorController",
    "clips": [{"name": "Walk", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Step"}]}],
    "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}], "defaultState": "Walk"}]})";

TEST_F(KeptAssetsTest, KindsThatStayAsReadAreKeptTheOthersReadAgain) {
    struct Case {
        const char* path;
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        {"Cube", R"({"kind": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]})", true},
        {"Note", R"({"kind": "TextAsset", "text": "hi"})", true},
        {"Beep", R"({"kind": "AudioClip", "length": 1.5})", true},
        {"Walker", kController, true},
        {"Root", R"({"kind": "Prefab", "root": {"name": "Root"}})", true},
        // A game paints materials and textures: read again after an unload, as before.
        {"Wool", R"({"kind": "Material", "color": [0, 1, 0]})", false},
        {"Hop", R"({"kind": "AnimationClip", "length": 1})", false},
        // A controller playing a clip asset shares it with others: read again, with its clip.
        {"Hopper", R"({"kind": "AnimatorController",
            "layers": [{"name": "Base", "states": [{"name": "Hop", "clip": "Hop"}], "defaultState": "Hop"}]})",
         false},
    };
    for (const Case& c : cases)
        Write(std::string("assets/") + c.path + ".json", c.text);
    for (const Case& c : cases)
        EXPECT_EQ(SameAfterUnload(c.path), c.kept) << c.path;
    EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(KeptAssetsTest, AKeptAssetIsHandedOutAsReadAgain) {
    Write("assets/Walker.json", kController);
    Write("assets/Music.json", R"({"kind": "AudioClip", "length": 20})");
    auto controller = Assets::Load<AnimatorController>("Walker");
    auto music = Assets::Load<AudioClip>("Music");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(music, nullptr);
    const std::shared_ptr<AnimationClip> walk = controller->animationClips().at(0);
    AnimationEvent added;
    added.time = 0.1f;
    added.functionName = Name("OnWalkFootstepsFX");
    walk->AddEvent(added);
    ASSERT_EQ(walk->events().size(), 2u);
    music->UnloadAudioData();

    // Held, nothing is put back: the event and the data state stay for whoever holds them.
    Assets::UnloadUnusedAssets();
    EXPECT_EQ(walk->events().size(), 2u);
    EXPECT_EQ(music->loadState(), AudioDataLoadState::Unloaded);

    std::weak_ptr<AnimatorController> kept = controller;
    controller.reset();
    music.reset();
    Assets::UnloadUnusedAssets();
    auto again = Assets::Load<AnimatorController>("Walker");
    ASSERT_EQ(again, kept.lock());
    ASSERT_EQ(walk->events().size(), 1u) << "the event added in play is gone";
    EXPECT_EQ(walk->events()[0].time, 0.5f);
    EXPECT_EQ(walk->events()[0].functionName, Name("Step"));
    EXPECT_EQ(Assets::Load<AudioClip>("Music")->loadState(), AudioDataLoadState::Loaded);

    // Added again after the restore, as a fresh read's first user adds it.
    walk->AddEvent(added);
    EXPECT_TRUE(walk->HasEventAt(0.1f));
}

} // namespace
