#include "engine/assets/Prefab.h"

#include "engine/assets/Assets.h"

namespace engine {

// {"kind": "Prefab", "root": {object node}}
void RegisterPrefabAssets() {
    AssetCache::RegisterKind(
        "Prefab",
        [](nlohmann::json& data, const AssetSource& source, std::string& error) -> std::shared_ptr<Asset> {
            auto root = data.find("root");
            if (root == data.end() || !root->is_object()) {
                error = "field 'root': expected the prefab's root object";
                return nullptr;
            }
            // The file's tree is read for this load alone: taken, not copied.
            return std::make_shared<Prefab>(std::move(*root), source.filePath);
        });
}

} // namespace engine
