#pragma once
// The textures of a fabric of the catalogue, for what dresses an object in one below the folder
// that keeps the fabrics (creature/fabrics registers this front, Front<FabricLooks>, at startup).

#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace brisal {

struct FabricLook {
    std::shared_ptr<engine::Texture2D> Albedo;
    std::shared_ptr<engine::Texture2D> Normal;
    std::shared_ptr<engine::Texture2D> Smoothness;
};

class FabricLooks {
public:
    virtual ~FabricLooks() = default;
    /// The look of the catalogue's fabric `id`; none without a catalogue or such a fabric.
    virtual std::optional<FabricLook> LookOf(std::string_view id) const = 0;
};

} // namespace brisal
