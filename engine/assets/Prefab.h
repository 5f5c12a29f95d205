#pragma once
// A prefab: an object tree kept as data, built anew by each Instantiate.

#include "engine/assets/Asset.h"

#include <nlohmann/json.hpp>

namespace engine {

class Prefab : public Asset {
public:
    Prefab(nlohmann::json root, std::string file) : root_(std::move(root)), file_(std::move(file)) {}
    /// The root object node ({"name": ..., "components": [...], "children": [...]}).
    const nlohmann::json& Root() const { return root_; }
    /// The file it came from, for error messages.
    const std::string& File() const { return file_; }
    const char* Kind() const override { return "Prefab"; }

private:
    nlohmann::json root_;
    std::string file_;
};

/// Makes "Prefab" records loadable; from RegisterEngineTypes.
void RegisterPrefabAssets();

} // namespace engine
