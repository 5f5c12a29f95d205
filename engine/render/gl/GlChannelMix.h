#pragma once
// Materials dressed per colour channel: a mask ("_ColorSplitter") whose red, green and blue mark
// three regions of a surface, and one texture array per channel ("_ArrayRed", "_ArrayGreen",
// "_ArrayBlue") whose first layer is the albedo that region wears. The scene shader samples one
// albedo, so the three are mixed through the mask on the CPU into a texture of the arrays' size,
// made again only when an array or the mask is replaced or re-applied (a re-dressing, a patch).

#include <memory>
#include <unordered_map>

namespace engine {
class Material;
class Texture;
class Texture2D;
} // namespace engine

namespace engine::gl {

class GlChannelMix {
public:
    /// The mixed albedo of a channel-dressed material; null for a material without channel arrays.
    std::shared_ptr<Texture2D> AlbedoOf(const Material& material);

private:
    static constexpr int kSources = 4; // red, green, blue, mask
    struct Entry {
        // Held, so a freed texture's address cannot come back as a "same" source.
        std::shared_ptr<const Texture> sources[kSources];
        int applied[kSources] = {};
        std::shared_ptr<Texture2D> albedo;
    };
    void Mix(const std::shared_ptr<Texture> (&sources)[kSources], Entry& entry);

    std::unordered_map<const Material*, Entry> entries_;
};

} // namespace engine::gl
