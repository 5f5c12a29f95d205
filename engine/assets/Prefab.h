#pragma once
// A prefab: an object tree kept as data, built anew by each Instantiate.

#include "engine/assets/Asset.h"
#include "engine/core/DataValue.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace engine {

class NodePlan;

class Prefab : public Asset {
public:
    /// A tree made in code (tests, generated content).
    Prefab(nlohmann::json root, std::string file) : json_(std::move(root)), root_(json_), file_(std::move(file)) {}
    /// A tree of a file as simdjson read it: `root` lies in `document`, which the prefab keeps, so
    /// each Instantiate reads its values where they stand instead of from a tree of JSON values.
    Prefab(std::shared_ptr<const DataDocument> document, DataValue root, std::string file)
        : document_(std::move(document)), root_(root), file_(std::move(file)) {}
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;
    /// The root object node ({"name": ..., "components": [...], "children": [...]}).
    const DataValue& Root() const { return root_; }
    /// The file it came from, for error messages.
    const std::string& File() const { return file_; }
    const char* Kind() const override { return "Prefab"; }

    /// The tree read once into what building it needs, made by the first build and replayed by
    /// every other; null until then.
    const NodePlan* Plan() const { return plan_.get(); }
    void KeepPlan(std::shared_ptr<const NodePlan> plan) const { plan_ = std::move(plan); }

private:
    nlohmann::json json_;
    std::shared_ptr<const DataDocument> document_;
    DataValue root_;
    std::string file_;
    mutable std::shared_ptr<const NodePlan> plan_;
};

/// Makes "Prefab" records loadable; from RegisterEngineTypes.
void RegisterPrefabAssets();

} // namespace engine
