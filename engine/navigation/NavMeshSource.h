#pragma once
// Marks walkable geometry: the enabled, non-trigger colliders on this object (and below it, with
// includeChildren) become part of the navigation mesh, as surface of the named area. A child object
// with an enabled source of its own is that source's, with its area, for itself and below. Walls and
// other blockers are sources too, with area "Not Walkable": they cut the mesh without adding to
// it. Steep faces never count as walkable whatever the area. The mesh is built when a scene has
// loaded, and again (on the next query) after a source is switched on or off; moving a source
// needs NavMesh::Rebuild().

#include "engine/core/Component.h"

#include <string>

namespace engine {

template <class T>
class TypeBuilder;

class NavMeshSource : public Component {
    ENGINE_COMPONENT(NavMeshSource, Component)
public:
    /// Area of the surface: "Walkable", "Not Walkable", "Jump" or a new name (defined on use).
    std::string area = "Walkable";
    /// Whether colliders on child objects count too.
    bool includeChildren = true;

    static void Reflect(TypeBuilder<NavMeshSource>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace engine
