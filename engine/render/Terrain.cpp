#include "engine/render/Terrain.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Terrain)

void Terrain::Reflect(TypeBuilder<Terrain>& t) {
    t.Field("detailObjectDistance", &Terrain::detailObjectDistance);
    t.Field("detailObjectDensity", &Terrain::detailObjectDensity);
    t.Field("treeDistance", &Terrain::treeDistance);
    t.Field("treeBillboardDistance", &Terrain::treeBillboardDistance);
    t.Field("basemapDistance", &Terrain::basemapDistance);
    t.Field("heightmapPixelError", &Terrain::heightmapPixelError);
    t.Field("drawTreesAndFoliage", &Terrain::drawTreesAndFoliage);
    t.Field("reflectionProbeUsage", &Terrain::reflectionProbeUsage);
}

std::vector<Terrain*> Terrain::activeTerrains() {
    return RenderWorld::Get().terrains.Items();
}

Terrain* Terrain::activeTerrain() {
    const auto& list = RenderWorld::Get().terrains.Items();
    return list.empty() ? nullptr : list.front();
}

void Terrain::OnEnable() {
    RenderWorld::Get().terrains.Add(this);
}
void Terrain::OnDisable() {
    RenderWorld::Get().terrains.Remove(this);
}

} // namespace engine
