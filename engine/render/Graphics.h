#pragma once
// Drawing between textures on CPU pixels: Blit scales a texture into a render target, CopyTexture
// copies levels between textures of the same size, DrawScreenQuad draws one full-screen quad in
// immediate mode. Counters and the last quad record what was asked; the quads of the frame are
// kept for a window, which draws them with the programs it knows for their materials' shaders.

#include "engine/math/Types.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Material;
class PixelBuffer;
class RenderTexture;
class Texture;
class Texture2DArray;

/// One corner of an immediate-mode screen quad.
struct QuadVertex {
    /// Orthographic position: x and y from 0 to 1 across the target, origin bottom-left.
    Vector3 position{0.0f};
    /// First texture coordinate set (the screen uv, as a rule).
    Vector2 texcoord0{0.0f};
    /// Second texture coordinate set (free for the shader: a view ray, say).
    Vector3 texcoord1{0.0f};
};

/// What a screen quad drew. No shader runs headless, so this is all there is to see.
struct ScreenQuadRecord {
    /// In the order given, which is the order the quad is wound.
    std::array<QuadVertex, 4> corners{};
    const Material* material = nullptr;
    int pass = 0;
    /// The texture bound as "_MainTex" for the draw.
    const Texture* mainTexture = nullptr;
    /// Null for the screen.
    const RenderTexture* destination = nullptr;
    /// The camera whose image effects drew it; null for a quad drawn outside them.
    const Camera* camera = nullptr;
};

class Graphics {
public:
    /// Draws `source` over the whole of `dest`, scaled with bilinear filtering; a null `dest` is
    /// the screen (only counted). The active render texture is left as it was.
    static void Blit(const Texture* source, RenderTexture* dest);
    /// As Blit; the material is recorded but no shader runs, so the pixels are copied as they are.
    static void Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass = -1);

    /// Each source scaled into its slice of `dest` as Blit scales it into a target of the slice's
    /// size, the lower levels averaged from the slices' tops, painted when `dest`'s pixels are
    /// first read (a headless run that never reads them paints nothing). A null source leaves its
    /// slice as it is. Every source must have its levels (Texture::hasLevels), and nothing may
    /// write to a source until `dest` is painted: its pixels are taken then. Counted now, as the
    /// blits and the device copies into the slices (when supported) the drawing stands for.
    static void BlitToSlicesLater(std::vector<std::shared_ptr<const Texture>> sources, Texture2DArray& dest);
    /// The pixel work of Blit: `from` scaled over the whole of `to` with bilinear filtering (a copy
    /// when the sizes and channels match, a fill when `from` is one colour).
    static void ScalePixels(const PixelBuffer& from, PixelBuffer& to);

    /// Draws one quad into `dest` (null: the screen) in orthographic projection with `pass` of
    /// `material`, `source` bound as its "_MainTex" for this draw only (null: the material's own);
    /// the corners go in winding order. A negative pass draws nothing and logs an error.
    static void DrawScreenQuad(const Texture* source, RenderTexture* dest, const Material& material, int pass,
                               const std::array<QuadVertex, 4>& corners);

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
    /// Screen quads drawn.
    static int screenQuadCount();
    /// The last screen quad drawn; all empty before the first.
    static const ScreenQuadRecord& lastScreenQuad();
    /// The screen quads of this frame's render step, in the order drawn: a window draws each over
    /// its camera's picture.
    static const std::vector<ScreenQuadRecord>& frameScreenQuads();
};

/// The drawing counters one engine keeps.
struct GraphicsState {
    bool copyTextureSupported = true;
    int blits = 0;
    int screenBlits = 0;
    int copies = 0;
    const Material* lastBlitMaterial = nullptr;
    int screenQuads = 0;
    ScreenQuadRecord lastScreenQuad;
    /// This frame's quads (emptied at the start of each render step).
    std::vector<ScreenQuadRecord> frameQuads;
    /// The camera whose image effects run now (set by the render step around them).
    const Camera* effectCamera = nullptr;
};

} // namespace engine
