#pragma once
// The fabric catalogue as the hub's scan and pulse use it. The catalogue and its fabric
// definitions live with the machines above this folder: the definitions derive from
// FabricDefinition (the fields the reward popup shows), and the catalogue registers
// Front<FabricCatalogue> at startup.

#include "core/common/E_FabricType.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace brisal {

class FabricDefinition : public engine::Behaviour {
    ENGINE_COMPONENT(FabricDefinition, engine::Behaviour)
public:
    /// The text shown to the player.
    std::string Name;
    /// The kind of fabric.
    E_FabricType Type = E_FabricType::Plain;
    /// Its textures.
    std::shared_ptr<engine::Texture2D> Albedo;
    std::shared_ptr<engine::Texture2D> Normal;
    std::shared_ptr<engine::Texture2D> Smoothness;

protected:
    // Only the catalogue's own fabrics are made: this type names no component in the data.
    FabricDefinition() = default;
};

class FabricCatalogue {
public:
    virtual ~FabricCatalogue() = default;
    /// A catalogue is in the loaded scenes; without one nothing below is asked.
    virtual bool HasCatalogue() const = 0;
    /// The fabric of that id is known.
    virtual bool OnCheckKnown(std::string_view _name) const = 0;
    virtual void OnAddKnown(std::string_view _name) = 0;
    /// The catalogue's definition of the fabric of that id; null when it holds none.
    virtual FabricDefinition* OnReturnFabricDefinition(std::string_view _name) const = 0;
};

} // namespace brisal
