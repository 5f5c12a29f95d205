/*
 * Exposes a terrain's quality values to reflection under their own names and keeps the terrain in
 * the RenderWorld list while it is enabled; the static lookups read that same list.
 */
#include "engine/render/Terrain.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Terrain)

void Terrain::Reflect(TypeBuilder<Terrain>& t) {
    ENGINE_FIELD(detailObjectDistance);
    ENGINE_FIELD(detailObjectDensity);
    ENGINE_FIELD(treeDistance);
    ENGINE_FIELD(treeBillboardDistance);
    ENGINE_FIELD(basemapDistance);
    ENGINE_FIELD(heightmapPixelError);
    ENGINE_FIELD(drawTreesAndFoliage);
    ENGINE_FIELD(reflectionProbeUsage);
}

// Returned by value, so terrains may be enabled or disabled while a caller walks the result.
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
