#pragma once
// The directional light's shadows: the opaque casters a camera sees are drawn from the light
// into a depth map covering the stretch of ground in front of the camera (up to the quality
// settings' shadow distance, 60 m at most so the map keeps its detail) at the settings' shadow
// resolution; the scene program then compares each lit point against it, the map's own filtering
// smoothing the edge, softened by four taps where the light asks for soft shadows and the
// resolution is above the lowest.

#include "engine/math/Types.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

namespace engine::gl {

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Builds the depth program; false with `error` set when the driver refuses it.
    bool Init(std::string& error);

    /// Starts drawing casters for a light shining along `direction`, the map centred `distance` / 2
    /// ahead of the eye, `size` texels square. Binds the map's framebuffer; the caller draws, then
    /// restores its own.
    void Begin(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance,
               int size);
    /// Draws one caster's triangles.
    void DrawCaster(const Matrix4x4& model, GLuint vao, GLsizei indexCount);
    /// Ends the casters; false when the map could not be made (nothing is then shadowed).
    bool End();

    /// World to the map's texture space (x, y) and depth (z), all 0..1.
    const Matrix4x4& worldToMap() const { return worldToMap_; }
    GLuint depthTexture() const { return depth_; }
    /// The map's width and height in texels.
    int size() const { return size_; }

    /// The map's size for a quality setting's shadow resolution.
    static int SizeFor(ShadowResolution resolution);

private:
    bool Ensure(int size);

    GlProgram program_;
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    Matrix4x4 viewProj_{1.0f};
    Matrix4x4 worldToMap_{1.0f};
};

} // namespace engine::gl
