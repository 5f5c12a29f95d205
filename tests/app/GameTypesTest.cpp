// Every type the shipped data names is known once the registration functions have run: a type left
// out of its folder's list is reported here with a file that names it.

#include "app/GameTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace brisal::test {
namespace {

// Type name -> the first file (under data/) that names it.
struct NamedTypes {
    std::map<std::string, std::string> components; // "type" of a component, "component" of a call
    std::map<std::string, std::string> behaviours; // an animator state's "behaviours"
};

void Collect(const nlohmann::json& node, const std::string& file, bool inComponents, NamedTypes& named) {
    if (node.is_array()) {
        for (const auto& item : node)
            Collect(item, file, inComponents, named);
        return;
    }
    if (!node.is_object())
        return;
    if (inComponents && node.contains("type") && node["type"].is_string())
        named.components.emplace(node["type"].get<std::string>(), file);
    // A persistent call names the component it calls, or "GameObject" for the object itself.
    if (node.contains("component") && node["component"].is_string() && node["component"] != "GameObject")
        named.components.emplace(node["component"].get<std::string>(), file);
    if (node.contains("behaviours") && node["behaviours"].is_array())
        for (const auto& behaviour : node["behaviours"])
            if (behaviour.is_string())
                named.behaviours.emplace(behaviour.get<std::string>(), file);
    for (const auto& [key, value] : node.items())
        Collect(value, file, key == "components", named);
}

NamedTypes ShippedData() {
    NamedTypes named;
    const std::filesystem::path root = DataFolder();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string file = std::filesystem::relative(entry.path(), root).string();
        std::ifstream in(entry.path());
        nlohmann::json data = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        EXPECT_FALSE(data.is_discarded()) << file << " is not JSON";
        Collect(data, file, false, named);
    }
    return named;
}

TEST(GameTypesTest, EveryTypeTheShippedDataNamesIsRegistered) {
    engine::LogCapture log;
    RegisterGameTypes(); // the test main ran it already: a second time changes nothing
    const NamedTypes named = ShippedData();
    // The walk found the scenes' components, prefabs' and calls' included.
    EXPECT_GT(named.components.size(), 250u);
    EXPECT_TRUE(named.components.contains("CharactersManager"));
    EXPECT_TRUE(named.behaviours.contains("EnterMoonAnimationEnd"));
    for (const auto& [type, file] : named.components)
        EXPECT_NE(engine::TypeInfo::Find(type), nullptr)
            << "component type " << type << " (named in " << file << ") is in no registration function";
    for (const auto& [behaviour, file] : named.behaviours)
        EXPECT_TRUE(engine::StateMachineBehaviour::IsRegistered(behaviour))
            << "state behaviour " << behaviour << " (named in " << file << ") is in no registration function";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "registering twice reported a clash";
}

} // namespace
} // namespace brisal::test
