#pragma once
// The fabric tooltips of the knitting screen: the large preview of a chosen fabric, and the small
// button per body part and colour channel that shows the fabric on it and applies the chosen one
// when clicked.

#include "core/common/E_BodyPart.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class RawImage;
class Texture;
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FabricTooltip : public engine::Behaviour {
    ENGINE_COMPONENT(FabricTooltip, engine::Behaviour)
public:
    /// Shows the fabric's colour texture.
    engine::Ref<engine::RawImage> AlbedoImage;

    static void Reflect(engine::TypeBuilder<FabricTooltip>& t);

    /// The preview shows `_albedo`.
    void OnSetupToolTip(std::shared_ptr<engine::Texture2D> _albedo);
};

class FabricTooltipController : public engine::Behaviour {
    ENGINE_COMPONENT(FabricTooltipController, engine::Behaviour)
public:
    /// The body part and colour channel ("Red", "Green" or "Blue") of this button.
    E_BodyPart ThisBodyPart = E_BodyPart::Legs;
    std::string RGB;
    /// Shows the fabric on that channel.
    engine::Ref<engine::RawImage> ThisRawImage;

    static void Reflect(engine::TypeBuilder<FabricTooltipController>& t);

    /// The button shows `_texture`.
    void OnUpdateToolTip(std::shared_ptr<engine::Texture> _texture);
    /// Applies the chosen fabric to this button's part and channel (bound to the button's click).
    void OnClickButton();

protected:
    void Start() override;
};

} // namespace brisal
