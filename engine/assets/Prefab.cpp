#include "engine/assets/Prefab.h"

#include "engine/assets/Assets.h"

namespace engine {

namespace {
// {"kind": "Prefab", "root": {object node}}
[[maybe_unused]] const bool registered = [] {
    AssetCache::RegisterKind("Prefab",
                             [](const nlohmann::json& data, const AssetSource& source,
                                std::string& error) -> std::shared_ptr<Asset> {
                                 if (!data.contains("root") || !data["root"].is_object()) {
                                     error = "field 'root': expected the prefab's root object";
                                     return nullptr;
                                 }
                                 return std::make_shared<Prefab>(data["root"], source.filePath);
                             });
    return true;
}();
} // namespace

} // namespace engine
