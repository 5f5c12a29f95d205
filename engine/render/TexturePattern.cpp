/*
 * Turns the "pattern" of a texture record into layers and blends their colours over pixels that
 * already exist. Read checks the entries and keeps the good ones in listed order; Paint then takes
 * them one by one and asks Coverage for a weight at each pixel, so a later layer lies over the
 * earlier ones. Coverage uses nothing but its arguments, which is why painting can happen long
 * after reading.
 */
#include "engine/render/TexturePattern.h"

#include "engine/render/AssetFieldReader.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

namespace {

// An entry's position here is the number kept in Layer::kind and switched on in Coverage, so the
// order must match the cases there. The error text in Read lists the names as well.
constexpr std::array<std::string_view, 7> kKinds = {"knit", "weave", "leather", "stripes", "check", "dots", "patches"};

float Fract(float v) {
    // Rounding down rather than towards zero keeps negative input in range: -0.25 gives 0.75.
    return v - std::floor(v);
}

// A stable value in 0..1 for a cell, so grain and patches repeat exactly run after run.
float Hash(int x, int y) {
    // Unsigned arithmetic lets the products wrap, where signed overflow would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

} // namespace

float TexturePattern::Coverage(int kind, float scale, int x, int y) {
    // The place inside a cell: at scale 8, x = 20 is 2.5 cells along, so fx is 0.5. Read refuses
    // scales below 1, so its layers never divide by zero here.
    const float fx = Fract(static_cast<float>(x) / scale);
    const float fy = Fract(static_cast<float>(y) / scale);
    switch (kind) {
    case 0: { // knit: columns of V-shaped stitches, a shadow line between them
        // Distance from the column's middle shifts the row's phase, which bends each row into a V.
        // At scale 10 along y = 0, x = 2 gives v = 0.3 and weight 0.4, while x = 4 gives v = 0.1
        // and weight 1.
        const float v = Fract(static_cast<float>(y) / (scale * 0.6f) + std::abs(fx - 0.5f));
        const float stitch = v < 0.22f ? 1.0f : (v < 0.35f ? 0.4f : 0.0f);
        return std::abs(fx - 0.5f) < 0.05f ? 0.7f : stitch;
    }
    case 1: // weave: threads over and under in alternating cells
        return ((static_cast<int>(std::floor(x / scale)) + static_cast<int>(std::floor(y / scale))) & 1)
                   ? (fy < 0.5f ? 0.6f : 0.2f)
                   : (fx < 0.5f ? 0.6f : 0.2f);
    case 2: { // leather: blotchy grain with a few pores
        const int cx = static_cast<int>(std::floor(x / scale)), cy = static_cast<int>(std::floor(y / scale));
        // The first term is constant over a cell, the second over blocks of 2 x 2 pixels. Scaled
        // by 0.55, the grain stays well below the full weight of a pore.
        const float grain = 0.6f * Hash(cx, cy) + 0.4f * Hash(x / 2, y / 2);
        return Hash(x, y) > 0.985f ? 1.0f : grain * 0.55f;
    }
    case 3: // stripes across the rows
        return fy < 0.5f ? 1.0f : 0.0f;
    case 4: // checks
        return ((static_cast<int>(std::floor(x / scale)) + static_cast<int>(std::floor(y / scale))) & 1) ? 1.0f : 0.0f;
    case 5: { // dots in the middle of each cell
        const float dx = fx - 0.5f, dy = fy - 0.5f;
        // 0.09 is 0.3 squared, so at scale 10 a dot has a radius of 3 pixels.
        return dx * dx + dy * dy < 0.09f ? 1.0f : 0.0f;
    }
    case 6: { // patches: some cells sewn on, with dashed stitches along their edges
        const int cx = static_cast<int>(std::floor(x / scale)), cy = static_cast<int>(std::floor(y / scale));
        if (Hash(cx, cy) < 0.45f)
            return 0.0f;
        const float edge = std::min({fx, fy, 1.0f - fx, 1.0f - fy});
        // Along a patch's rim, x + y from 0 to 2 leaves the pixel as it was and 3 to 5 lays the
        // colour on at 0.3, then the pair repeats.
        const bool dash = ((x + y) / 3) % 2 == 0;
        return edge < 0.06f ? (dash ? 0.0f : 0.3f) : 1.0f;
    }
    default:
        return 0.0f;
    }
}

std::vector<TexturePattern::Layer> TexturePattern::Read(const DataValue& data, AssetFieldReader& reader) {
    std::vector<Layer> layers;
    DataValue given;
    if (!data.Find("pattern", given))
        return layers;
    const bool list = given.IsArray();
    size_t i = 0;
    auto readEntry = [&](const DataValue& entry) {
        // Counted before any check, so a rejected entry still uses up its index and later errors
        // name the right place in the list.
        const size_t at = i++;
        reader.field = list ? fmt::format("pattern[{}]", at) : "pattern";
        // A "kind" that is no string is no kind of pattern either (it is reported, not thrown).
        std::string_view kindName;
        if (DataValue kindValue; entry.IsObject() && entry.Find("kind", kindValue) && kindValue.IsString())
            kindName = kindValue.AsString();
        const auto kind = std::find(kKinds.begin(), kKinds.end(), kindName);
        if (kind == kKinds.end()) {
            reader.Error(fmt::format("expected an object whose \"kind\" is one of knit, weave, leather, stripes, "
                                     "check, dots, patches; got {}",
                                     entry.ToJson().dump()));
            return;
        }
        Layer layer;
        layer.kind = static_cast<int>(kind - kKinds.begin());
        // Copied because reader.field is overwritten for each member read below.
        const std::string field = reader.field;
        bool ok = true;
        if (DataValue c; entry.Find("color", c)) {
            reader.field = field + ".color";
            ok = FieldCodec<Color>::Read(c, layer.color, reader);
        }
        if (DataValue scale; ok && entry.Find("scale", scale)) {
            reader.field = field + ".scale";
            ok = FieldCodec<float>::Read(scale, layer.scale, reader);
        }
        if (!ok)
            return;
        // Written as a negation so that a NaN scale, which fails every comparison, is refused too.
        if (!(layer.scale >= 1.0f)) {
            reader.field = field + ".scale";
            reader.Error("expected a cell size of at least one pixel");
            return;
        }
        layers.push_back(layer);
    };
    if (list)
        given.ForEachItem(readEntry);
    else
        readEntry(given);
    return layers;
}

// The buffer is indexed without a check, so it must hold at least width * height pixels.
void TexturePattern::Paint(const std::vector<Layer>& layers, int width, int height, std::vector<Color>& pixels) {
    for (const Layer& layer : layers) {
        const Color& color = layer.color;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float t = Coverage(layer.kind, layer.scale, x, y);
                Color& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                // Alpha is blended like the colours, so a layer with a clear colour also makes the
                // texture more transparent where it covers.
                p = Color(p.r + (color.r - p.r) * t, p.g + (color.g - p.g) * t, p.b + (color.b - p.b) * t,
                          p.a + (color.a - p.a) * t);
            }
    }
}

void TexturePattern::PaintAll(const DataValue& data, AssetFieldReader& reader, int width, int height,
                              std::vector<Color>& pixels) {
    Paint(Read(data, reader), width, height, pixels);
}

} // namespace engine
