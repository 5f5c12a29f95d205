#pragma once
// A fabric definition, one per child object of the fabric catalogue (named by its id, "Leather27"),
// and its bare form without textures.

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

class Fabric : public engine::Behaviour {
    ENGINE_COMPONENT(Fabric, engine::Behaviour)
public:
    /// The text shown to the player.
    std::string Name;
    /// The kind of fabric.
    E_FabricType Type = E_FabricType::Plain;
    /// Its textures.
    std::shared_ptr<engine::Texture2D> Albedo;
    std::shared_ptr<engine::Texture2D> Normal;
    std::shared_ptr<engine::Texture2D> Smoothness;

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
