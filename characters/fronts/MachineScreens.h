#pragma once
// The machines' screens as the HUD, the controller's cancel and the fabric tooltips drive them:
// the screens and the knitting screen's cards live in creature/, above this folder, and derive
// from these component types, which the HUD's screen fields and its look-ups by type find.

#include "core/common/E_BodyPart.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class GameObject;
}

namespace brisal {

class FabricTooltipController;

/// The knitting machine's screen.
class KnittingScreen : public engine::Behaviour {
    ENGINE_COMPONENT(KnittingScreen, engine::Behaviour)
public:
    /// The body-part selector is open.
    bool isBodyPartSelector = false;
    /// Knitting or patching is in progress; the controller's cancel does not leave then.
    bool runningKnitter = false;
    bool runningPatcher = false;

    virtual void OnEngageKnittingMachineUI(engine::GameObject* _reduzeObject) = 0;
    virtual void OnDisengageKnittingMachineUI() = 0;
    virtual engine::Routine OnFixTutorialReduze() = 0;
    virtual engine::Routine OnBuildRandomAnimal() = 0;
    /// Applies the selected fabric to `_bodypart`'s channel `_colorName`; run by the tooltip.
    virtual engine::Routine OnSetNewTextureController(std::string _colorName, E_BodyPart _bodypart,
                                                      FabricTooltipController* _thisTooltip) = 0;
    virtual void OnPointerEnterBlueprint(engine::GameObject* _object) = 0;
    virtual void OnPointerEnterSpecificBlueprint(engine::GameObject* _object) = 0;
    virtual void OnPointerExitSpecificBlueprint() = 0;
    virtual void OnPointerEnterAbility(engine::GameObject* _object) = 0;
    virtual void OnPointerExitAbility() = 0;
};

/// An animal's blueprint card on the knitting screen.
class BlueprintCard : public engine::Behaviour {
    ENGINE_COMPONENT(BlueprintCard, engine::Behaviour)
protected:
    // Only the cards' own components are made: this type names no component in the data.
    BlueprintCard() = default;
};

/// An ability image on the knitting screen.
class AbilityCard : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityCard, engine::Behaviour)
protected:
    AbilityCard() = default;
};

/// The blueprint machine's screen.
class BluePrintScreen : public engine::Behaviour {
    ENGINE_COMPONENT(BluePrintScreen, engine::Behaviour)
public:
    /// The screen is open.
    bool InBluePrintMachine = false;

    virtual void OnEnteredBluePrintMachine() = 0;
    virtual void OnReadyBluePrintMachine() = 0;
    virtual void OnExitBluePrintMachine() = 0;
};

/// The magnet machines' screen.
class MagnetScreen : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetScreen, engine::Behaviour)
public:
    virtual void OnEnteredMagnetMachine() = 0;
    virtual void OnReadyMagnetMachine() = 0;
    virtual void OnExitMagnetMachine() = 0;
};

} // namespace brisal
