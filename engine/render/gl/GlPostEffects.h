#pragma once
// The post-processing a camera with a PostProcessLayer gets from the global volume of highest
// priority: its image is drawn into an HDR target of the viewport's size, then one full-screen
// pass writes it into the camera's target with the profile's colour grading (exposure, colour
// filter, temperature and tint, contrast, brightness, saturation; in the high range, a tone map
// that rolls bright colours off below white, keeping their hue), bloom (what passes the
// threshold, bounded, taken from the image's blurred mip levels as far as its diffusion asks),
// chromatic aberration and vignette.
// Effects switched off or at values that leave the image as it is cost no pass.

#include "engine/render/PostProcessProfile.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlProgramVariants.h"
#include "engine/render/gl/GlTextures.h"

#include <array>
#include <memory>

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
    /// The HDR image a camera of `width` x `height` draws into before the pass.
    GlTarget* Image(int width, int height);
    /// Runs the pass from the image into the bound framebuffer's viewport (x, y, w, h).
    void Apply(const PostProcessProfile& profile, int x, int y, int w, int h);

    /// True when the profile's switched-on effects change the picture.
    static bool Changes(const PostProcessProfile& profile);

    /// The blurred levels the glow is read from (the first at half the image's size).
    static constexpr int kGlowLevels = 6;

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
        int lastUsed = -1;
    };
    /// Blurs the slot's image into its levels and gathers their glow; false when the driver
    /// refuses the targets.
    bool BuildGlow(Slot& slot, const BloomSettings& bloom);

    GlProgramVariants program_; // one per set of effects switched on
    GlProgram glowProgram_;
    GLuint vao_ = 0;
    std::array<Slot, 3> slots_{};
    Slot* current_ = nullptr;
    std::shared_ptr<PostProcessProfile> profile_;
    int frames_ = 0;
};

} // namespace engine::gl
