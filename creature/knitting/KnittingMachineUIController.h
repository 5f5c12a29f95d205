#pragma once
// The knitting machine's screen. So far only what the fabric tooltips call of it: applying the
// chosen fabric to a body part's colour channel. The screen itself comes later.

#include "creature/parts/E_BodyPart.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FabricTooltipController;

class KnittingMachineUIController : public engine::Behaviour {
    ENGINE_COMPONENT(KnittingMachineUIController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<KnittingMachineUIController>& t);

    /// Applies the selected fabric to `_bodypart`'s channel `_colorName` ("Red", "Green" or "Blue");
    /// run by the tooltip that was clicked.
    engine::Routine OnSetNewTextureController(std::string _colorName, E_BodyPart _bodypart,
                                              FabricTooltipController* _thisTooltip);
};

} // namespace brisal
