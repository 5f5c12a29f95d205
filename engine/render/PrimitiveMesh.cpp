/*
 * Generates the built-in shapes as meshes and puts them into an asset cache. Create picks the
 * parts for a shape: Face for flat sides, Revolve for round walls, Cap for discs. The parts append
 * to one shared Builder, each working out its indices from the vertices already there, so they can
 * be combined freely. Finish then moves the arrays into a Mesh, which ends the use of that
 * Builder.
 */
#include "engine/render/PrimitiveMesh.h"

#include "engine/assets/Assets.h"
#include "engine/geometry/Mesh.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

struct Builder {
    // The first three arrays run in parallel: entry i of each describes vertex i. Add keeps them
    // the same length, so vertices should go in through it.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int Add(Vector3 p, Vector3 n, Vector2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Clockwise seen from the side the normal points to, as the left-handed meshes are wound.
    void Quad(int a, int b, int c, int d) { triangles.insert(triangles.end(), {a, b, c, a, c, d}); }

    std::shared_ptr<Mesh> Finish(const std::string& name) {
        // The arrays are moved out, so call this once, after the last part has been added.
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

// A flat face: `normal` out, `u` and `v` along its sides (half sizes).
void Face(Builder& b, Vector3 centre, Vector3 normal, Vector3 u, Vector3 v) {
    // Each face gets four vertices of its own, because neighbours need different normals at the
    // same corner: a cube has 24 vertices, not 8. The normal is stored as given, not derived, so
    // `u` and `v` must suit it: v x u has to point along `normal`, or the winding turns round. For
    // the cube's -Z side, (0,1,0) x (1,0,0) gives (0,0,-1).
    const int a = b.Add(centre - u - v, normal, {0, 0});
    const int c = b.Add(centre - u + v, normal, {0, 1});
    const int d = b.Add(centre + u + v, normal, {1, 1});
    const int e = b.Add(centre + u - v, normal, {1, 0});
    b.Quad(a, c, d, e);
}

// A surface of revolution about Y: `ring(i)` gives the radius and height of ring i of `rings`,
// each ring `segments` around; normals from `normalOf(i, direction)`.
template <class Ring, class Normal>
void Revolve(Builder& b, int rings, int segments, Ring ring, Normal normalOf) {
    // Index of this part's first vertex, so that the indices below hold even when the builder
    // already has other parts in it.
    const int first = static_cast<int>(b.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        const auto [radius, height] = ring(i);
        // One vertex more than there are segments: the last lies where the first does but has a
        // texture u of 1 instead of 0. Sharing one vertex would squeeze the whole texture
        // backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
            const Vector3 dir(std::cos(angle), 0.0f, std::sin(angle));
            b.Add(Vector3(dir.x * radius, height, dir.z * radius), normalOf(i, dir),
                  {static_cast<float>(s) / segments, static_cast<float>(i) / rings});
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) {
            // Each ring takes segments + 1 vertices, 25 for 24 segments, so `c` is the vertex of
            // the next ring at the same angle as `a`.
            const int a = first + i * (segments + 1) + s;
            const int c = a + segments + 1;
            b.Quad(a, a + 1, c + 1, c);
        }
}

// A flat disc at `height` facing up (or down).
void Cap(Builder& b, float radius, float height, bool up, int segments) {
    const Vector3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    // The rim vertices must follow the centre directly, as the triangles below find them at centre
    // + 1 + s. The uvs trace a circle that just fits the 0..1 square.
    const int centre = b.Add({0.0f, height, 0.0f}, normal, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
        b.Add({std::cos(angle) * radius, height, std::sin(angle) * radius}, normal,
              {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    // The rim has segments + 1 vertices too, so a + 1 is valid for the last triangle without
    // wrapping round.
    for (int s = 0; s < segments; ++s) {
        const int a = centre + 1 + s;
        if (up)
            b.triangles.insert(b.triangles.end(), {centre, a + 1, a});
        else
            b.triangles.insert(b.triangles.end(), {centre, a, a + 1});
    }
}

// Keep this a multiple of 4: the sphere halves it and the capsule quarters it in integer division.
// At 24, both step 15 degrees from ring to ring, the same as around the axis.
constexpr int kSegments = 24;

} // namespace

// Built from the enumerator's name, so renaming one changes the path that scene data must use.
std::string PrimitiveMesh::AssetPath(PrimitiveType type) {
    return "Primitives/" + EnumName(type);
}

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) {
    Builder b;
    const float pi = std::numbers::pi_v<float>;
    switch (type) {
    case PrimitiveType::Cube:
        Face(b, {0, 0, -0.5f}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
        Face(b, {0, 0, 0.5f}, {0, 0, 1}, {-0.5f, 0, 0}, {0, 0.5f, 0});
        Face(b, {0.5f, 0, 0}, {1, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0});
        Face(b, {-0.5f, 0, 0}, {-1, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0});
        Face(b, {0, 0.5f, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
        Face(b, {0, -0.5f, 0}, {0, -1, 0}, {-0.5f, 0, 0}, {0, 0, 0.5f});
        break;
    case PrimitiveType::Plane:
        Face(b, {0, 0, 0}, {0, 1, 0}, {5.0f, 0, 0}, {0, 0, 5.0f});
        break;
    case PrimitiveType::Quad:
        Face(b, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
        break;
    case PrimitiveType::Sphere: {
        const int rings = kSegments / 2;
        // Ring 0 is the bottom pole (-90 degrees), ring 6 the equator (radius 0.5, height 0) and
        // ring 12 the top pole. At the poles the radius is about 0, so a whole ring of vertices
        // falls on one point.
        auto ring = [&](int i) {
            const float a = pi * (static_cast<float>(i) / rings - 0.5f);
            return std::pair(0.5f * std::cos(a), 0.5f * std::sin(a));
        };
        // The position doubled: on a sphere of radius 0.5 about the origin that has length 1.
        Revolve(b, rings, kSegments, ring, [&](int i, Vector3 dir) {
            const auto [r, h] = ring(i);
            return Vector3(dir.x * r * 2.0f, h * 2.0f, dir.z * r * 2.0f);
        });
        break;
    }
    case PrimitiveType::Cylinder:
        Revolve(
            b, 1, kSegments, [](int i) { return std::pair(0.5f, i == 0 ? -1.0f : 1.0f); },
            [](int, Vector3 dir) { return dir; });
        // The caps bring their own rim vertices, with normals along Y, so the edge to the wall is
        // shaded sharp.
        Cap(b, 0.5f, 1.0f, true, kSegments);
        Cap(b, 0.5f, -1.0f, false, kSegments);
        break;
    case PrimitiveType::Capsule: {
        // Two half spheres of radius 0.5 joined by a tube 1 long.
        const int half = kSegments / 4;
        const int rings = 2 * half + 1;
        // The equator is made twice: with `half` 6, rings 6 and 7 both get k = 6 and so radius
        // 0.5, at heights -0.5 and 0.5. The quads between them are the tube, and the poles end up
        // at -1 and 1.
        auto ring = [&](int i) {
            const bool top = i > half;
            const int k = top ? i - 1 : i;
            const float a = pi * (static_cast<float>(k) / (2 * half) - 0.5f);
            return std::pair(0.5f * std::cos(a), 0.5f * std::sin(a) + (top ? 0.5f : -0.5f));
        };
        // Taken from the angle, not the position as for the sphere, since the half spheres are
        // centred at heights -0.5 and 0.5. Both equator rings get level normals, so the tube joins
        // them smoothly.
        Revolve(b, rings, kSegments, ring, [&](int i, Vector3 dir) {
            const bool top = i > half;
            const int k = top ? i - 1 : i;
            const float a = pi * (static_cast<float>(k) / (2 * half) - 0.5f);
            return Vector3(dir.x * std::cos(a), std::sin(a), dir.z * std::cos(a));
        });
        break;
    }
    }
    // The switch has no default: a shape without a case would come out as an empty mesh.
    return b.Finish(EnumName(type));
}

std::vector<std::shared_ptr<Mesh>> PrimitiveMesh::AddTo(AssetCache& assets) {
    std::vector<std::shared_ptr<Mesh>> made;
    // Listed by hand, so a new PrimitiveType has to be added here as well as in Create.
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                               PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad}) {
        auto mesh = Create(type);
        mesh->SetPath(AssetPath(type));
        assets.Add(AssetPath(type), mesh);
        made.push_back(std::move(mesh));
    }
    return made;
}

} // namespace engine
