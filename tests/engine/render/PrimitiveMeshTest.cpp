// The built-in meshes scene data names by path: each loads, is closed in size as documented,
// and has a normal and uv per vertex and whole triangles.

#include "engine/assets/Assets.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// A row of the parameter table: the path to load and the size the mesh's bounds must have. A flat
// shape has 0 on the axis it lacks, as in {10, 0, 10} for the plane.
struct PrimitiveCase {
    const char* path;
    Vector3 size;
};

class PrimitiveMeshTest : public brisal::test::EngineTest, public ::testing::WithParamInterface<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, LoadsByPathWithItsSizeNormalsAndTriangles) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Assets::Load<Mesh>(c.path);
    ASSERT_TRUE(mesh) << c.path;
    EXPECT_EQ(mesh->path(), c.path);
    // An empty mesh stops here, because the size comparisons below would pass as 0 against 0 and
    // the loop over the normals would check nothing.
    ASSERT_GT(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
    ASSERT_FALSE(mesh->triangles().empty());
    // Three indices make a triangle, so any remainder would be a triangle cut short.
    EXPECT_EQ(mesh->triangles().size() % 3, 0u);
    const Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    for (const Vector3& n : mesh->normals())
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    // The same asset each time: renderers share one upload.
    EXPECT_EQ(Assets::Load<Mesh>(c.path), mesh);
}

// Each row runs as a test of its own, so a further built-in mesh needs only its path and size
// here.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveCase{"Primitives/Cube", {1, 1, 1}},
                                           PrimitiveCase{"Primitives/Sphere", {1, 1, 1}},
                                           PrimitiveCase{"Primitives/Capsule", {1, 2, 1}},
                                           PrimitiveCase{"Primitives/Cylinder", {1, 2, 1}},
                                           PrimitiveCase{"Primitives/Plane", {10, 0, 10}},
                                           PrimitiveCase{"Primitives/Quad", {1, 1, 0}}));

TEST(MeshVersionTest, GrowsWithEveryChangeOfTheArrays) {
    Mesh mesh;
    const auto start = mesh.version();
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    const auto filled = mesh.version();
    // Only growth is compared, so a setter is free to raise the version by more than one.
    EXPECT_GT(filled, start);
    // New normals count as a change too, although the vertices and triangles stay as they were.
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.version(), filled);
}

} // namespace
