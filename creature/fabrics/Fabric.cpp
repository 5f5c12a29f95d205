/*
 * Registers the two fabric components, lists their reflected fields and builds a blank smoothness
 * map for a fabric.
 */
#include "creature/fabrics/Fabric.h"

#include "engine/render/Texture2D.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Fabric)
ENGINE_REGISTER_COMPONENT(FabricClean)

void Fabric::Reflect(engine::TypeBuilder<Fabric>& t) {
    // These five members are inherited from FabricDefinition and are listed here for Fabric
    // itself; FabricClean declares its own two and has no textures to list.
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Type);
    ENGINE_FIELD(Albedo);
    ENGINE_FIELD(Normal);
    ENGINE_FIELD(Smoothness);
}

std::shared_ptr<engine::Texture2D> Fabric::OnBuildSmoothness() const {
    const int width = Albedo ? Albedo->width() : 1;
    const int height = Albedo ? Albedo->height() : 1;
    // A new image is black already.
    auto smoothness = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, true);
    smoothness->Apply();
    return smoothness;
}

void FabricClean::Reflect(engine::TypeBuilder<FabricClean>& t) {
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Type);
}

} // namespace brisal
