#pragma once
// A render target kept as CPU pixels: created on demand, the one "active" target that pixel reads
// come from, and a pool of temporary targets reused by size and format.

#include "engine/core/Enum.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine {

ENGINE_ENUM(RenderTextureFormat, ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, ARGBFloat = 11,
            DefaultHDR = 9)
ENGINE_ENUM(RenderTextureReadWrite, Default, Linear, sRGB)

class RenderTexture : public Texture {
public:
    /// A target of that size; `depthBits` is the depth buffer (0 for none). Not yet created.
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);

    const char* Kind() const override { return "RenderTexture"; }
    /// Bits of the depth buffer (0, 16 or 24).
    int depth() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    RenderTextureReadWrite readWrite() const { return readWrite_; }
    /// Follows the render-buffer scale of the screen.
    bool useDynamicScale = false;
    /// Asks for a mip chain. Recorded only: draws, reads and copies use the top level.
    bool useMipMap = false;

    /// True between Create (or the first draw into it) and Release.
    bool isCreated() const { return created_; }
    /// Allocates the pixels (cleared); true when created.
    bool Create();
    /// Drops the pixels; drawing into it again creates it again.
    void Release();
    /// The pixels; null while not created.
    const PixelBuffer* Pixels() const;
    /// The pixels to draw into, creating the target first when needed.
    PixelBuffer* DrawTarget();

    /// The target pixel reads come from; null means the screen.
    static const std::shared_ptr<RenderTexture>& active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

    /// A pooled target of that description, reused when one is free.
    static std::shared_ptr<RenderTexture>
    GetTemporary(int width, int height, int depthBits = 0,
                 RenderTextureFormat format = RenderTextureFormat::Default,
                 RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    /// Gives a temporary target back to the pool; one the pool did not hand out logs an error.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    /// Temporary targets handed out and not yet given back (tests read it).
    static int temporaryInUse();

private:
    int depthBits_;
    RenderTextureFormat format_;
    RenderTextureReadWrite readWrite_;
    bool created_ = false;
};

/// The render-target state one engine keeps.
struct RenderTargetState {
    struct Pooled {
        std::shared_ptr<RenderTexture> target;
        bool inUse = false;
    };
    std::shared_ptr<RenderTexture> active;
    std::vector<Pooled> pool;
};

} // namespace engine
