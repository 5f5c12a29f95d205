#pragma once
// A fabric as the three-layer texture array a slot material wears per colour channel: layer 0 its
// albedo, 1 its normal map, 2 its smoothness, each the albedo's size, 8-bit RGBA with mipmaps.
// Each layer is drawn through a scratch target and image, which are resized to the albedo's size
// when they differ, so that a layer of another size is scaled to fit.

#include <memory>
#include <string_view>

namespace engine {
class RenderTexture;
class Texture2D;
class Texture2DArray;
} // namespace engine

namespace brisal {

class Fabric;

class FabricArray {
public:
    /// Size of the scratch buffers made up front: the size fabric textures are made at.
    static constexpr int kScratchSize = 256;

    /// A scratch target (no depth buffer, default format, linear, mip-mapped) and image
    /// (8-bit RGBA with mipmaps) of that size.
    static std::shared_ptr<engine::RenderTexture> MakeScratchTarget(int width = kScratchSize,
                                                                    int height = kScratchSize);
    static std::shared_ptr<engine::Texture2D> MakeScratchImage(int width = kScratchSize, int height = kScratchSize);

    /// The fabric's array, applied. A missing layer texture is logged (naming `owner` and the
    /// fabric, as ReportMissing does) and leaves that layer black. The active render target is
    /// left as it was.
    static std::shared_ptr<engine::Texture2DArray> Bake(const Fabric& fabric,
                                                        std::shared_ptr<engine::RenderTexture>& scratchTarget,
                                                        std::shared_ptr<engine::Texture2D>& scratchImage,
                                                        std::string_view owner);
    /// Logs the layers the fabric lacks, the lines a Bake of it logs: for a caller that reuses
    /// an array already baked from the same textures.
    static void ReportMissing(const Fabric& fabric, std::string_view owner);
};

} // namespace brisal
