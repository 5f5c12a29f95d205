#pragma once
// The knitting machine's screen: opened and closed by the machine visit, the hover highlights of its
// blueprints and abilities, and the fabric a tooltip applies to a body part's colour channel.

#include "creature/parts/E_BodyPart.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FabricTooltipController;

class KnittingMachineUIController : public engine::Behaviour {
    ENGINE_COMPONENT(KnittingMachineUIController, engine::Behaviour)
public:
    /// The body-part selector is open.
    bool isBodyPartSelector = false;
    /// Knitting or patching is in progress; the controller's cancel does not leave then.
    bool runningKnitter = false;
    bool runningPatcher = false;

    static void Reflect(engine::TypeBuilder<KnittingMachineUIController>& t);

    /// Applies the selected fabric to `_bodypart`'s channel `_colorName` ("Red", "Green" or "Blue");
    /// run by the tooltip that was clicked.
    engine::Routine OnSetNewTextureController(std::string _colorName, E_BodyPart _bodypart,
                                              FabricTooltipController* _thisTooltip);
    /// Opens the screen for Reduze; closes it.
    void OnEngageKnittingMachineUI(engine::GameObject* _reduzeObject);
    void OnDisengageKnittingMachineUI();
    /// The scripted repair of the first visit; Reduze built from random known parts and fabrics.
    engine::Routine OnFixTutorialReduze();
    engine::Routine OnBuildRandomAnimal();
    /// The hover highlights and their clearing.
    void OnPointerEnterBlueprint(engine::GameObject* _object);
    void OnPointerEnterSpecificBlueprint(engine::GameObject* _object);
    void OnPointerExitSpecificBlueprint();
    void OnPointerEnterAbility(engine::GameObject* _object);
    void OnPointerExitAbility();
};

} // namespace brisal
