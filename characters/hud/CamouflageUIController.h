#pragma once
// The camouflage badge on the HUD: the fabric Reduze is dressed in most, shown while it camouflages
// him. So far the two calls; the badge's behaviour comes with the ability HUD.

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CamouflageUIController : public engine::Behaviour {
    ENGINE_COMPONENT(CamouflageUIController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<CamouflageUIController>& t);

    /// Shows the badge with the fabric's image, name and id.
    void OnShowCamouflage(std::shared_ptr<engine::Texture> _texture, std::string _fabricname,
                          std::string _realFabricName);
    /// Hides the badge.
    void OnHideCamouflage();
};

} // namespace brisal
