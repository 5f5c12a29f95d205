// The scene-loader fuzz target starts from seeds that hold every component type the shipped
// scenes and prefabs use: a fuzzer given no particle system in its seeds ran for minutes without
// trying one, and missed counts that aborted the game.

#include "tests/support/TestPaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

/// Adds the type of every component of every object under `node`.
void CollectTypes(const nlohmann::json& node, std::set<std::string>& types) {
    if (node.is_object()) {
        if (auto components = node.find("components"); components != node.end() && components->is_array())
            for (const auto& c : *components)
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    types.insert(c["type"].get<std::string>());
        for (const auto& [key, value] : node.items())
            CollectTypes(value, types);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectTypes(value, types);
    }
}

/// The types of a JSON text, or of each part of a seed split at its zero bytes (scene, prefab).
void CollectTypesOfText(std::string_view text, std::set<std::string>& types) {
    while (!text.empty()) {
        const size_t zero = text.find('\0');
        auto document = nlohmann::json::parse(text.substr(0, zero), nullptr, false);
        if (!document.is_discarded())
            CollectTypes(document, types);
        text = zero == std::string_view::npos ? std::string_view() : text.substr(zero + 1);
    }
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SceneSeedsTest, TheSeedsHoldEveryComponentTypeOfTheShippedData) {
    const fs::path data = brisal::test::DataFolder();
    const fs::path seeds = data.parent_path() / "fuzz" / "seeds" / "scene_loader_fuzz";
    ASSERT_TRUE(fs::is_directory(seeds)) << seeds;
    std::set<std::string> shipped;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            CollectTypesOfText(ReadText(entry.path()), shipped);
    ASSERT_GT(shipped.size(), 100u) << "the shipped data was not found";
    std::set<std::string> seeded;
    for (const auto& entry : fs::directory_iterator(seeds))
        CollectTypesOfText(ReadText(entry.path()), seeded);
    std::ostringstream missing;
    for (const std::string& type : shipped)
        if (!seeded.count(type))
            missing << " " << type;
    EXPECT_EQ(missing.str(), "") << "component types without a seed; scripts/make_scene_seeds.py writes them";
}

} // namespace
