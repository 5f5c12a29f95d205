#pragma once
// One entry of the knitting screen's fabric list: the fabric's picture and name; a click selects it.

#include "creature/fabrics/FabricInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RawImage;
class Text;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KnittingMachineUIController;

class FabricItem : public engine::Behaviour {
    ENGINE_COMPONENT(FabricItem, engine::Behaviour)
public:
    engine::Ref<KnittingMachineUIController> thisKnittingMachineController;
    FabricInfo thisFabricInfo;
    /// The fabric's albedo and its shown name (set in the template).
    engine::Ref<engine::RawImage> thisImage;
    engine::Ref<engine::Text> thisText;

    void OnSetInfo(KnittingMachineUIController* _screen, const FabricInfo& _info);
    /// Bound to the entry's button.
    void OnClickButton();

    static void Reflect(engine::TypeBuilder<FabricItem>& t);
};

} // namespace brisal
