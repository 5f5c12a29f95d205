#pragma once
// Drawing between textures on CPU pixels: Blit scales a texture into a render target, CopyTexture
// copies levels between textures of the same size. Counters record what was asked.

#include <memory>

namespace engine {

class Material;
class RenderTexture;
class Texture;

class Graphics {
public:
    /// Draws `source` over the whole of `dest`, scaled with bilinear filtering; a null `dest` is
    /// the screen (only counted). The active render texture is left as it was.
    static void Blit(const Texture* source, RenderTexture* dest);
    /// As Blit; the material is recorded but no shader runs, so the pixels are copied as they are.
    static void Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass = -1);

    /// Copies every element and mip level; sizes, element and level counts must match.
    static void CopyTexture(const Texture& source, Texture& dest);
    /// Copies one element (slice) with every mip level both textures have.
    static void CopyTexture(const Texture& source, int sourceElement, Texture& dest, int destElement);
    /// Copies one level of one element; the two levels must have the same size.
    static void CopyTexture(const Texture& source, int sourceElement, int sourceMip, Texture& dest,
                            int destElement, int destMip);

    /// Whether the device copies textures on its own; game code falls back to pixel arrays without.
    static bool copyTextureSupported();
    static void SetCopyTextureSupported(bool value);

    /// Blits asked for, into textures and onto the screen.
    static int blitCount();
    static int screenBlitCount();
    /// Level copies done by CopyTexture.
    static int copyCount();
    /// The material of the last Blit that had one; null otherwise.
    static const Material* lastBlitMaterial();
};

/// The drawing counters one engine keeps.
struct GraphicsState {
    bool copyTextureSupported = true;
    int blits = 0;
    int screenBlits = 0;
    int copies = 0;
    const Material* lastBlitMaterial = nullptr;
};

} // namespace engine
