#pragma once
// The built-in meshes scene data can name by path: "Primitives/Cube" (1 unit on each side),
// "Primitives/Sphere" (1 across), "Primitives/Capsule" and "Primitives/Cylinder" (2 high, 1 across,
// along Y), "Primitives/Plane" (10 x 10 on XZ, facing up) and "Primitives/Quad" (1 x 1 on XY, facing
// -Z, towards a camera that looks along +Z). Each has normals and uvs; all are centred on the origin.

#include "engine/core/Enum.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetCache;
class Mesh;

ENGINE_ENUM(PrimitiveType, Sphere, Capsule, Cylinder, Cube, Plane, Quad)

class PrimitiveMesh {
public:
    /// A new mesh of that shape, named after it.
    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    /// "Primitives/" and the shape's name.
    static std::string AssetPath(PrimitiveType type);
    /// Adds every shape to `assets` under its path; returns them so the caller keeps them loaded.
    static std::vector<std::shared_ptr<Mesh>> AddTo(AssetCache& assets);
};

} // namespace engine
