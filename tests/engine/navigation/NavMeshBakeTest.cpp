// Baked navigation meshes: a load takes its tiles from the scene's bake only when the bake was made
// from the scene as it is now, and builds the same mesh; a missing or stale bake is warned of and
// built over; and every shipped scene ships the bake its load builds.

#include "engine/navigation/NavMeshBake.h"
#include "core/save/SerializerAPI.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/navigation/MeshText.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include "DetourNavMesh.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace engine;

namespace {

using brisal::test::TempFolder;

// Loads scenes with and without a baked navigation mesh and checks that both ways give the same
// mesh. WriteYard writes a small scene into a temporary folder, and LoadYard starts a new engine
// on it that either writes the bake or reads it. MeshPolygons turns the mesh into text to compare,
// while BakedTiles and the log tell whether the bake was used. A test must write the yard and bake
// it before a load can read the bake. The last test does the like for the shipped scenes,
// comparing files.
std::string ReadFile(const std::filesystem::path& path) {
    // Binary, so that checksums and comparisons see the exact bytes. A file that can't be opened
    // reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before a load reads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

NavigationWorld& World() {
    // Looked up on each call, because each load of the yard makes a new engine and a reference
    // kept from before would dangle.
    return *NavigationWorld::Find();
}

std::string MeshPolygons() {
    return brisal::test::MeshText(World().Mesh());
}

int MeshTiles() {
    const dtNavMesh* mesh = World().Mesh();
    int tiles = 0;
    // getMaxTiles counts slots, not tiles; an empty slot has no header. With no mesh the loop
    // doesn't run and the count is 0.
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i)
        tiles += mesh->getTile(i)->header != nullptr;
    return tiles;
}

// A yard of its own data folder: a floor, a wall across it and a gate (a carving obstacle).
class NavMeshBakeTest : public brisal::test::EngineTest {
protected:
    void WriteYard(float wallX, bool gateActive) {
        std::string scene = R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [
              {"type": "BoxCollider", "size": [24, 1, 24]}, {"type": "NavMeshSource"}]},
            {"name": "Wall", "position": [WALL_X, 1.5, 0], "components": [
              {"type": "BoxCollider", "size": [1, 3, 16]}, {"type": "NavMeshSource", "area": "Not Walkable"}]},
            {"name": "Gate", "active": GATE_ACTIVE, "position": [-6, 0.5, 4], "components": [
              {"type": "NavMeshObstacle", "shape": "Box", "size": [6, 1, 1]}]}]})";
        // 6 and 11 are the lengths of the placeholders; a wall at 3 is written as 3.000000.
        scene.replace(scene.find("WALL_X"), 6, std::to_string(wallX));
        scene.replace(scene.find("GATE_ACTIVE"), 11, gateActive ? "true" : "false");
        WriteFile(data_ / "build.json", R"({"scenes": ["scenes/Yard.json"]})");
        WriteFile(data_ / "scenes" / "Yard.json", scene);
    }
    /// A new engine on the yard's folder loads it; `bake` writes its bake instead of reading it.
    void LoadYard(bool bake = false) {
        EngineConfig config;
        config.dataPath = data_.Path().string();
        MakeEngine(config);
        // Has to come before the load, which is what writes the bake.
        if (bake)
            World().SetBakeFolder(config.dataPath);
        // Warnings counted afterwards belong to this load and not to an earlier one.
        log_.Clear();
        SceneManager::LoadScene("Yard");
        Frames(1);
        ASSERT_TRUE(World().Mesh());
    }
    /// The mesh a load builds with no bake there.
    std::string BuiltYard() {
        // No error if there is no file. The bake stays deleted afterwards, so a test must be done
        // with it before calling this.
        std::filesystem::remove(BakeFile());
        LoadYard();
        return MeshPolygons();
    }
    std::filesystem::path BakeFile() const { return data_ / "scenes" / "Yard.navmesh"; }
    // Counts just the warnings that name this bake's path.
    int BakeWarnings() const { return log_.Count(LogLevel::Warning, BakeFile().string()); }
    GameObject* Gate() {
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name() == "Gate")
                return root;
        return nullptr;
    }

    TempFolder data_;
};

TEST_F(NavMeshBakeTest, ALoadTakesEveryTileFromAMatchingBakeAndBuildsTheSameMesh) {
    WriteYard(3.0f, false);
    LoadYard();
    EXPECT_EQ(BakeWarnings(), 1);
    EXPECT_TRUE(log_.Contains("is missing"));
    EXPECT_EQ(World().BakedTiles(), 0);
    const std::string built = MeshPolygons();

    // Writing a bake doesn't warn that there was none before.
    LoadYard(true);
    ASSERT_TRUE(std::filesystem::exists(BakeFile()));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);

    LoadYard();
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
    // With several tiles, the next check can tell a bake used in part from one used in full.
    EXPECT_GT(MeshTiles(), 1);
    EXPECT_EQ(World().BakedTiles(), MeshTiles());
    // Compared as a plain truth, so a failure doesn't print both long texts.
    EXPECT_TRUE(MeshPolygons() == built);
}

TEST_F(NavMeshBakeTest, AStaleOrBrokenBakeIsWarnedOfAndTheMeshBuiltAsWithout) {
    struct Case {
        const char* name;
        // Run between the load that writes the bake and the load that must refuse it.
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"the wall moved", [this] { WriteYard(-2.0f, false); }},
        {"the file cut short",
         [this] {
             const std::string bytes = ReadFile(BakeFile());
             WriteFile(BakeFile(), bytes.substr(0, bytes.size() / 2));
         }},
        {"another format, checked as sound",
         [this] {
             std::string bytes = ReadFile(BakeFile());
             // The last eight bytes are the checksum of all before them. It is taken off, a byte
             // near the start is changed and a matching checksum is added, so the checksum can't
             // be what refuses the file.
             bytes.resize(bytes.size() - sizeof(uint64_t));
             bytes[8] = char(bytes[8] + 1);
             const uint64_t check = NavMeshBake::Hash(bytes);
             bytes.append(reinterpret_cast<const char*>(&check), sizeof(check));
             WriteFile(BakeFile(), bytes);
         }},
        {"a tile's byte changed",
         [this] {
             std::string bytes = ReadFile(BakeFile());
             // Flips one bit in the middle and leaves the checksum as it was.
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
             WriteFile(BakeFile(), bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same yard and a new bake; without this the moved wall of the
        // first case would carry over into the others.
        WriteYard(3.0f, false);
        LoadYard(true);
        c.spoil();
        const std::string bake = ReadFile(BakeFile());
        LoadYard();
        EXPECT_EQ(BakeWarnings(), 1);
        EXPECT_TRUE(log_.Contains("scripts/bake_navmesh.sh"));
        EXPECT_EQ(World().BakedTiles(), 0);
        const std::string loaded = MeshPolygons();
        EXPECT_EQ(ReadFile(BakeFile()), bake); // a load never writes the bake
        // Comes last because BuiltYard deletes the bake. It builds from the scene as the case left
        // it, so a moved wall is compared with a moved wall.
        EXPECT_TRUE(loaded == BuiltYard());
    }
}

TEST_F(NavMeshBakeTest, OtherSettingsAreBuiltAndTheBakeServesAgainOnceTheyAreBack) {
    WriteYard(3.0f, false);
    LoadYard(true);
    LoadYard();
    const std::string baked = MeshPolygons();
    const NavMeshBuildSettings original = NavMesh::GetBuildSettings();
    NavMeshBuildSettings wider = original;
    wider.agentRadius = 0.75f;
    NavMesh::SetBuildSettings(wider);
    // No frame runs after the settings change; the mesh read after this call is already the one
    // for the new radius.
    ASSERT_TRUE(NavMesh::HasMesh());
    EXPECT_EQ(World().BakedTiles(), 0);
    EXPECT_TRUE(MeshPolygons() != baked);

    NavMesh::SetBuildSettings(original);
    ASSERT_TRUE(NavMesh::HasMesh());
    EXPECT_EQ(World().BakedTiles(), MeshTiles());
    EXPECT_TRUE(MeshPolygons() == baked);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0); // changes made while playing are no stale bake
}

TEST_F(NavMeshBakeTest, ATileAnObstacleCarvedAtLoadComesBackFromTheBakeWhenItGoes) {
    WriteYard(3.0f, true);
    LoadYard(true);
    LoadYard();
    // Tiles cut by the closed gate count as baked as well.
    EXPECT_EQ(World().BakedTiles(), MeshTiles());
    const std::string carved = MeshPolygons();
    GameObject* gate = Gate();
    ASSERT_NE(gate, nullptr);

    // Noted before the gate goes: more hits with an unchanged size mean the open tiles were found
    // in the cache and not added to it.
    const size_t hits = World().TileCache().Hits();
    const size_t kept = World().TileCache().Size();
    gate->SetActive(false);
    ASSERT_TRUE(NavMesh::HasMesh());
    const std::string open = MeshPolygons();
    EXPECT_TRUE(open != carved);
    EXPECT_GT(World().TileCache().Hits(), hits);
    EXPECT_EQ(World().TileCache().Size(), kept); // nothing voxelised

    // The same as the yard built with the gate off from the start.
    WriteYard(3.0f, false);
    // The open mesh is held as text, so it outlives the engine that this new load replaces.
    EXPECT_TRUE(BuiltYard() == open);
}

// Each scene of the build list loaded alone, as scripts/bake_navmesh.sh loads it, from no saves.
class ShippedNavMeshBakeTest : public brisal::test::EngineTest {};

TEST_F(ShippedNavMeshBakeTest, EveryShippedSceneShipsTheBakeItsLoadBuilds) {
    const int scenes = Eng().Scenes().Build().Count();
    ASSERT_GT(scenes, 0);
    int baked = 0;
    for (int i = 0; i < scenes; ++i) {
        const std::string scene = Eng().Scenes().Build().PathAt(i);
        SCOPED_TRACE(scene);
        TempFolder saves;
        TempFolder bakes;
        // The old engine goes first, then the save interface and the process state. The empty save
        // folder is set after that reset and before the new engine is made.
        engine_.reset();
        brisal::SerializerAPI::ShutdownAll();
        Engine::ResetProcessState();
        Platform::SetPersistentDataPath(saves.Path().string());
        EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
        // The bake goes to a temporary folder, so the shipped file stays untouched and can be
        // compared.
        World().SetBakeFolder(bakes.Path().string());
        auto load = SceneManager::LoadSceneAsync(i);
        ASSERT_TRUE(load);
        // Lets the single step below finish the load.
        load->immediate = true;
        Eng().Step();
        ASSERT_TRUE(load->isDone());

        const std::string name = NavMeshBake::PathFor(scene);
        const std::filesystem::path shipped = std::filesystem::path(brisal::test::DataFolder()) / name;
        // No bake written means the scene has nothing to bake, so a shipped one would be a
        // leftover.
        if (!std::filesystem::exists(bakes / name)) {
            EXPECT_FALSE(std::filesystem::exists(shipped))
                << "'" << name << "' is left from navigation sources the scene no longer has: run "
                << "scripts/bake_navmesh.sh, which removes it";
            continue;
        }
        ++baked;
        // Checked before the bytes, as a missing file would merely read as empty.
        ASSERT_TRUE(std::filesystem::exists(shipped))
            << "'" << scene << "' has navigation sources but no bake: run scripts/bake_navmesh.sh";
        EXPECT_TRUE(ReadFile(shipped) == ReadFile(bakes / name))
            << "'" << name << "' is not the mesh that '" << scene
            << "' builds now: run scripts/bake_navmesh.sh";
    }
    // Fails if no scene was baked at all, when the loop would have compared nothing.
    EXPECT_GT(baked, 0);
}

} // namespace
