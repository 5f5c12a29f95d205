/*
 * Carries out texture drawing and copying on CPU pixels and records each request in the
 * GraphicsState of the current RenderWorld. Blits go through ScalePixels, at once or when a
 * texture array is first painted, while the CopyTexture overloads all end in CopyLevel. Screen
 * quads touch no pixels and only leave records. Bad requests are logged and dropped before they
 * are counted.
 */
#include "engine/render/Graphics.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2DArray.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Looked up on each call and never cached, so the counters belong to whichever world
// RenderWorld::Get returns.
GraphicsState& State() {
    return RenderWorld::Get().graphics;
}

std::string NameOf(const Texture& t) {
    return t.Label();
}

// The writable level, creating a render texture that has not been drawn into yet.
PixelBuffer* WritableLevel(Texture& texture, int element, int mip) {
    if (auto* target = dynamic_cast<RenderTexture*>(&texture))
        target->Create();
    return texture.MutableLevel(element, mip);
}

// Copies one level, or logs and returns false with the destination's pixels unwritten. Only width
// and height must agree; channel counts are not compared. The copy counter moves on success alone.
bool CopyLevel(const Texture& source, int sourceElement, int sourceMip, Texture& dest, int destElement,
               int destMip) {
    const PixelBuffer* from = source.Level(sourceElement, sourceMip);
    PixelBuffer* to = WritableLevel(dest, destElement, destMip);
    if (!from || !to) {
        // When both levels are missing, the message names the source.
        Log::Error("Graphics.CopyTexture: {} has no element {} mip {}", !from ? NameOf(source) : NameOf(dest),
                   !from ? sourceElement : destElement, !from ? sourceMip : destMip);
        return false;
    }
    if (from->width() != to->width() || from->height() != to->height()) {
        Log::Error("Graphics.CopyTexture: sizes differ ({} is {}x{}, {} is {}x{})", NameOf(source),
                   from->width(), from->height(), NameOf(dest), to->width(), to->height());
        return false;
    }
    to->CopyPixelsFrom(*from);
    ++State().copies;
    return true;
}
} // namespace

void Graphics::Blit(const Texture* source, RenderTexture* dest) {
    Blit(source, dest, nullptr);
}

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material, int /*pass*/) {
    if (!source) {
        Log::Error("Graphics.Blit: no source texture (target {})", dest ? NameOf(*dest) : "screen");
        return;
    }
    const PixelBuffer* from = source->Level(0, 0);
    if (!from) {
        Log::Error("Graphics.Blit: source {} has no pixels", NameOf(*source));
        return;
    }
    GraphicsState& state = State();
    // Counted before the destination is looked at, so a screen blit raises both blits and
    // screenBlits.
    ++state.blits;
    if (material)
        state.lastBlitMaterial = material;
    if (!dest) {
        ++state.screenBlits;
        return;
    }
    ScalePixels(*from, *dest->DrawTarget());
}

// Tries the cheap cases first: an exact copy, then a fill, and only then one bilinear sample per
// target pixel.
void Graphics::ScalePixels(const PixelBuffer& from, PixelBuffer& to) {
    if (from.width() == to.width() && from.height() == to.height() && from.channels() == to.channels()) {
        to = from;
        return;
    }
    // Scaling one colour gives that colour: the target is filled, and lays out no rows.
    if (from.isUniform()) {
        to.Fill(from.Get(0, 0));
        return;
    }
    const float w = static_cast<float>(to.width()), h = static_cast<float>(to.height());
    // The half-pixel shift samples at pixel centres: a target 4 wide reads u = 0.125, 0.375, 0.625
    // and 0.875, which keeps the picture from sliding towards a corner.
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x)
            to.Set(x, y, from.Sample((static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / h));
}

// Splits the work in two: the counters move now, the pixels are made in the callback handed to
// `dest`. The callback owns the shared pointers, so the sources stay alive until it is released.
void Graphics::BlitToSlicesLater(std::vector<std::shared_ptr<const Texture>> sources, Texture2DArray& dest) {
    GraphicsState& state = State();
    for (const auto& source : sources)
        if (source) {
            ++state.blits;
            // With copy support, three non-null sources and a `dest` of 5 mips add 3 blits and 15
            // copies; without it, only the 3 blits.
            if (state.copyTextureSupported)
                state.copies += dest.mipmapCount();
        }
    // A slice painted from its source's top level gives the bytes a blit into a target of the
    // slice's size read back into the slice would: the target and the read-back hold 8-bit RGBA,
    // so each step copies the bytes unchanged, and the mips are averaged from the same top.
    dest.PaintTopLevelsLater([sources = std::move(sources)](int slice, PixelBuffer& top) {
        // A slice with no source, either past the end of the list or null, keeps its pixels.
        if (slice >= static_cast<int>(sources.size()) || !sources[static_cast<size_t>(slice)])
            return;
        const PixelBuffer* from = sources[static_cast<size_t>(slice)]->Level(0, 0);
        if (!from)
            return;
        if (top.channels() == 4) {
            ScalePixels(*from, top);
            return;
        }
        // For other channel counts the scaling still happens in four channels and the conversion
        // comes last, as it would when reading back a render target. Scaling straight into `top`
        // would swap those steps.
        PixelBuffer target(top.width(), top.height(), 4); // a render target's channels
        ScalePixels(*from, target);
        top.CopyPixelsFrom(target);
    });
}

// Fills lastScreenQuad in place, then appends a copy to the frame's list. Both hold bare pointers
// and own nothing, so the material, textures and target must still exist when a record is read.
void Graphics::DrawScreenQuad(const Texture* source, RenderTexture* dest, const Material& material, int pass,
                              const std::array<QuadVertex, 4>& corners) {
    if (pass < 0) {
        Log::Error("Graphics.DrawScreenQuad: material {} has no pass {} (target {})", material.name(), pass,
                   dest ? NameOf(*dest) : "screen");
        return;
    }
    GraphicsState& state = State();
    ++state.screenQuads;
    ScreenQuadRecord& record = state.lastScreenQuad;
    record.corners = corners;
    record.material = &material;
    record.pass = pass;
    // The temporary shared pointer ends with this statement; the texture lives on through the
    // material's own slot, for as long as that slot keeps it.
    record.mainTexture = source ? source : material.mainTexture().get();
    record.destination = dest;
    record.camera = state.effectCamera;
    state.frameQuads.push_back(record);
}

// Count mismatches are refused before anything is written. Level sizes are checked only during
// copying, so textures of different sizes log one error for each element.
void Graphics::CopyTexture(const Texture& source, Texture& dest) {
    if (source.elementCount() != dest.elementCount() || source.mipmapCount() != dest.mipmapCount()) {
        Log::Error("Graphics.CopyTexture: {} has {} elements and {} mips, {} has {} and {}", NameOf(source),
                   source.elementCount(), source.mipmapCount(), NameOf(dest), dest.elementCount(),
                   dest.mipmapCount());
        return;
    }
    for (int element = 0; element < source.elementCount(); ++element)
        CopyTexture(source, element, dest, element);
}

void Graphics::CopyTexture(const Texture& source, int sourceElement, Texture& dest, int destElement) {
    // With 10 levels against 7, mips 0 to 6 are copied.
    const int levels = std::min(source.mipmapCount(), dest.mipmapCount());
    for (int mip = 0; mip < levels; ++mip)
        if (!CopyLevel(source, sourceElement, mip, dest, destElement, mip))
            return;
}

void Graphics::CopyTexture(const Texture& source, int sourceElement, int sourceMip, Texture& dest,
                           int destElement, int destMip) {
    CopyLevel(source, sourceElement, sourceMip, dest, destElement, destMip);
}

bool Graphics::copyTextureSupported() {
    return State().copyTextureSupported;
}
void Graphics::SetCopyTextureSupported(bool value) {
    State().copyTextureSupported = value;
}
int Graphics::blitCount() {
    return State().blits;
}
int Graphics::screenBlitCount() {
    return State().screenBlits;
}
int Graphics::copyCount() {
    return State().copies;
}
const Material* Graphics::lastBlitMaterial() {
    return State().lastBlitMaterial;
}
int Graphics::screenQuadCount() {
    return State().screenQuads;
}
const ScreenQuadRecord& Graphics::lastScreenQuad() {
    return State().lastScreenQuad;
}
const std::vector<ScreenQuadRecord>& Graphics::frameScreenQuads() {
    return State().frameQuads;
}

} // namespace engine
