#pragma once
// GPU copies of meshes: one vertex array per mesh (position, normal, uv interleaved) uploaded on
// first draw and again only when the mesh's version changes. Skinned renderers bend their mesh on
// the CPU each frame into a buffer of their own.

#include "engine/geometry/Mesh.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class SkinnedMeshRenderer;
}

namespace engine::gl {

/// What a draw needs of an uploaded mesh.
struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    /// For a closed mesh whose triangles all wind one way, +1 when they wind counter-clockwise
    /// seen from outside (right-handed), -1 when clockwise; 0 for any other mesh. Only the
    /// outside of such a mesh can be seen, so its inward faces need not be drawn.
    int closedWinding = 0;

    void Destroy();
};

class GlMeshes {
public:
    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    /// The uploaded copy of `mesh`, brought up to date; null for a mesh without triangles.
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
    /// The renderer's mesh bent by its bones this frame (in the renderer's local space).
    const GlMesh* Skinned(const SkinnedMeshRenderer& renderer);

    /// Forgets copies whose mesh or renderer is gone (call once a frame; it works every 300th).
    void Sweep();

private:
    struct Entry {
        GlMesh mesh;
        std::weak_ptr<const Mesh> owner;
    };
    struct SkinEntry {
        GlMesh mesh;
        Mesh baked;
        int frame = 0;
    };
    static void Upload(const Mesh& mesh, GlMesh& out, std::vector<float>& scratch, GLenum usage);

    std::unordered_map<const Mesh*, Entry> meshes_;
    std::unordered_map<const SkinnedMeshRenderer*, SkinEntry> skins_;
    std::vector<float> scratch_;
    int frames_ = 0;
};

} // namespace engine::gl
