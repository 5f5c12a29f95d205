#pragma once
// A fabric definition, one per child object of the fabric catalogue (named by its id, "Leather27"),
// and its bare form without textures.

#include "characters/fronts/Fabrics.h"
#include "core/common/E_FabricType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include <memory>
#include <string>

namespace engine {
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// Name, Type and the textures are the definition's (FabricDefinition).
class Fabric : public FabricDefinition {
    ENGINE_COMPONENT(Fabric, FabricDefinition)
public:

    static void Reflect(engine::TypeBuilder<Fabric>& t);

    /// A new black smoothness map of the albedo's size (24-bit, with mipmaps), applied; 1 x 1
    /// without an albedo. A tool for authoring fabrics; the game itself does not call it.
    std::shared_ptr<engine::Texture2D> OnBuildSmoothness() const;
};

/// A fabric's name and kind alone.
class FabricClean : public engine::Behaviour {
    ENGINE_COMPONENT(FabricClean, engine::Behaviour)
public:
    std::string Name;
    E_FabricType Type = E_FabricType::Plain;

    static void Reflect(engine::TypeBuilder<FabricClean>& t);
};

} // namespace brisal
