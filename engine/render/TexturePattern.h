#pragma once
// Patterns a texture record paints over its "fill", so cloth and masks described in a line of
// JSON still look like cloth: rows of knitted stitches, a fine weave, leather grain, stripes,
// checks, dots and stitched patches. Each paints its "color" where its shape is, in cells of
// "scale" pixels:
//   "pattern": {"kind": "knit", "color": [0.5, 0.1, 0.1], "scale": 16}
//   "pattern": [{"kind": "stripes", "color": [0, 1, 0], "scale": 8}, {"kind": "dots", ...}]
// The pixels depend only on the record, so every run paints the same texture.

#include "engine/core/DataValue.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {

class AssetFieldReader;

class TexturePattern {
public:
    /// One entry of a record's "pattern", read and checked.
    struct Layer {
        int kind = 0;
        Color color = Color::Black;
        float scale = 8.0f;
    };

    /// The record's "pattern" (one or a list); a wrong entry logs one error through `reader` and
    /// is left out. Reading is apart from painting, so a texture can paint when first used and
    /// still report its record's faults at load.
    static std::vector<Layer> Read(const DataValue& data, AssetFieldReader& reader);
    /// Paints `layers` in turn over `pixels` (width x height, rows from the bottom).
    static void Paint(const std::vector<Layer>& layers, int width, int height, std::vector<Color>& pixels);
    /// Read, then Paint.
    static void PaintAll(const DataValue& data, AssetFieldReader& reader, int width, int height,
                         std::vector<Color>& pixels);

private:
    /// How much of the pattern's colour covers pixel (x, y): 0 none, 1 all.
    static float Coverage(int kind, float scale, int x, int y);
};

} // namespace engine
