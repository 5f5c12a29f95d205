/*
 * Blends up to three fabric textures into one albedo, weighted by a mask, and keeps the result per
 * material. AlbedoOf gathers the sources and compares them, with their apply counts, against what
 * the material's entry remembers; only a difference leads to Mix. Mix records the new sources,
 * samples the layers on the CPU for each output pixel, then writes and applies the texture.
 */
#include "engine/render/gl/GlChannelMix.h"

#include "engine/core/Name.h"
#include "engine/render/Material.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <vector>

namespace engine::gl {

namespace {
// Larger arrays are mixed at this size: the mix is for the eye, and a re-dressing must stay quick.
constexpr int kMaxSide = 256;

// Gives null for a texture that is missing, unreadable or empty, and Mix treats all three as an
// absent layer.
const PixelBuffer* TopLevel(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->isReadable())
        return nullptr;
    const PixelBuffer* level = texture->Level(0, 0);
    return level && !level->empty() ? level : nullptr;
}
} // namespace

std::shared_ptr<Texture2D> GlChannelMix::AlbedoOf(const Material& material) {
    static const Name kNames[kSources] = {Name("_ArrayRed"), Name("_ArrayGreen"), Name("_ArrayBlue"),
                                          Name("_ColorSplitter")};
    std::shared_ptr<Texture> sources[kSources];
    bool anyArray = false;
    for (int i = 0; i < kSources; ++i) {
        if (material.HasProperty(kNames[i]))
            sources[i] = material.GetTexture(kNames[i]);
        // The mask at index 3 does not count: a material with a mask but no array gets no mixed
        // albedo.
        anyArray = anyArray || (i < 3 && sources[i]);
    }
    if (!anyArray)
        return nullptr;
    Entry& entry = entries_[&material];
    // A material met for the first time has a fresh entry without an albedo, which forces the
    // first mix.
    bool changed = !entry.albedo;
    // The apply count catches new pixels in the same texture object, which comparing pointers
    // alone would miss.
    for (int i = 0; i < kSources && !changed; ++i)
        changed = entry.sources[i] != sources[i] || (sources[i] && entry.applied[i] != sources[i]->applyCount());
    if (changed)
        Mix(sources, entry);
    return entry.albedo;
}

void GlChannelMix::Mix(const std::shared_ptr<Texture> (&sources)[kSources], Entry& entry) {
    for (int i = 0; i < kSources; ++i) {
        entry.sources[i] = sources[i];
        entry.applied[i] = sources[i] ? sources[i]->applyCount() : 0;
    }
    const PixelBuffer* layers[3] = {TopLevel(sources[0]), TopLevel(sources[1]), TopLevel(sources[2])};
    const PixelBuffer* mask = TopLevel(sources[3]);
    int width = 1, height = 1;
    for (const PixelBuffer* layer : layers)
        if (layer) {
            // Each side is the largest among the layers after capping: 512 x 128 with 64 x 200
            // gives 256 x 200. The mask has no say in it.
            width = std::max(width, std::min(layer->width(), kMaxSide));
            height = std::max(height, std::min(layer->height(), kMaxSide));
        }
    // At an unchanged size the same texture object is refilled, so pointers handed out earlier
    // show the new mix.
    if (!entry.albedo || entry.albedo->width() != width || entry.albedo->height() != height)
        entry.albedo = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, true);
    std::vector<Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Half a pixel is added to sample at pixel centres: with a width of 4, x = 0 gives u =
            // 0.125.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            // Without a mask the whole surface is the red channel's region.
            const Color m = mask ? mask->Sample(u, v) : Color(1, 0, 0, 1);
            const float weights[3] = {m.r, m.g, m.b};
            Color sum(0, 0, 0, 0);
            float total = 0.0f;
            for (int c = 0; c < 3; ++c)
                if (layers[c] && weights[c] > 0.0f) {
                    const Color s = layers[c]->Sample(u, v);
                    sum = Color(sum.r + s.r * weights[c], sum.g + s.g * weights[c], sum.b + s.b * weights[c], 1);
                    // Only channels that have a layer are counted, so dividing by the total hands
                    // an absent layer's share to the others. Weights of 0.5 and 0.25 become two
                    // thirds and one third. Without any usable layer the total stays 0 and the
                    // pixel turns white.
                    total += weights[c];
                }
            // A region whose channel wears nothing yet shows the first fabric there is.
            if (total <= 0.0f)
                for (const PixelBuffer* layer : layers)
                    if (layer) {
                        sum = layer->Sample(u, v);
                        total = 1.0f;
                        break;
                    }
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                total > 0.0f ? Color(sum.r / total, sum.g / total, sum.b / total, 1) : Color::White;
        }
    entry.albedo->SetPixels(pixels);
    entry.albedo->Apply();
}

} // namespace engine::gl
