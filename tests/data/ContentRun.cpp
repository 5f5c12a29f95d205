/*
 * Gives each scene lookup and each region load a new engine, then filters what the checks find. A
 * test gets an index from SceneIndex, passes it to LoadRegion and hands the filled region to
 * RunChecks. The first two replace the fixture's engine through Fresh, so finish with one region
 * before asking for the next.
 */
#include "tests/data/ContentRun.h"

#include "core/save/SerializerAPI.h"

#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

#include <cstdlib>
#include <filesystem>

namespace brisal::test {

namespace {
// "REGION: 'Path/Of/Object' (Type): ..." -> "Path/Of/Object".
std::string_view ObjectOf(std::string_view line) {
    const size_t open = line.find(": '");
    const size_t close = line.find("' (", open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return {};
    // For "BEACH: 'A/B' (T)", open is 5 and close 11: the path starts at 8 and runs 3 characters.
    return line.substr(open + 3, close - open - 3);
}
} // namespace

std::string ContentDataFolder() {
    const char* data = std::getenv("BRISAL_CONTENT_DATA");
    return data && *data ? std::string(data) : DataFolder();
}

void ContentTest::Fresh(const std::string& data) {
    // The old engine goes before the process-wide state is cleared, and the save path is set
    // before the new one starts.
    engine_.reset();
    SerializerAPI::ShutdownAll();
    engine::Engine::ResetProcessState();
    engine::Platform::SetPersistentDataPath(saves_.Path().string());
    engine::EngineConfig config;
    config.dataPath = data;
    MakeEngine(config);
}

int ContentTest::SceneIndex(const std::string& data, const std::string& region) {
    Fresh(data);
    const auto& build = Eng().Scenes().Build();
    for (int i = 0; i < build.Count(); ++i)
        if (ContentRegion::RegionName(std::filesystem::path(build.PathAt(i)).stem().string()) == region)
            return i;
    return -1;
}

bool ContentTest::LoadRegion(const std::string& data, int index, ContentRegion& region) {
    Fresh(data);
    return region.Load(index);
}

ContentFindings ContentTest::RunChecks(const ContentRegion& region, std::set<int>* excused) {
    ContentFindings all;
    for (const ContentCheck& check : ContentChecks())
        for (std::string& line : check.run(region)) {
            // ObjectOf returns a view into the line, so this lookup must come before the move
            // below.
            const int meant = MeantAsIs(check.name, region.Name(), ObjectOf(line));
            if (meant < 0)
                all.push_back(std::move(line));
            else if (excused)
                excused->insert(meant);
        }
    return all;
}

} // namespace brisal::test
