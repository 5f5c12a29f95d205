// Scene data made to break the game: numbers beyond range, values a float cannot hold, prefabs
// that multiply or place themselves, files that are devices, pipes or huge, build-list entries
// and links that leave the data folder. Each is one clear error and play goes on.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Probes.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace engine;
using namespace coretest;
using brisal::test::Errors;

namespace {

class HostileSceneDataTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        CoreRecorder::recordTicks = false;
        std::filesystem::create_directories(data_ / "scenes");
        std::filesystem::create_directories(data_ / "assets/Prefabs");
        Write("scenes/Fine.json", R"({"objects": [{"name": "FineRoot"}]})");
    }
    void TearDown() override {
        SceneLoader::SetObjectLimit(SceneLoader::kDefaultObjectLimit);
        CoreTest::TearDown();
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(data_ / file) << text; }
    /// Starts an engine on the folder with these scenes (by name) in its build list.
    void Start(std::initializer_list<std::string> scenes) {
        std::string list;
        for (const auto& s : scenes)
            list += (list.empty() ? "\"scenes/" : ", \"scenes/") + s + ".json\"";
        Write("build.json", "{\"scenes\": [" + list + ", \"scenes/Fine.json\"]}");
        MakeEngine({.dataPath = data_.Path().string()});
    }
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Frames(1);
    }

    brisal::test::TempFolder data_;
};

TEST_F(HostileSceneDataTest, ANumberBeyondRangeIsOneErrorWithTheLineAndTheSceneStaysEmpty) {
    Write("scenes/Huge.json",
          "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\": \"B\", \"position\": [1e999, 0, 0]}\n]}");
    Start({"Huge"});
    Load("Huge");
    EXPECT_EQ(Errors(log_, {"Huge.json", "line 3"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Huge");
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
    Load("Fine");
    EXPECT_NE(GameObject::Find("FineRoot"), nullptr) << "the game goes on";
}

TEST_F(HostileSceneDataTest, ValuesAFloatCannotHoldAreOneErrorEachAndKeepTheDefault) {
    struct Case {
        const char* object;
        const char* keys; // the node's keys beside its name
        const char* component;
        const char* field;
    };
    const Case cases[] = {
        {"FarAway", R"("position": [1e308, 0, 0])", "Transform", "position"},
        {"JustBeyond", R"("position": [0, 3.5e38, 0])", "Transform", "position"},
        {"Spun", R"("rotation": [1e30, 0, 0])", "Transform", "rotation"},
        {"Flipped", R"("scale": [-1e38, 1, 1])", "Transform", "scale"},
        {"Fast", R"("components": [{"type": "CoreFields", "Speed": 1e39}])", "CoreFields", "Speed"},
        {"Pushed", R"("components": [{"type": "CoreFields", "Offset": [0, -1e40, 0]}])", "CoreFields",
         "Offset"},
        {"Many", R"("components": [{"type": "CoreFields", "Count": 1e10}])", "CoreFields", "Count"},
        {"Bigger", R"("components": [{"type": "CoreFields", "Count": 99999999999}])", "CoreFields", "Count"},
        {"Turned", R"("components": [{"type": "CoreFields", "Turn": [0, 1e300, 0, 1]}])", "CoreFields",
         "Turn"},
        {"Deep", R"("layer": 40)", "", "layer"},
    };
    std::string objects;
    for (const Case& c : cases)
        objects +=
            std::string(objects.empty() ? "" : ",\n") + "{\"name\": \"" + c.object + "\", " + c.keys + "}";
    Write("scenes/Floats.json", "{\"objects\": [" + objects + "]}");
    Start({"Floats"});
    Load("Floats");
    for (const Case& c : cases) {
        std::string object = std::string("object '") + c.object + "'";
        std::string component = *c.component ? std::string("component '") + c.component + "'" : "";
        std::string field = std::string("field '") + c.field + "'";
        EXPECT_EQ(Errors(log_, {"Floats.json", object, component, field}), 1) << c.object;
        GameObject* g = GameObject::Find(c.object);
        ASSERT_NE(g, nullptr) << c.object << " still loads";
        EXPECT_EQ(g->transform()->localPosition(), Vector3(0, 0, 0)) << c.object;
        EXPECT_EQ(g->transform()->localRotation(), Quaternion(1, 0, 0, 0)) << c.object;
        EXPECT_EQ(g->transform()->localScale(), Vector3(1, 1, 1)) << c.object;
        EXPECT_EQ(g->layer(), 0) << c.object;
        if (auto* f = g->GetComponent<CoreFields>()) {
            EXPECT_FLOAT_EQ(f->Speed, 0.5f) << c.object;
            EXPECT_EQ(f->Offset, Vector3(0, 0, 0)) << c.object;
            EXPECT_EQ(f->Count, 1) << c.object;
            EXPECT_EQ(f->Turn, Quaternion(1, 0, 0, 0)) << c.object;
        }
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), static_cast<int>(std::size(cases))) << "nothing else";
    EXPECT_EQ(Errors(log_, {"Floats.json", "A layer must be between 0 and 31"}), 1);
}

TEST_F(HostileSceneDataTest, AWholeNumberIsAFlagOnlyWhenZeroOrOne) {
    // 4294967297 is 1 once cut to 32 bits: it must not read as true.
    struct Case {
        const char* object;
        const char* value;
        bool read; // false: an error, and the default stays
        bool flag;
    };
    const Case cases[] = {
        {"One", "1", true, true},
        {"Zero", "0", true, false},
        {"Yes", "true", true, true},
        {"Two", "2", false, false},
        {"Minus", "-1", false, false},
        {"Wrapped", "4294967297", false, false},
        {"Huge", "18446744073709551615", false, false},
        {"Half", "0.5", false, false},
    };
    std::string objects;
    for (const Case& c : cases)
        objects += std::string(objects.empty() ? "" : ",\n") + "{\"name\": \"" + c.object +
                   "\", \"components\": [{\"type\": \"CoreFields\", \"Flag\": " + c.value + "}]}";
    Write("scenes/Flags.json", "{\"objects\": [" + objects + "]}");
    Start({"Flags"});
    Load("Flags");
    int errors = 0;
    for (const Case& c : cases) {
        std::string object = std::string("object '") + c.object + "'";
        EXPECT_EQ(Errors(log_, {"Flags.json", object, "field 'Flag'", "expected bool"}), c.read ? 0 : 1)
            << c.object;
        errors += !c.read;
        GameObject* g = GameObject::Find(c.object);
        ASSERT_NE(g, nullptr) << c.object;
        EXPECT_EQ(g->GetComponent<CoreFields>()->Flag, c.flag) << c.object;
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), errors) << "nothing else";
}

TEST_F(HostileSceneDataTest, APrefabThatMultipliesStopsAtTheObjectLimitWithOneError) {
    // Each level places the next twice: 2^13 - 1 objects in all, far above the limit set here.
    constexpr int kLevels = 12;
    for (int i = 0; i < kLevels; ++i) {
        std::string next = "{\"prefab\": \"Prefabs/Level" + std::to_string(i + 1) + "\"}";
        Write("assets/Prefabs/Level" + std::to_string(i) + ".json",
              "{\"kind\": \"Prefab\", \"root\": {\"name\": \"L" + std::to_string(i) + "\", \"children\": [" +
                  next + ", " + next + "]}}");
    }
    Write("assets/Prefabs/Level" + std::to_string(kLevels) + ".json",
          R"({"kind": "Prefab", "root": {"name": "Leaf"}})");
    Write("scenes/Doubling.json", R"({"objects": [{"prefab": "Prefabs/Level0"}, {"name": "After"}]})");
    Start({"Doubling"});
    SceneLoader::SetObjectLimit(500);
    size_t before = Eng().ObjectCount();
    Load("Doubling");
    EXPECT_EQ(Errors(log_, {"more than 500 objects in one load"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_LE(Eng().ObjectCount() - before, 500u);
    EXPECT_NE(GameObject::Find("L0"), nullptr) << "what fits is built";
    Load("Fine");
    EXPECT_NE(GameObject::Find("FineRoot"), nullptr);
}

// A collider is a component: each is one insert into the physics world, so an object with very
// many components is bound as a load with very many objects is.
TEST_F(HostileSceneDataTest, ComponentsBeyondTheLimitAreNotAddedWithOneError) {
    std::string colliders;
    for (int i = 0; i < 600; ++i)
        colliders += std::string(i ? ", " : "") + R"({"type": "CoreFields"})";
    Write("scenes/Crowded.json", R"({"objects": [{"name": "Crowded", "components": [)" + colliders + "]}]}");
    Start({"Crowded"});
    SceneLoader::SetObjectLimit(500);
    Load("Crowded");
    EXPECT_EQ(Errors(log_, {"Crowded.json", "object 'Crowded'", "more than 500 components in one load"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    GameObject* crowded = GameObject::Find("Crowded");
    ASSERT_NE(crowded, nullptr);
    EXPECT_EQ(crowded->GetComponents<CoreFields>().size(), 500u);
}

// A load inside one frame can take minutes (a million colliders): it looks at the engine's stop
// request every few objects, and a load that meets one builds nothing, so the frame returns.
TEST_F(HostileSceneDataTest, ALoadThatMeetsAStopRequestBuildsNothingAndTheFrameReturns) {
    std::string objects;
    for (int i = 0; i < 5000; ++i)
        objects += std::string(i ? ", " : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "CoreFields"}]})";
    Write("scenes/Huge.json", R"({"objects": [)" + objects + "]}");
    Write("build.json", R"({"scenes": ["scenes/Huge.json", "scenes/Fine.json"]})");
    size_t stopAt = 0; // objects at which the stop is asked; 0: never
    EngineConfig config{.dataPath = data_.Path().string()};
    config.stopRequested = [&stopAt] { return stopAt > 0 && Engine::Current().ObjectCount() >= stopAt; };
    MakeEngine(config);
    const size_t before = Eng().ObjectCount();
    stopAt = before + 1000;
    Load("Huge");
    EXPECT_EQ(log_.Count(LogLevel::Warning,
                         "Scene '" + (data_ / "scenes/Huge.json").string() + "': the load stopped after"),
              1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "nothing of what was not built is reported";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Huge");
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
    EXPECT_EQ(GameObject::Find("O0"), nullptr);
    Frames(1);
    EXPECT_EQ(Eng().ObjectCount(), before) << "what the load built has gone";
    stopAt = 0;
    Load("Fine");
    EXPECT_NE(GameObject::Find("FineRoot"), nullptr) << "the engine still plays";
}

TEST_F(HostileSceneDataTest, APrefabThatPlacesItselfIsRefusedOnce) {
    Write(
        "assets/Prefabs/Mirror.json",
        R"({"kind": "Prefab", "root": {"name": "Mirror", "children": [{"prefab": "Prefabs/Mirror"}, {"prefab": "Prefabs/Mirror"}]}})");
    Write("assets/Prefabs/Ping.json",
          R"({"kind": "Prefab", "root": {"name": "Ping", "children": [{"prefab": "Prefabs/Pong"}]}})");
    Write(
        "assets/Prefabs/Pong.json",
        R"({"kind": "Prefab", "root": {"name": "Pong", "children": [{"prefab": "Prefabs/Ping"}, {"name": "Ball"}]}})");
    Write("scenes/Cycles.json", R"({"objects": [{"prefab": "Prefabs/Mirror"}, {"prefab": "Prefabs/Ping"}]})");
    Start({"Cycles"});
    Load("Cycles");
    EXPECT_EQ(Errors(log_, {"Mirror.json", "'Prefabs/Mirror' places itself"}), 1);
    EXPECT_EQ(Errors(log_, {"Pong.json", "'Prefabs/Ping' places itself"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
    GameObject* mirror = GameObject::Find("Mirror");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->transform()->childCount(), 0);
    EXPECT_NE(GameObject::Find("Ping/Pong/Ball"), nullptr) << "the rest of the prefab is built";
}

TEST_F(HostileSceneDataTest, AKeyGivenTwiceKeepsItsLastValueAndUnknownKeysAreOneErrorEachInOrder) {
    // The same object read from a scene's text as it stands and from a prefab's tree; the text
    // with a "-0" goes through the slower whole read.
    const std::string node =
        R"("name": "First", "name": "%", "zeta": 1, "alpha": 2, "zeta": 3, "layer": 40, "layer": 4,
           "children": [{"name": "Kid", "bogus": true}, {"name": "Kid2"}], "children": [{"name": "Kept"}])";
    auto named = [&node](const std::string& name) {
        std::string text = node;
        return text.replace(text.find('%'), 1, name);
    };
    Write("assets/Prefabs/Twice.json", R"({"kind": "Prefab", "root": {)" + named("FromPrefab") + "}}");
    Write("scenes/Twice.json", R"({"objects": [{)" + named("FromText") + R"(}, {"prefab": "Prefabs/Twice"}]})");
    Write("scenes/TwiceSlow.json", R"({"objects": [{)" + named("FromSlowText") + R"(, "position": [-0, 0, 0]}]})");
    Start({"Twice", "TwiceSlow"});
    for (const char* scene : {"Twice", "TwiceSlow"}) {
        log_.Clear();
        Load(scene);
        const std::string file = std::string(scene) + ".json";
        const std::string root = scene == std::string("Twice") ? "FromText" : "FromSlowText";
        std::vector<std::string> roots{root};
        if (scene == std::string("Twice"))
            roots.push_back("FromPrefab");
        for (const std::string& name : roots) {
            SCOPED_TRACE(name);
            GameObject* object = GameObject::Find(name);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->layer(), 4);
            ASSERT_EQ(object->transform()->childCount(), 1);
            EXPECT_EQ(object->transform()->GetChild(0)->gameObject()->name(), "Kept");
        }
        // Each unknown key once, in the order of the keys, naming the file and the object.
        std::vector<std::string> unknown;
        for (const auto& line : log_.Lines())
            if (line.level == LogLevel::Error && line.text.find("unknown key of an object") != std::string::npos)
                unknown.push_back(line.text);
        ASSERT_EQ(unknown.size(), 2u * roots.size()) << scene;
        for (size_t i = 0; i < roots.size(); ++i) {
            EXPECT_NE(unknown[2 * i].find(roots[i]), std::string::npos) << unknown[2 * i];
            EXPECT_NE(unknown[2 * i].find("'alpha'"), std::string::npos) << unknown[2 * i];
            EXPECT_NE(unknown[2 * i + 1].find("'zeta'"), std::string::npos) << unknown[2 * i + 1];
        }
        EXPECT_EQ(Errors(log_, {file, root, "'zeta'"}), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error), static_cast<int>(unknown.size())) << "no other error: 'layer' 40 is replaced";
    }
}

// A file that is not what it claims: a device that never ends (it was read until the game was
// killed at 16 GB), a pipe with no writer (the read waited for ever), a file beyond the bound.
enum class Hostile { EndlessDevice, Pipe, Huge };

void MakeHostile(const std::filesystem::path& file, Hostile kind, size_t bound) {
    switch (kind) {
    case Hostile::EndlessDevice:
        std::filesystem::create_symlink("/dev/zero", file);
        break;
    case Hostile::Pipe:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
        break;
    case Hostile::Huge:
        std::ofstream(file) << R"({"objects": [)";
        std::filesystem::resize_file(file, bound + 1); // sparse: costs no disk
        break;
    }
}

TEST_F(HostileSceneDataTest, ScenesAndAssetsThatAreNoRegularFileOrTooLargeAreOneErrorEach) {
    struct Case {
        const char* file; // under the data folder
        Hostile kind;
        const char* reason;
    };
    // The device is a link to /dev/zero, which leads out of the data folder: refused before it
    // is opened.
    const Case cases[] = {
        {"scenes/Zero.json", Hostile::EndlessDevice, "it leads to '/dev/zero', outside the folder"},
        {"scenes/Pipe.json", Hostile::Pipe, "it is not a regular file"},
        {"scenes/Huge.json", Hostile::Huge, "it is larger than"},
        {"assets/Prefabs/Zero.json", Hostile::EndlessDevice, "it leads to '/dev/zero', outside the folder"},
        {"assets/Prefabs/Pipe.json", Hostile::Pipe, "it is not a regular file"},
        {"assets/Prefabs/Huge.json", Hostile::Huge, "it is larger than"},
        {"assets/Notes.txt", Hostile::Pipe, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        const bool scene = std::string_view(c.file).starts_with("scenes/");
        MakeHostile(data_ / c.file, c.kind, scene ? SceneLoader::kMaxSceneBytes : AssetCache::kMaxFileBytes);
    }
    Write(
        "scenes/Places.json",
        R"({"objects": [{"prefab": "Prefabs/Zero"}, {"prefab": "Prefabs/Pipe"}, {"prefab": "Prefabs/Huge"}]})");
    Start({"Zero", "Pipe", "Huge", "Places"});
    for (const char* scene : {"Zero", "Pipe", "Huge", "Places"})
        Load(scene);
    EXPECT_EQ(Assets::LoadRaw("Notes"), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Errors(log_, {(data_ / c.file).string(), c.reason}), 1);
    }
    EXPECT_EQ(Errors(log_, {"Places.json", "could not be loaded"}), 3) << "each placement is refused once";
    Load("Fine");
    EXPECT_NE(GameObject::Find("FineRoot"), nullptr) << "the game goes on";
}

TEST_F(HostileSceneDataTest, ABuildListEntryThatLeavesTheDataFolderIsOneErrorAndLeftOut) {
    // Each names a scene that exists, by a way out of the folder (and, for one, back in).
    Write("scenes/Inside.json", R"({"objects": [{"name": "InsideRoot"}]})");
    const std::string back = "../" + data_.Path().filename().string() + "/scenes/Inside.json";
    const std::string absolute = (data_ / "scenes/Inside.json").string();
    Write("build.json", "{\"scenes\": [\"" + back + "\", \"" + absolute +
                            "\", \"scenes\\\\..\\\\..\\\\etc\\\\passwd\", \"scenes/Fine.json\"]}");
    MakeEngine({.dataPath = data_.Path().string()});
    EXPECT_EQ(Errors(log_, {"build.json", "field 'scenes[0]'", "leaves the data folder"}), 1);
    EXPECT_EQ(Errors(log_, {"build.json", "field 'scenes[1]'", "leaves the data folder"}), 1);
    EXPECT_EQ(Errors(log_, {"build.json", "field 'scenes[2]'", "leaves the data folder"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 3);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 1);
    Load("Inside");
    EXPECT_EQ(GameObject::Find("InsideRoot"), nullptr);
    Load("Fine");
    EXPECT_NE(GameObject::Find("FineRoot"), nullptr);
}

// A scene or an asset whose name is a link leading out of the data folder is one error naming the
// file and where it leads, and is not read, as a name with ".." is refused; a link that stays
// inside the folder reads.
TEST_F(HostileSceneDataTest, AScenesOrAssetsLinkOutOfTheDataFolderIsOneErrorAndNotRead) {
    brisal::test::TempFolder outside;
    std::ofstream(outside / "Scene.json") << R"({"objects": [{"name": "OutsideRoot"}]})";
    std::ofstream(outside / "Note.txt") << "from elsewhere";
    std::filesystem::create_directories(data_ / "assets/Texts");
    Write("assets/Texts/Inside.txt", "from inside");
    std::filesystem::create_symlink(outside / "Scene.json", data_ / "scenes/Outside.json");
    std::filesystem::create_symlink(outside / "Note.txt", data_ / "assets/Texts/Outside.txt");
    std::filesystem::create_symlink("Inside.txt", data_ / "assets/Texts/Linked.txt");
    Start({"Outside"});
    Load("Outside");
    EXPECT_EQ(GameObject::Find("OutsideRoot"), nullptr);
    EXPECT_EQ(Assets::LoadRaw("Texts/Outside"), nullptr);
    for (const char* file : {"scenes/Outside.json", "assets/Texts/Outside.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Errors(log_, {(data_ / file).string(), "it leads to '", "outside the folder"}), 1);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
    auto linked = std::dynamic_pointer_cast<TextAsset>(Assets::LoadRaw("Texts/Linked"));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->text(), "from inside");
    Load("Fine");
    EXPECT_NE(GameObject::Find("FineRoot"), nullptr) << "the game goes on";
}

// A folder of assets read from before and then replaced by a link leading out is found out as
// well: its files are refused from then on.
TEST_F(HostileSceneDataTest, AnAssetFolderReplacedByALinkOutIsRefused) {
    brisal::test::TempFolder outside;
    std::ofstream(outside / "Other.txt") << "from elsewhere";
    std::filesystem::create_directories(data_ / "assets/Texts");
    Write("assets/Texts/Inside.txt", "from inside");
    Write("assets/Texts/Other.txt", "also inside");
    Start({"Fine"});
    ASSERT_NE(Assets::LoadRaw("Texts/Inside"), nullptr);
    std::filesystem::rename(data_ / "assets/Texts", data_ / "assets/Before");
    std::filesystem::create_directory_symlink(outside.Path(), data_ / "assets/Texts");
    EXPECT_EQ(Assets::LoadRaw("Texts/Other"), nullptr);
    EXPECT_EQ(Errors(log_, {(data_ / "assets/Texts/Other.txt").string(), "it leads to '", "outside the folder"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

} // namespace
