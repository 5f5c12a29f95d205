#pragma once
// The post-processing a camera with a PostProcessLayer gets from the global volume of highest
// priority: its image is drawn into an HDR target of the viewport's size, then one full-screen
// pass writes it into the camera's target with the profile's colour grading (exposure, colour
// filter, temperature and tint, contrast, brightness, saturation; in the high range, a tone map
// that rolls bright colours off below white, keeping their hue), bloom (what passes the
// threshold, bounded, taken from the image's blurred mip levels as far as its diffusion asks),
// chromatic aberration and vignette; and, from the image's depth, ambient occlusion (gathered at
// half size, darkening the creases where surfaces meet), depth of field (the image's blurred
// levels in place of what lies out of focus, as wide as the lens and the kernel size ask) and
// the camera's motion blur (each pixel read along the way it moved on screen since the camera's
// last frame, only in frames where the camera moved).
// Effects switched off or at values that leave the image as it is cost no pass.

#include "engine/render/PostProcessProfile.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlProgramVariants.h"
#include "engine/render/gl/GlTextures.h"

#include <array>
#include <vector>
#include <memory>
#include <unordered_map>

namespace engine {
class Camera;
}

namespace engine::gl {

class GlPostEffects {
public:
    GlPostEffects() = default;
    ~GlPostEffects();
    GlPostEffects(const GlPostEffects&) = delete;
    GlPostEffects& operator=(const GlPostEffects&) = delete;

    /// Builds the pass's programs; false with `error` set when the driver refuses it.
    bool Init(std::string& error);

    /// Looks for the volumes again every few frames (call once a frame, before the cameras).
    void BeginFrame();
    /// The profile whose effects `camera` shows; null when it has none or they change nothing.
    const PostProcessProfile* ProfileFor(const Camera& camera) const;
    /// The HDR image a camera of `width` x `height` draws into before the pass; its depth is a
    /// texture the passes read.
    GlTarget* Image(int width, int height);
    /// Runs the pass from the image `camera` drew into the bound framebuffer's viewport (x, y, w, h).
    void Apply(const PostProcessProfile& profile, const Camera& camera, int x, int y, int w, int h);

    /// True when the profile's switched-on effects change the picture.
    static bool Changes(const PostProcessProfile& profile);
    /// The blurred levels the glow gathers.
    static int GlowLevels(const BloomSettings& bloom);
    /// The blurred levels depth of field reads in an image `height` pixels high.
    static int FocusLevels(KernelSize kernel, int height);
    /// The samples ambient occlusion takes for each pixel at a quality level.
    static int OcclusionSamples(AmbientOcclusionQuality quality);
    /// Where `samples` occlusion samples lie in a disc of radius 1 around the pixel.
    static std::vector<Vector2> OcclusionTaps(int samples);
    /// The widest blur of depth of field, in pixels of an image `height` pixels high.
    static float FocusBlurLimit(KernelSize kernel, int height);
    /// The blur radius of depth of field before its limit, in pixels of an image `height` pixels
    /// high, over |1 - focus distance / distance|.
    static float FocusBlurScale(const DepthOfFieldSettings& focus, int height);
    /// The blur radius, in pixels of an image `height` pixels high, of a point `distance` away.
    static float FocusBlur(const DepthOfFieldSettings& focus, float distance, int height);

    /// The blurred levels the glow is read from (the first at half the image's size).
    static constexpr int kGlowLevels = 6;
    /// The most samples occlusion takes a pixel (the ultra quality's).
    static constexpr int kOcclusionTaps = 12;

private:
    /// The image at half size and smaller, each level a blit of the one before: cheaper than
    /// mip-mapping the whole image, which a software driver does on one core.
    struct GlowChain {
        GLuint texture = 0;
        std::array<GLuint, kGlowLevels> framebuffers{};
        int width = 0;
        int height = 0;
        int levels = 0;
        bool Ensure(int imageWidth, int imageHeight);
        void Destroy();
    };
    /// A camera's image and its glow; cameras of other sizes (a render texture's beside the
    /// screen's) keep theirs, so none is made again every frame.
    struct Slot {
        GlTarget image;
        GlowChain glow;
        GlTarget gathered; // the glow, gathered from the levels at a quarter size
        GlTarget half; // ambient occlusion and depth of field's colour at half size
        int lastUsed = -1;
    };
    /// Blurs the slot's image into its first `count` levels; false when the driver refuses the
    /// targets.
    bool BuildLevels(Slot& slot, int count);
    /// Gathers the glow of the levels; false when the driver refuses its target.
    bool GatherGlow(Slot& slot, const BloomSettings& bloom);
    /// Gathers at half size the occlusion of the slot's depth and the out-of-focus colour of its
    /// levels, each when given; false when neither is or the driver refuses the target.
    bool GatherHalf(Slot& slot, const AmbientOcclusionSettings* occlusion, const DepthOfFieldSettings* focus,
                    const Camera& camera);
    /// The camera's last frame seen from this one's (clip space to clip space), and whether it
    /// moved on screen enough to blur and not so far that it was a cut.
    bool Motion(const Camera& camera, int height, Matrix4x4& reproject);

    GlProgramVariants program_; // one per set of effects switched on
    GlProgram glowProgram_;
    GlProgramVariants halfProgram_; // occlusion, depth of field's colour or both
    GLuint vao_ = 0;
    std::array<Slot, 3> slots_{};
    Slot* current_ = nullptr;
    std::shared_ptr<PostProcessProfile> profile_;
    int frames_ = 0;
    /// Each camera's view and projection at its last frame (by the camera's instance id).
    struct LastView {
        Matrix4x4 viewProj{1.0f};
        int frame = -1;
    };
    std::unordered_map<int, LastView> lastViews_;
};

} // namespace engine::gl
