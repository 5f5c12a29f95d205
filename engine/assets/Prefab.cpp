#include "engine/assets/Prefab.h"

#include "engine/assets/Assets.h"

namespace engine {

// {"kind": "Prefab", "root": {object node}}
void RegisterPrefabAssets() {
    AssetCache::RegisterDataKind(
        "Prefab", [](const DataValue& data, const AssetSource& source, std::string& error) -> std::shared_ptr<Asset> {
            DataValue root;
            if (!data.Find("root", root) || !root.IsObject()) {
                error = "field 'root': expected the prefab's root object";
                return nullptr;
            }
            if (source.document)
                return std::make_shared<Prefab>(source.document, root, source.filePath);
            // Read by nlohmann's parser (a text simdjson refused): the tree is copied out of the file's.
            return std::make_shared<Prefab>(root.ToJson(), source.filePath);
        });
}

} // namespace engine
