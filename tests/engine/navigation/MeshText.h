#pragma once
// A navigation mesh as comparable text, for tests that check two meshes are the same.

#include <DetourNavMesh.h>

#include <cstddef>
#include <string>

namespace brisal::test {

// The mesh's polygons (corners, areas, flags) and detail triangles, tile by tile: equal texts are
// the same mesh. The tiles' raw bytes will not do, since the mesh writes its links into them.
inline std::string MeshText(const dtNavMesh* mesh) {
    std::string out;
    auto append = [&out](const void* data, size_t size) { out.append(static_cast<const char*>(data), size); };
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile->header)
            continue;
        append(&tile->header->x, sizeof(int));
        append(&tile->header->y, sizeof(int));
        append(tile->verts, size_t(tile->header->vertCount) * 3 * sizeof(float));
        append(tile->detailVerts, size_t(tile->header->detailVertCount) * 3 * sizeof(float));
        append(tile->detailTris, size_t(tile->header->detailTriCount) * 4);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            append(poly.verts, sizeof(poly.verts[0]) * poly.vertCount);
            append(&poly.flags, sizeof(poly.flags));
            const unsigned char area = poly.getArea();
            append(&area, 1);
        }
    }
    return out;
}

} // namespace brisal::test
