#pragma once
// The knitting machine's screen: opened and closed by the machine visit, the hover highlights of its
// blueprints and abilities, and the fabric a tooltip applies to a body part's colour channel. So far
// the screen's frame (its panels fading in and out, the exit button, the first-visit narration);
// the knitter, the patcher and the previews come with the creature builder.

#include "creature/fabrics/E_FabricType.h"
#include "creature/fabrics/FabricInfo.h"
#include "creature/parts/E_BodyPart.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class CanvasGroup;
class RenderTexture;
class Text;
class Texture2D;
class Texture2DArray;
class GameObject;
class Image;
class Texture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CreatureController;
class FabricTooltip;
class FabricTooltipController;
class KnittingMachineController;
class KnittingMachineAbilityImageState;
class KnittingMachineAnimalBlueprint;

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
    /// Knitting or patching is in progress; the controller's cancel does not leave then. Patches
    /// may overlap: `runningPatcher` stays set while any of `runningPatches` runs.
    bool runningKnitter = false;
    bool runningPatcher = false;
    int runningPatches = 0;
    /// Seconds a knit or patch waits for a machine clip before it goes on without it.
    static constexpr float kClipWaitLimit = 10.0f;

    /// The patcher (set in the scene): the helper shown while a fabric is selected, the fabric-kind
    /// tabs' texts, the list's parent and entry template, the tooltip following the pointer, and the
    /// machine's sounds going down and up.
    engine::Ref<engine::GameObject> ControllerPatcherHelper;
    std::vector<engine::Ref<engine::Text>> FabricTypeSelectionTexts;
    engine::Ref<engine::GameObject> FabricItemParentObject;
    engine::Ref<engine::GameObject> FabricItemObject;
    engine::Ref<FabricTooltip> FabricToolTip;
    std::shared_ptr<engine::AudioClip> WooshDown;
    std::shared_ptr<engine::AudioClip> WooshUp;
    /// The patcher's state: the selection, the tab shown, the last array made and the scratch
    /// buffers it is drawn through.
    bool selectedFabricItem = false;
    E_FabricType currentSelectedFabricType = E_FabricType::Other;
    FabricInfo currentSelectedFabricItem;
    std::shared_ptr<engine::Texture2DArray> textureArray;
    bool creatingTexture = false;
    std::shared_ptr<engine::RenderTexture> tempRenderTexture;
    std::shared_ptr<engine::Texture2D> tempTexture;
    /// The icons highlighted now: an animal blueprint, a slot blueprint, an ability; none when clear.
    engine::Ref<engine::GameObject> hoveredBlueprint;
    engine::Ref<engine::GameObject> hoveredSpecificBlueprint;
    engine::Ref<engine::GameObject> hoveredAbility;
    /// The ability icons (its children, each named like an ability) and the colours of their states.
    engine::Ref<engine::GameObject> AbilityPanel;
    engine::Color AbilityCurrent = engine::Color::White;
    engine::Color AbilityToActivate{0.3f, 1.0f, 0.3f, 1.0f};
    engine::Color AbilityToDeActivate{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Color AbilityInactive{1.0f, 1.0f, 1.0f, 0.3f};
    engine::Color AbilityHidden{1.0f, 1.0f, 1.0f, 0.0f};
    /// Pictures named like abilities, shown for the animal of `OnShowAllAnimalAbilityInfo`.
    std::vector<engine::Ref<engine::GameObject>> AbilityImages;
    /// The animal buttons, each object named like its animal (set in the scene).
    engine::Ref<engine::GameObject> AnimalList;
    /// The five slot blueprints' images, each object named like its slot (set in the scene).
    engine::Ref<engine::Image> BlueprintArmLeftSprite;
    engine::Ref<engine::Image> BlueprintArmRightSprite;
    engine::Ref<engine::Image> BlueprintBodySprite;
    engine::Ref<engine::Image> BlueprintHeadSprite;
    engine::Ref<engine::Image> BlueprintLegsSprite;
    /// The animal whose slot blueprints are shown.
    std::string currentSelectedAnimal;
    /// The fifteen slot-and-channel buttons (set in the scene).
    std::vector<engine::Ref<FabricTooltipController>> FabricToolTipControllers;

    static void Reflect(engine::TypeBuilder<KnittingMachineUIController>& t);

    /// The tabs' names and scratch buffers; then as at every engage.
    void SetupPatcher();
    /// The Plain tab rebuilt and no fabric selected.
    void InitPatcher();
    /// Bound to the tabs (an `E_FabricType` value): the known fabrics of that kind listed.
    void OnSelectFabricType(int _type);
    /// Selects the fabric; the selected one again drops it (unless a patch runs).
    void OnSelectFabricItem(const FabricInfo& _info);
    void OnDeselectFabricItem();
    /// The selected fabric's array set directly on all five worn parts' `_colorName` channel.
    void OnFakeTexture(const std::string& _colorName);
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
    void OnPointerExitBlueprint();
    /// Every icon's state from the abilities Reduze has now and those the player knows.
    void OnSetAbilityPanel();
    /// Shows the pictures of `AbilityImages` that the parts of the animal named like `_object` grant.
    void OnShowAllAnimalAbilityInfo(engine::GameObject* _object);

protected:
    void Update() override;

private:
    void OnCancelBodyPartSelectionBecausePatching();
    /// The camouflage badge shows the fabric Reduze now wears most of.
    static void CheckForCamouflage(const CreatureController& _creature);
    static CreatureController* ReduzeCreature();
    static KnittingMachineController* CurrentMachine();
    /// Icons named in `_abilities` that are known but not worn would be added; worn ones not named
    /// would be removed. Icons already previewed are left alone.
    void ApplyPreview(const std::vector<std::string>& _abilities);
    void ReverseAbilityStates();
    /// The slot blueprint of `_slot`, and the blink components of every animal button and slot.
    KnittingMachineAnimalBlueprint* SlotBlueprint(E_BodyPart _slot) const;
};

} // namespace brisal
