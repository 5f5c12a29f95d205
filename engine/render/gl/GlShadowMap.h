#pragma once
// The directional light's shadows: the opaque casters a camera sees are drawn from the light
// into a depth map covering the stretch of ground in front of the camera (up to the quality
// settings' shadow distance, 60 m at most so the map keeps its detail) at the settings' shadow
// resolution; the scene program then compares each lit point against it, the map's own filtering
// smoothing the edge, softened by four taps where the light asks for soft shadows and the
// resolution is above the lowest.
//
// Drawing the casters is work a software driver pays for whatever the picture's size, so the
// casters that stood still are kept: their depth stays in a map of its own while the light's view
// and the still set are the same as the frame before, and each frame only the moving casters
// (skinned ones, and rigid ones that moved) are drawn over a copy of it. The depth test keeps the
// nearest caster in any order, so the map is the same to the bit as one drawn whole. The view's
// centre is snapped to whole texels across the light, so a camera drifting by less than a texel
// keeps the view, and a camera that walks or turns moves it by whole texels: the kept map is then
// moved by as many (a depth blit) and only the strips it uncovers are drawn again. Along the light
// the centre is snapped to steps of metres, with the depth range widened by half a step each way:
// a move along the light shifts every depth, which a copy cannot follow. Casters that join the
// still set (coming into the view, or standing still long enough) are drawn over the kept map; one
// that leaves it has the map drawn whole, as its depth cannot be taken out.

#include "engine/math/Types.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <span>
#include <vector>

namespace engine::gl {

/// One caster's draw into the map.
struct ShadowCaster {
    Matrix4x4 model{1.0f};
    GLuint vao = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0; // the mesh's, so a mesh changed in place is drawn again

    bool operator==(const ShadowCaster&) const = default;
};

/// The order the still set is kept in, its own and not the view's by distance (which ties may
/// swap from frame to frame): two sets of the same casters list them alike.
bool CasterOrder(const ShadowCaster& a, const ShadowCaster& b);

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Builds the depth program; false with `error` set when the driver refuses it.
    bool Init(std::string& error);

    /// Draws the casters of a light shining along `direction` into the map, centred `distance` / 2
    /// ahead of the eye, `size` texels square: `still` those that did not move since the frame
    /// before, `moving` the rest. Leaves the map's framebuffer bound (the caller restores its own).
    /// False when the map could not be made (nothing is then shadowed).
    bool Draw(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance, int size,
              std::span<const ShadowCaster> still, std::span<const ShadowCaster> moving);

    /// World to the map's texture space (x, y) and depth (z), all 0..1.
    const Matrix4x4& worldToMap() const { return worldToMap_; }
    /// The depth texture holding this frame's casters.
    GLuint depthTexture() const { return drawn_ ? drawn_->depth : 0; }
    /// The map's width and height in texels.
    int size() const { return size_; }
    /// How many of the last Draw's casters were drawn (the rest came from the kept map).
    int castersDrawn() const { return castersDrawn_; }

    /// The map's size for a quality setting's shadow resolution.
    static int SizeFor(ShadowResolution resolution);

private:
    struct Layer {
        GLuint framebuffer = 0;
        GLuint depth = 0;
        bool Make(int size);
        void Destroy();
    };
    bool Ensure(int size);
    void Aim(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance);
    /// Binds `layer` for drawing, cleared when `clear`.
    void BeginLayer(const Layer& layer, bool clear);
    void DrawCasters(std::span<const ShadowCaster> casters);
    /// Moves the kept still map by the whole texels the view moved across the light since it was
    /// drawn, and draws the still casters into the strips that uncovers.
    void ShiftStill(std::span<const ShadowCaster> still, int dx, int dy);

    /// Where the view stands: the light it looks along, its centre in whole texels across the
    /// light and in steps along it. Two views of the same light and steps differ by a shift.
    struct Aiming {
        Vector3 direction{0.0f};
        float half = 0.0f;
        long x = 0, y = 0, along = 0;
        bool SameButAcross(const Aiming& other) const {
            return direction == other.direction && half == other.half && along == other.along;
        }
        bool operator==(const Aiming&) const = default;
    };

    GlProgram program_;
    Layer live_;  // this frame's map when it holds moving casters or was drawn whole
    Layer still_; // the still casters alone, kept from frame to frame
    Layer spare_; // where the kept map is moved to when the view moves across the light
    const Layer* drawn_ = nullptr;
    int size_ = 0;
    int castersDrawn_ = 0;
    Matrix4x4 viewProj_{1.0f};
    Matrix4x4 worldToMap_{1.0f};
    Aiming aiming_;
    // The still set and view of the frame before, and whether `still_` holds them.
    std::vector<ShadowCaster> lastStill_;
    Aiming lastAiming_;
    bool stillKept_ = false;
    std::vector<ShadowCaster> joined_; // the casters that joined the still set this frame
};

} // namespace engine::gl
