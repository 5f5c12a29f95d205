#pragma once
// A terrain's drawing-quality values (detail, trees, base map, height-map error); the game's
// graphics options tune them per terrain by name. The terrain's name is its object's name.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

#include <vector>

namespace engine {

ENGINE_ENUM(ReflectionProbeUsage, Off, BlendProbes, BlendProbesAndSkybox, Simple)

class Terrain : public Component {
    ENGINE_COMPONENT(Terrain, Component)
public:
    static void Reflect(TypeBuilder<Terrain>& t);

    /// Distance up to which grass and detail objects are drawn.
    float detailObjectDistance = 80.0f;
    /// Density of the detail objects (0..1 and above).
    float detailObjectDensity = 1.0f;
    /// Distance up to which trees are drawn.
    float treeDistance = 5000.0f;
    /// Distance at which trees turn into billboards.
    float treeBillboardDistance = 50.0f;
    /// Distance beyond which the low-resolution base map is drawn.
    float basemapDistance = 1000.0f;
    /// Allowed height-map error in pixels (higher is coarser and cheaper).
    float heightmapPixelError = 5.0f;
    bool drawTreesAndFoliage = true;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;

    /// Enabled terrains on active objects, in the order they were enabled.
    static std::vector<Terrain*> activeTerrains();
    /// The first of them; null when there is none.
    static Terrain* activeTerrain();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
