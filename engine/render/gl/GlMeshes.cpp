/*
 * Keeps OpenGL buffers for meshes and hands them out ready to draw. Get holds one set per mesh and
 * uploads again when the mesh's version changes, while Skinned bakes and uploads at every call.
 * Both go through Upload, which interleaves the vertices in a shared scratch vector. Sweep
 * advances the frame count that dates the skinned entries and frees what has gone stale.
 * Uploading, sweeping and destruction all make GL calls, so each needs the context current.
 */
#include "engine/render/gl/GlMeshes.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/GlPassTimes.h"

#include <cstddef>
#include <cstring>
#include <unordered_map>

namespace engine::gl {

namespace {

// +1 or -1 when every edge of the mesh (its corners welded by place) is met once each way, the
// sign of the volume it encloses; 0 when it has an open or doubled edge or encloses none.
int ClosedWinding(const Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    if (triangles.empty() || triangles.size() % 3 != 0)
        return 0;
    std::unordered_map<std::uint64_t, int> corner; // a place's first vertex, by its bits
    std::vector<int> welded(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        std::uint32_t bits[3];
        std::memcpy(bits, &vertices[i], sizeof(bits));
        // The key comes from the exact bits, with no tolerance: corners a hair apart stay separate
        // and leave the edges between them open.
        const std::uint64_t key = (static_cast<std::uint64_t>(bits[0]) * 0x9E3779B97F4A7C15ull) ^
                                  (static_cast<std::uint64_t>(bits[1]) * 0xC2B2AE3D27D4EB4Full) ^ bits[2];
        const auto [at, added] = corner.emplace(key, static_cast<int>(i));
        // A hash shared by two places is left unwelded: the mesh then only fails to count as closed.
        welded[i] = added || vertices[static_cast<size_t>(at->second)] == vertices[i] ? at->second : static_cast<int>(i);
    }
    std::unordered_map<std::uint64_t, int> edges; // directed edge to the times it is met
    edges.reserve(triangles.size());
    double volume = 0.0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        int v[3];
        for (int k = 0; k < 3; ++k) {
            const int index = triangles[t + static_cast<size_t>(k)];
            if (index < 0 || static_cast<size_t>(index) >= vertices.size())
                return 0;
            v[k] = welded[static_cast<size_t>(index)];
        }
        for (int k = 0; k < 3; ++k) {
            const int a = v[k], b = v[(k + 1) % 3];
            // Two corners at one place leave a triangle without area, which rules the whole mesh
            // out.
            if (a == b)
                return 0;
            // The start goes in the high half and the end in the low half, so 2 to 5 becomes
            // 0x0000000200000005. Meeting it twice means a doubled face, or neighbours wound in
            // opposite directions.
            if (++edges[static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b)] > 1)
                return 0;
        }
        const Vector3& a = vertices[static_cast<size_t>(v[0])];
        const Vector3& b = vertices[static_cast<size_t>(v[1])];
        const Vector3& c = vertices[static_cast<size_t>(v[2])];
        // This is six times the signed volume of the tetrahedron between the triangle and the
        // origin; over a closed surface the parts outside cancel. Only the sign is wanted, so the
        // six is never divided out. The corners (1,0,0), (0,1,0), (0,0,1) add 1.
        volume += static_cast<double>(glm::dot(a, glm::cross(b, c)));
    }
    for (const auto& [edge, count] : edges) {
        // Swapping the halves turns a-to-b into b-to-a. Every count is 1 by now, so finding the
        // reverse shows that exactly two triangles share the edge.
        const std::uint64_t back = (edge << 32) | (edge >> 32);
        if (edges.find(back) == edges.end())
            return 0;
    }
    return volume > 1e-9 ? 1 : volume < -1e-9 ? -1 : 0;
}

} // namespace

void GlMesh::Destroy() {
    if (vao)
        glDeleteVertexArrays(1, &vao);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    if (ebo)
        glDeleteBuffers(1, &ebo);
    // Zeroed names make a second call do nothing, and a zero vao tells Get and Upload to build the
    // buffers anew.
    vao = vbo = ebo = 0;
    indexCount = 0;
}

GlMeshes::~GlMeshes() {
    for (auto& [key, entry] : meshes_)
        entry.mesh.Destroy();
    for (auto& [key, entry] : skins_)
        entry.mesh.Destroy();
}

void GlMeshes::Upload(const Mesh& mesh, GlMesh& out, std::vector<float>& scratch, GLenum usage) {
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    // Eight floats per vertex: position, normal, then texture coordinates, so vertex 2 starts at
    // float 16.
    scratch.resize(vertices.size() * 8);
    for (size_t i = 0; i < vertices.size(); ++i) {
        float* v = &scratch[i * 8];
        v[0] = vertices[i].x;
        v[1] = vertices[i].y;
        v[2] = vertices[i].z;
        // A mesh without normals is lit as if it faced up.
        const Vector3 n = i < normals.size() ? normals[i] : Vector3(0, 1, 0);
        v[3] = n.x;
        v[4] = n.y;
        v[5] = n.z;
        // A short or missing uv array is filled up with (0, 0), so every vertex has the full
        // stride.
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
        v[6] = t.x;
        v[7] = t.y;
    }
    if (out.vao == 0) {
        glGenVertexArrays(1, &out.vao);
        glGenBuffers(1, &out.vbo);
        glGenBuffers(1, &out.ebo);
        glBindVertexArray(out.vao);
        glBindBuffer(GL_ARRAY_BUFFER, out.vbo);
        // The vertex array remembers this binding and the attribute layout, so both are set up
        // only once.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.ebo);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    } else {
        glBindVertexArray(out.vao);
        // The array buffer binding is not part of the vertex array's state, so it has to be bound
        // again before the data call.
        glBindBuffer(GL_ARRAY_BUFFER, out.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), usage);
    GlPassTimes::CountUpload(static_cast<long>(scratch.size() * sizeof(float)));
    const auto& triangles = mesh.triangles();
    if (static_cast<GLsizei>(triangles.size()) != out.indexCount || usage == GL_STATIC_DRAW)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int)),
                     triangles.data(), usage);
    out.indexCount = static_cast<GLsizei>(triangles.size());
    out.version = mesh.version();
    // Bent meshes may fold through themselves and show an inside: never culled.
    out.closedWinding = usage == GL_STATIC_DRAW ? ClosedWinding(mesh) : 0;
    // Unbound so that an element buffer bound later by other code is not recorded in this vertex
    // array.
    glBindVertexArray(0);
}

// Null means there is nothing to draw. Otherwise the pointer leads into the map, whose elements
// stay put when it grows, so it holds until Sweep erases the entry.
const GlMesh* GlMeshes::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->triangles().empty())
        return nullptr;
    Entry& entry = meshes_[mesh.get()];
    if (entry.mesh.vao != 0 && entry.owner.expired())
        entry.mesh.Destroy(); // a freed mesh's address, reused
    // The version alone is not enough: a new mesh at a reused address could carry the same number,
    // so the Destroy above zeroes vao and forces the upload.
    if (entry.mesh.vao == 0 || entry.mesh.version != mesh->version()) {
        entry.owner = mesh;
        Upload(*mesh, entry.mesh, scratch_, GL_STATIC_DRAW);
    }
    return &entry.mesh;
}

const GlMesh* GlMeshes::Skinned(const SkinnedMeshRenderer& renderer) {
    if (!renderer.sharedMesh || renderer.sharedMesh->triangles().empty())
        return nullptr;
    SkinEntry& entry = skins_[&renderer];
    // Marks the entry as used now; Sweep measures its idle time from this.
    entry.frame = frames_;
    renderer.BakeMesh(entry.baked);
    Upload(entry.baked, entry.mesh, scratch_, GL_STREAM_DRAW);
    return &entry.mesh;
}

// Does its work on every 300th call. A skin last drawn at frame 100 survives the sweep at 300,
// being 200 frames old, and goes at 600.
void GlMeshes::Sweep() {
    ++frames_;
    if (frames_ % 300 != 0)
        return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        // The GL names are released before the erase, since the entry holding them is gone
        // afterwards.
        it->second.mesh.Destroy();
        it = meshes_.erase(it);
    }
    // A skinned renderer not drawn for a while is gone or off screen: its buffer is made again.
    for (auto it = skins_.begin(); it != skins_.end();) {
        if (frames_ - it->second.frame < 300) {
            ++it;
            continue;
        }
        it->second.mesh.Destroy();
        it = skins_.erase(it);
    }
}

} // namespace engine::gl
