#pragma once
// The directional light's shadows: the opaque casters a camera sees are drawn from the light
// into a depth map covering the stretch of ground in front of the camera (up to the quality
// settings' shadow distance, 60 m at most so the map keeps its detail) at the settings' shadow
// resolution; the scene program then compares each lit point against it, the map's own filtering
// smoothing the edge, softened by four taps where the light asks for soft shadows and the
// resolution is above the lowest.
//
// The casters that stand still are kept in a map of their own: while the light, the eye and every
// still caster are as they were the frame before, the kept map is copied in and only the casters
// that bend (skinned ones) are drawn over it. Depth keeps the nearest whatever the order the
// casters come in, so the map is the same to the bit as one drawn whole.

#include "engine/math/Types.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine::gl {

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Builds the depth program; false with `error` set when the driver refuses it.
    bool Init(std::string& error);

    /// Starts gathering casters for a light shining along `direction`, the map centred
    /// `distance` / 2 ahead of the eye, `size` texels square.
    void Begin(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance,
               int size);
    /// Adds one caster's triangles; `bends` when its vertices move by themselves (a skinned mesh
    /// bent each frame), which keeps it out of the kept map. `version` is its mesh's upload.
    void DrawCaster(const Matrix4x4& model, GLuint vao, GLsizei indexCount, std::uint64_t version, bool bends);
    /// Draws the map; binds the map's framebuffer, the caller restores its own. False when the
    /// map could not be made (nothing is then shadowed).
    bool End();

    /// World to the map's texture space (x, y) and depth (z), all 0..1.
    const Matrix4x4& worldToMap() const { return worldToMap_; }
    GLuint depthTexture() const { return depth_; }
    /// The map's width and height in texels.
    int size() const { return size_; }

    /// The map's size for a quality setting's shadow resolution.
    static int SizeFor(ShadowResolution resolution);

private:
    struct Caster {
        Matrix4x4 model{1.0f};
        GLuint vao = 0;
        GLsizei indexCount = 0;
        std::uint64_t version = 0;
        bool operator==(const Caster&) const = default;
    };
    /// Where the map looks from: equal views and still casters give equal maps.
    struct View {
        Vector3 direction{0.0f};
        Vector3 eye{0.0f};
        Vector3 forward{0.0f};
        float distance = 0.0f;
        int size = 0;
        bool operator==(const View&) const = default;
    };

    bool Ensure(int size);
    bool EnsureKept();
    /// Clears the bound framebuffer's depth and draws `casters` into it.
    void Draw(const std::vector<Caster>& casters);
    void CopyKept();

    GlProgram program_;
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    GLuint keptFramebuffer_ = 0;
    GLuint keptDepth_ = 0;
    int keptSize_ = 0;
    /// The kept map holds `lastStill_` as seen from `lastView_`.
    bool kept_ = false;
    View view_;
    View lastView_;
    std::vector<Caster> still_;
    std::vector<Caster> lastStill_;
    std::vector<Caster> bending_;
    Matrix4x4 viewProj_{1.0f};
    Matrix4x4 worldToMap_{1.0f};
};

} // namespace engine::gl
