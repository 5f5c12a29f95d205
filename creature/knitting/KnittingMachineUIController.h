#pragma once
// The knitting machine's screen: opened and closed by the machine visit, the hover highlights of its
// blueprints and abilities, and the fabric a tooltip applies to a body part's colour channel. So far
// the screen's frame (its panels fading in and out, the exit button, the first-visit narration);
// the knitter, the patcher and the previews come with the creature builder.

#include "creature/parts/E_BodyPart.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Texture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class FabricTooltipController;

class KnittingMachineUIController : public engine::Behaviour {
    ENGINE_COMPONENT(KnittingMachineUIController, engine::Behaviour)
public:
    /// The whole screen, and the exit button's panel (set in the scene).
    engine::Ref<engine::CanvasGroup> GeneralPanel;
    engine::Ref<engine::CanvasGroup> ExitButtonPanel;
    /// The narration of the first visit ever (set in the scene).
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// Reduze's object, written at every engage.
    engine::Ref<engine::GameObject> reduzeObject;
    /// Target opacities of the two panels and their approach rates per second.
    float generalAlphaLerp = 0.0f;
    float generalPanelSpeed = 0.5f;
    float exitButtonPanelAlphaLerp = 0.0f;
    float exitButtonPanelSpeed = 1.5f;
    /// Copy of the saved first-visit flag ("firstEnter", one for the whole game).
    bool firstEnter = false;
    /// The body-part selector is open.
    bool isBodyPartSelector = false;
    /// Knitting or patching is in progress; the controller's cancel does not leave then.
    bool runningKnitter = false;
    bool runningPatcher = false;
    /// The icons highlighted now: an animal blueprint, a slot blueprint, an ability; none when clear.
    engine::Ref<engine::GameObject> hoveredBlueprint;
    engine::Ref<engine::GameObject> hoveredSpecificBlueprint;
    engine::Ref<engine::GameObject> hoveredAbility;
    /// The fifteen slot-and-channel buttons (set in the scene).
    std::vector<engine::Ref<FabricTooltipController>> FabricToolTipControllers;

    static void Reflect(engine::TypeBuilder<KnittingMachineUIController>& t);

    /// Applies the selected fabric to `_bodypart`'s channel `_colorName` ("Red", "Green" or "Blue");
    /// run by the tooltip that was clicked.
    engine::Routine OnSetNewTextureController(std::string _colorName, E_BodyPart _bodypart,
                                              FabricTooltipController* _thisTooltip);
    /// Every slot-and-channel button of `_colorName` ("Red", "Green" or "Blue") and `_bodyPart`
    /// shows `_texture` (the fabric Reduze now wears there).
    void OnSetControllerTooltips(const std::string& _colorName, E_BodyPart _bodyPart,
                                 std::shared_ptr<engine::Texture> _texture);
    /// Opens the screen for Reduze; closes it.
    void OnEngageKnittingMachineUI(engine::GameObject* _reduzeObject);
    void OnDisengageKnittingMachineUI();
    /// The screen's own exit: refused while a knit or patch runs, else the machine is left.
    void OnExitKnittingMachine();
    /// The scripted repair of the first visit; Reduze built from random known parts and fabrics.
    engine::Routine OnFixTutorialReduze();
    engine::Routine OnBuildRandomAnimal();
    /// The hover highlights and their clearing.
    void OnPointerEnterBlueprint(engine::GameObject* _object);
    void OnPointerEnterSpecificBlueprint(engine::GameObject* _object);
    void OnPointerExitSpecificBlueprint();
    void OnPointerEnterAbility(engine::GameObject* _object);
    void OnPointerExitAbility();

protected:
    void Update() override;
};

} // namespace brisal
