#pragma once
// The knitting machine's screen: opened and closed by the machine visit, its panels fading per
// control scheme, the first-visit narration; the knitter (the known animals, the slot selector and
// the knit that swaps one of Reduze's parts while the machine plays), the patcher (the fabric a
// slot-and-channel button bakes into a part's colour channel) and the ability previews.

#include "characters/fronts/MachineScreens.h"
#include "core/common/E_BodyPart.h"
#include "core/common/E_FabricType.h"
#include "creature/fabrics/FabricInfo.h"
#include "creature/parts/BodyPartInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class CanvasGroup;
class RenderTexture;
class ScrollRect;
class Sprite;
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

class KnittingMachineUIController : public KnittingScreen {
    ENGINE_COMPONENT(KnittingMachineUIController, KnittingScreen)
public:
    /// The whole screen, the exit button's panel, the knitter's and the patcher's sides (set in the
    /// scene). The ability icons' panel fades through a canvas group on `AbilityPanel`.
    engine::Ref<engine::CanvasGroup> GeneralPanel;
    engine::Ref<engine::CanvasGroup> ExitButtonPanel;
    engine::Ref<engine::CanvasGroup> Knitter;
    engine::Ref<engine::CanvasGroup> Patcher;
    /// The narration of the first visit ever (set in the scene).
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// The machine going quiet on engage and exit, and the knitter's sound (set in the scene).
    std::shared_ptr<engine::AudioClip> KnittingMachineOff;
    std::shared_ptr<engine::AudioClip> KnitterAudio;
    /// The animal list's tint and the slot selector, with the curves and colours they are drawn by.
    engine::Ref<engine::Image> AnimalSelector;
    engine::Ref<engine::CanvasGroup> BodyPartSelector;
    engine::AnimationCurve AnimationTweenCanvas = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve AnimationTweenColor = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve AnimationTweenSizeDelta = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Color animalListColorActive = engine::Color::White;
    engine::Color animalListColorInactive{0.5f, 0.5f, 0.5f, 1.0f};
    /// The fabric list's scroll view, shown only while the screen is open.
    engine::Ref<engine::ScrollRect> thisScrollRect;
    /// Reduze's object, written at every engage (and set in the scene for the tutorial repair).
    engine::Ref<engine::GameObject> reduzeObject;
    /// The animals whose buttons are shown; names are only ever added.
    std::vector<std::string> KnownBlueprintAnimalList;
    /// Target opacities of the panels and their approach rates per second.
    float generalAlphaLerp = 0.0f;
    float generalPanelSpeed = 0.5f;
    float exitButtonPanelAlphaLerp = 0.0f;
    float exitButtonPanelSpeed = 1.5f;
    float abilityPanelAlphaLerp = 1.0f;
    float abilityPanelSpeed = 1.5f;
    /// The pointer in viewport coordinates, refreshed every frame.
    engine::Vector3 mousePosition{0.0f, 0.0f, 0.0f};
    /// Copy of the saved first-visit flag ("firstEnter", one for the whole game).
    bool firstEnter = false;
    /// The slot selector's animation: its rate per second and its position 0..1.
    float bodyPartSelectorAnimationSpeed = 2.0f;
    float t = 0.0f;
    /// The body-part catalogue's own list (not a copy), taken at the first frame.
    std::vector<BodyPartInfo>* allAnimals = nullptr;
    // isBodyPartSelector, runningKnitter and runningPatcher are the screen's (KnittingScreen).
    /// The part object chosen for the last knit.
    engine::Ref<engine::GameObject> selectedBodyPart;
    /// Patches may overlap: `runningPatcher` stays set while any of `runningPatches` runs.
    int runningPatches = 0;
    /// During a knit's animation further slot clicks swap their parts at once.
    bool allowedSpeedHack = false;
    /// The tutorial repair is under way.
    bool fixingReduze = false;
    /// Seconds a knit or patch waits for a machine clip (or a build) before it goes on without it.
    static constexpr float kClipWaitLimit = 10.0f;

    /// The patcher (set in the scene): the helper shown while a fabric is selected, the fabric-kind
    /// tabs' texts, the list's parent and entry template, the tooltip following the pointer, and the
    /// machine's sounds going down and up.
    engine::Ref<engine::GameObject> ControllerPatcherHelper;
    std::vector<engine::Ref<engine::Text>> FabricTypeSelectionTexts;
    std::vector<engine::Ref<engine::Image>> FabricTypeSelectionImage;
    std::vector<std::shared_ptr<engine::Sprite>> FabricTypeSelectionSprite;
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
                                              FabricTooltipController* _thisTooltip) override;
    /// Every slot-and-channel button of `_colorName` ("Red", "Green" or "Blue") and `_bodyPart`
    /// shows `_texture` (the fabric Reduze now wears there).
    void OnSetControllerTooltips(const std::string& _colorName, E_BodyPart _bodyPart,
                                 std::shared_ptr<engine::Texture> _texture);
    /// Opens the screen for Reduze; closes it.
    void OnEngageKnittingMachineUI(engine::GameObject* _reduzeObject) override;
    void OnDisengageKnittingMachineUI() override;
    /// The screen's own exit: refused while a knit or patch runs, else the machine is left.
    void OnExitKnittingMachine();
    /// The knitter: the known animals' buttons shown (never hidden again), an animal's slot
    /// blueprints opened, the selector closed, and a slot clicked (an `E_BodyPart` value).
    void InitKnitter();
    void OnAnimalSelection(engine::GameObject* _animal);
    void OnCancelBodyPartSelection();
    void OnCancelBodyPartSelectionBecausePatching();
    void OnSetBodyPart(int _slot);
    /// Delayed steps by name: the engage's focus and sound, the focus on the head slot, the swish up.
    void OnEngageKnittingMachineUIDelay();
    void OnAnimalSelectionDelay();
    void FinishedKnittingDelay();
    /// The camouflage badge shows the fabric Reduze now wears most of.
    void CheckForCamouflage();
    /// The scripted repair of the first visit; Reduze built from random known parts and fabrics.
    engine::Routine OnFixTutorialReduze() override;
    engine::Routine OnBuildRandomAnimal() override;
    /// The hover highlights and their clearing.
    void OnPointerEnterBlueprint(engine::GameObject* _object) override;
    void OnPointerEnterSpecificBlueprint(engine::GameObject* _object) override;
    void OnPointerExitSpecificBlueprint() override;
    void OnPointerEnterAbility(engine::GameObject* _object) override;
    void OnPointerExitAbility() override;
    void OnPointerExitBlueprint();
    /// Every icon's state from the abilities Reduze has now and those the player knows.
    void OnSetAbilityPanel();
    /// Shows the pictures of `AbilityImages` that the parts of the animal named like `_object` grant.
    void OnShowAllAnimalAbilityInfo(engine::GameObject* _object);

protected:
    void Start() override;
    void Update() override;

private:
    /// One knit of `_slot`: the machine's knitter animation around the swap of that part.
    engine::Routine Knit(E_BodyPart _slot);
    /// The catalogue entry of `_animal`'s part for `_slot`; null when the animal has none there.
    const BodyPartInfo* FindPart(const std::string& _animal, E_BodyPart _slot) const;
    /// The frame's panel rules.
    void AnimatePanels();
    void AnimateExitPanel(bool _controller, bool _rightHeld);
    void AnimateAbilityPanel(bool _rightHeld);
    void AnimateBodyPartSelector();
    void DrawBodyPartSelector(float _t);
    /// The first animal button whose animal is known; null when none.
    engine::GameObject* FirstKnownAnimal() const;
    void SetAnimalButtonsInteractable(bool _value);
    static bool UnderController();
    static void CheckForCamouflage(const CreatureController& _creature);
    static CreatureController* ReduzeCreature();
    static KnittingMachineController* CurrentMachine();
    /// Icons named in `_abilities` that are known but not worn would be added; worn ones not named
    /// would be removed. Icons already previewed are left alone.
    void ApplyPreview(const std::vector<std::string>& _abilities);
    void ReverseAbilityStates();
    /// The slot blueprint's image of `_slot`, and its blink component.
    engine::Image* SlotImage(E_BodyPart _slot) const;
    KnittingMachineAnimalBlueprint* SlotBlueprint(E_BodyPart _slot) const;
};

} // namespace brisal
