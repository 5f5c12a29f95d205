#pragma once
// A fresh engine on a data folder of its own (a build list of empty scenes from the loading scene
// to the credits, and a streaming-assets folder for test videos), empty save stores, and helpers
// that build the parts of the persistent root the sequences talk to.

#include "core/flow/DontDestroyOnLoad.h"
#include "core/flow/GameManager.h"
#include "core/save/Serializer.h"
#include "core/save/SerializerAPI.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brisal::test {

/// Writes a minimal MP4 (ftyp, moov/mvhd version 0, mdat) whose header states `seconds`.
inline void WriteMovie(const std::filesystem::path& path, double seconds) {
    auto be32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xff);
    };
    auto box = [&](const char* kind, const std::string& payload) {
        std::string out;
        be32(out, static_cast<uint32_t>(8 + payload.size()));
        out += kind;
        return out + payload;
    };
    std::string ftyp = "isom";
    be32(ftyp, 0x200);
    ftyp += "isomiso2mp41";
    std::string mvhd(4, '\0'); // version 0, flags
    be32(mvhd, 0);             // creation
    be32(mvhd, 0);             // modification
    be32(mvhd, 1000);          // time scale
    be32(mvhd, static_cast<uint32_t>(seconds * 1000.0 + 0.5));
    be32(mvhd, 0x00010000);             // rate
    mvhd += std::string("\x01\x00", 2); // volume
    mvhd += std::string(10, '\0');
    for (uint32_t m : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
        be32(mvhd, m);
    mvhd += std::string(24, '\0');
    be32(mvhd, 2); // next track
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        << box("ftyp", ftyp) << box("moov", box("mvhd", mvhd)) << box("mdat", "movie");
}

class SequencesTest : public EngineTest {
protected:
    /// The scenes of the test build, in build order.
    static std::vector<std::string> BuildScenes() {
        return {"0. Loading", "1. MainMenu", "2. Spare", "3. Introduction", "4. Meadows", "5. Credits"};
    }

    void SetUp() override {
        std::filesystem::create_directories(data() / "scenes");
        std::string list = "{\"scenes\": [";
        const auto scenes = BuildScenes();
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::ofstream(data() / "scenes" / (scenes[i] + ".json")) << "{\"objects\": []}";
            list += (i ? ", \"scenes/" : "\"scenes/") + scenes[i] + ".json\"";
        }
        std::ofstream(data() / "build.json") << list << "]}";
        engine::Platform::SetDataPath(data().string());
        engine::Platform::SetPersistentDataPath((folder_ / "saves").string());
        engine::EngineConfig config;
        config.dataPath = data().string();
        MakeEngine(config);
    }
    /// A new run on the same folders: the stores read their files again.
    void Restart() {
        engine_.reset(); // the folders and platform settings stay, as on the same machine
        SerializerAPI::ResetForTests();
        engine::EngineConfig config;
        config.dataPath = data().string();
        MakeEngine(config);
    }

    std::filesystem::path data() const { return folder_ / "data"; }
    /// Writes a test video into the streaming-assets folder.
    void Movie(const std::string& fileName, double seconds) {
        WriteMovie(data() / "StreamingAssets" / fileName, seconds);
    }

    /// The persistent root with the save stores and a game flow at `progression`.
    GameManager* GameFlow(ProgressionState progression) {
        engine::GameObject* root = engine::GameObject::Create("DontDestroyOnLoad");
        root->AddComponent<DontDestroyOnLoad>(); // survives the loading scene, as the real root does
        root->AddComponent<Serializer>();
        root->AddComponent<SerializerSystem>();
        auto* manager = root->AddComponent<GameManager>();
        Frames(1); // its first frame reads the (empty) saved progression
        manager->CurrentProgressionState = progression;
        return manager;
    }

    brisal::test::TempFolder temp_; // removed with the fixture
    std::filesystem::path folder_ = temp_.Path();
};

} // namespace brisal::test
