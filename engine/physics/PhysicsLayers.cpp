/*
 * Keeps one process-wide table of layer names, indexed by layer number, and turns names into
 * numbers or masks by linear search. Load checks a JSON file entry by entry into a fresh array,
 * then hands it to Set, which replaces the whole table. Lookups before the first Load or Set find
 * no names.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <unordered_set>

namespace engine {

namespace {

struct Table {
    std::array<std::string, PhysicsLayers::kCount> names;
    std::unordered_set<std::string> warned;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

int PhysicsLayers::NumberOf(std::string_view name) {
    Table& t = TheTable();
    // Unnamed slots are skipped, so an empty name gives -1 rather than the first free layer.
    for (int i = 0; i < kCount; ++i)
        if (!t.names[size_t(i)].empty() && t.names[size_t(i)] == name)
            return i;
    if (t.warned.insert(std::string(name)).second)
        Log::Error("Layers: no layer is named '{}' (data/layers.json); queries for it find nothing", name);
    return -1;
}

int PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can be shifted in; layers 0 and 8 give 1 | 256 = 257.
    unsigned mask = 0;
    for (std::string_view name : names)
        if (int n = NumberOf(name); n >= 0)
            mask |= 1u << n;
    return static_cast<int>(mask);
}

// The view points into the table, so it must not be kept across a Set or Load.
std::string_view PhysicsLayers::NameOf(int number) {
    if (number < 0 || number >= kCount)
        return {};
    return TheTable().names[size_t(number)];
}

void PhysicsLayers::Set(const std::array<std::string, kCount>& names) {
    TheTable().names = names;
    // Names missing from the new table are logged afresh.
    TheTable().warned.clear();
}

void PhysicsLayers::Load(const std::string& file) {
    std::array<std::string, kCount> names;
    if (!Files::Exists(file)) {
        Set(names);
        return;
    }
    auto text = Files::ReadRegularFile(file, AssetCache::kMaxFileBytes);
    // With exceptions off, bad JSON yields a discarded value, which fails the object check below
    // just as an unreadable file's null does.
    nlohmann::json data = text.ok() ? nlohmann::json::parse(text.value(), nullptr, false) : nlohmann::json();
    if (!data.is_object() || !data.contains("layers") || !data["layers"].is_object()) {
        Log::Error("Layers '{}': expected {{\"layers\": {{\"Name\": number, ...}}}}", file);
        Set(names);
        return;
    }
    for (const auto& [name, value] : data["layers"].items()) {
        if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() >= kCount) {
            Log::Error("Layers '{}', field 'layers.{}': expected a layer number from 0 to 31", file, name);
            continue;
        }
        std::string& slot = names[size_t(value.get<int>())];
        // Items come in key order, so with "Water": 4 and "Lava": 4, Lava keeps the layer.
        if (!slot.empty()) {
            Log::Error("Layers '{}', field 'layers.{}': layer {} is already named '{}'", file, name,
                       value.get<int>(), slot);
            continue;
        }
        slot = name;
    }
    Set(names);
}

} // namespace engine
