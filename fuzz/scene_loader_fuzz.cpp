// libFuzzer target for the scene loader: the input is a scene text and, after its first zero byte,
// the text of a prefab the scene may place as "FuzzPrefab". One engine serves every input, on a
// data folder of its own that shares the game's assets; each input is loaded as a scene, run for
// two frames, and unloaded, and whatever it left in the persistent scene goes with it.

#include "app/GameTypes.h"
#include "core/save/SerializerAPI.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#ifndef BRISAL_DATA_DIR
#error "the fuzz build defines BRISAL_DATA_DIR, the game's data folder"
#endif

namespace {

namespace fs = std::filesystem;

fs::path g_data;
std::unique_ptr<engine::Engine> g_engine;

void Fail(const std::string& what) {
    std::fprintf(stderr, "scene loader: %s\n", what.c_str());
    std::abort();
}

void Write(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        Fail("cannot write " + file.string());
}

// A data folder with a build list of two scenes (the input and an empty one to unload it by), the
// game's assets linked in one by one, and room for the input's prefab beside them.
void MakeDataFolder() {
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/brisal-scene-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail("mkdtemp failed");
    g_data = pattern;
    fs::create_directories(g_data / "scenes");
    fs::create_directories(g_data / "assets");
    fs::create_directories(g_data / "saves");
    fs::path real = BRISAL_DATA_DIR;
    for (const auto& entry : fs::directory_iterator(real / "assets"))
        fs::create_symlink(entry.path(), g_data / "assets" / entry.path().filename());
    if (fs::exists(real / "StreamingAssets"))
        fs::create_symlink(real / "StreamingAssets", g_data / "StreamingAssets");
    Write(g_data / "build.json", R"({"scenes": ["scenes/Fuzz.json", "scenes/Empty.json"]})");
    Write(g_data / "scenes" / "Empty.json", R"({"objects": []})");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brisal::RegisterGameTypes();
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    MakeDataFolder();
    engine::Platform::SetDataPath(g_data.string());
    engine::Platform::SetPersistentDataPath((g_data / "saves").string());
    engine::EngineConfig config;
    config.dataPath = g_data.string();
    g_engine = std::make_unique<engine::Engine>(config);
    return 0;
}

// libFuzzer leaves through exit. Then the engine goes, the save stores that scenes started write
// what they hold and stop their writer threads (before anything they use is destroyed), and the
// folder goes. Registered after the first input ran, so that what the first run set up on first
// use is destroyed after this.
void RegisterExit() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    std::atexit([] {
        g_engine.reset();
        brisal::SerializerAPI::ShutdownAll();
        std::error_code ignored;
        std::filesystem::remove_all(g_data, ignored);
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t zero = input.find('\0');
    Write(g_data / "scenes" / "Fuzz.json", input.substr(0, zero));
    fs::path prefab = g_data / "assets" / "FuzzPrefab.json";
    if (zero == std::string_view::npos) {
        std::error_code ignored;
        fs::remove(prefab, ignored);
    } else {
        Write(prefab, input.substr(zero + 1));
    }

    SceneManager::LoadScene("Fuzz");
    g_engine->RunFrames(2);
    SceneManager::LoadScene("Empty");
    g_engine->RunFrames(1);
    if (SceneManager::GetSceneByName("Fuzz") != nullptr)
        Fail("the scene is still loaded after another replaced it");
    // Objects kept across loads belong to this input too.
    if (Scene* persistent = g_engine->Scenes().PersistentScene()) {
        std::vector<GameObject*> kept = persistent->GetRootGameObjects();
        for (GameObject* object : kept)
            Destroy(object);
        g_engine->RunFrames(1);
    }
    Assets::UnloadUnusedAssets();
    RegisterExit();
    return 0;
}
