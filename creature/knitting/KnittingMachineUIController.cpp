/*
 * Runs the fabric side of the knitting screen and the hover previews of its icons. Picking a tab
 * rebuilds the fabric list, picking an entry stores the selection, and a slot-and-channel click
 * turns that selection into a texture array on the worn part while the machine plays. Ability
 * icons, animal buttons and slot images are matched to catalogue data by object name, so renaming
 * a scene object breaks its link. Hover previews start from the states OnSetAbilityPanel gave the
 * icons, and the exit handlers reverse them. Managers, databases and Reduze's parts are looked up
 * at the moment of use and tested for null.
 */
#include "creature/knitting/KnittingMachineUIController.h"

#include "abilities/registry/AbilitiesDatabase.h"
#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/FabricTooltip.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "creature/assembly/CreatureController.h"
#include "creature/assembly/WornFabrics.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricArray.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/knitting/FabricItem.h"
#include "creature/knitting/KnittingMachineAbilityImageState.h"
#include "creature/knitting/KnittingMachineAnimalBlueprint.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/parts/BodyPart.h"
#include "creature/parts/BodyPartDatabase.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture2DArray.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineUIController)

namespace {

// Appends the enum names not yet listed and keeps first-seen order: {A, B} followed by abilities B
// and C gives {A, B, C}. Names rather than enum values are kept because the icons are compared by
// object name.
void AddDistinct(std::vector<std::string>& names, const std::vector<E_ReduzeAbility>& abilities) {
    for (E_ReduzeAbility ability : abilities) {
        std::string name = engine::EnumName(ability);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The abilities every part of `animal` grants, whether the player knows the animal or not.
std::vector<std::string> AnimalAbilities(const std::string& animal) {
    std::vector<std::string> names;
    // Without a catalogue the list stays empty, which callers treat as an animal that grants
    // nothing.
    if (BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get())
        for (const BodyPartInfo& entry : catalogue->BodyParts)
            if (entry.Name == animal && entry.BodyPart)
                AddDistinct(names, entry.BodyPart->ReduzeAbilityList);
    return names;
}

// The clip on the animator's first layer; empty when none plays.
std::string CurrentClip(const engine::Animator& animator) {
    const std::vector<engine::AnimatorClipInfo> clips = animator.GetCurrentAnimatorClipInfo(0);
    // The emptiness test must come before front(). An entry without a clip also counts as nothing
    // playing, and WaitForClip relies on that when it waits for the empty name.
    return clips.empty() || !clips.front().clip ? std::string() : clips.front().clip->name();
}

// Waits until `clip` plays on the animator's first layer (`clip` empty: until none plays). A clip
// that never comes, or an animator that goes away, ends the wait with a warning, so the screen is
// never held for good.
engine::Routine WaitForClip(engine::Ref<engine::Animator> animator, std::string clip) {
    // Both parameters are held by value, so they stay valid in the coroutine across its
    // suspensions.
    float waited = 0.0f;
    // The reference is tested again after each frame and before it is dereferenced, so an animator
    // destroyed during the wait ends the loop.
    while (animator && CurrentClip(*animator) != clip) {
        // The limit is tested before the next suspension. At 0.02 s a frame, the 10 s limit is
        // reached after about 500 frames.
        if (waited >= KnittingMachineUIController::kClipWaitLimit) {
            engine::Log::Warning(
                "[KnittingMachineUIController] the machine's animator did not play {} within {} s; "
                "going on",
                clip.empty() ? std::string("its clip-less idle") : "\"" + clip + "\"",
                KnittingMachineUIController::kClipWaitLimit);
            co_return;
        }
        co_await engine::NextFrame();
        // Added after resuming, so the sum covers frames that were really waited for; a clip
        // already playing costs no frame at all.
        waited += engine::Time::deltaTime();
    }
}

// A missing machine, swish object, clip or audio manager makes this a silent no-op, so callers may
// pass CurrentMachine() unchecked.
void PlaySwish(KnittingMachineController* machine, const std::shared_ptr<engine::AudioClip>& clip) {
    engine::GameObject* swish = machine ? machine->ParticleSystemSwish.Get() : nullptr;
    if (swish && clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, 0.4f, swish->transform()->position(),
                                          {.pitchShift = true, .parent = swish->transform()});
}

// Maps a slot to the object worn there. The result may be null for an empty slot, and a value
// outside the five slots falls through to null as well.
engine::GameObject* WornPart(const CreatureController& creature, E_BodyPart slot) {
    switch (slot) {
    case E_BodyPart::Legs:
        return creature.legs;
    case E_BodyPart::Body:
        return creature.body;
    case E_BodyPart::ArmLeft:
        return creature.armLeft;
    case E_BodyPart::ArmRight:
        return creature.armRight;
    case E_BodyPart::Head:
        return creature.head;
    }
    return nullptr;
}

// Follows slot, object, BodyPart and mesh renderer, and gives null as soon as one link is missing.
// Callers therefore need a single test to know whether the slot can be textured.
engine::SkinnedMeshRenderer* WornRenderer(const CreatureController& creature, E_BodyPart slot) {
    engine::GameObject* part = WornPart(creature, slot);
    const BodyPart* worn = part ? part->GetComponent<BodyPart>() : nullptr;
    return worn ? worn->OnGetSkinnedMeshRenderer() : nullptr;
}

// Visits direct children by index and rereads the count at each step. The visitor must not remove
// or reorder children, or the next index would skip one; changing their active state or components
// is fine.
template <class F>
void ForEachChild(engine::GameObject* parent, F&& visit) {
    if (!parent)
        return;
    engine::Transform* transform = parent->transform();
    for (int i = 0; i < transform->childCount(); ++i)
        visit(transform->GetChild(i)->gameObject());
}

} // namespace

// Lists what is exposed by name: the scene's references and tuning values, then the callable
// handlers. Running state such as runningPatches, the current selection and the hovered icons is
// deliberately kept apart from these fields.
void KnittingMachineUIController::Reflect(engine::TypeBuilder<KnittingMachineUIController>& t) {
    ENGINE_FIELD(GeneralPanel);
    ENGINE_FIELD(ExitButtonPanel);
    ENGINE_FIELD(Knitter);
    ENGINE_FIELD(Patcher);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(KnittingMachineOff);
    ENGINE_FIELD(KnitterAudio);
    ENGINE_FIELD(AnimalSelector);
    ENGINE_FIELD(BodyPartSelector);
    ENGINE_FIELD(AnimationTweenCanvas);
    ENGINE_FIELD(AnimationTweenColor);
    ENGINE_FIELD(AnimationTweenSizeDelta);
    ENGINE_FIELD(animalListColorActive);
    ENGINE_FIELD(animalListColorInactive);
    ENGINE_FIELD(thisScrollRect);
    ENGINE_FIELD(reduzeObject);
    ENGINE_FIELD(generalPanelSpeed);
    ENGINE_FIELD(abilityPanelSpeed);
    ENGINE_FIELD(bodyPartSelectorAnimationSpeed);
    ENGINE_FIELD(FabricToolTipControllers);
    ENGINE_FIELD(ControllerPatcherHelper);
    ENGINE_FIELD(FabricTypeSelectionTexts);
    ENGINE_FIELD(FabricTypeSelectionImage);
    ENGINE_FIELD(FabricTypeSelectionSprite);
    ENGINE_FIELD(FabricItemParentObject);
    ENGINE_FIELD(FabricItemObject);
    ENGINE_FIELD(FabricToolTip);
    ENGINE_FIELD(WooshDown);
    ENGINE_FIELD(WooshUp);
    ENGINE_FIELD(exitButtonPanelSpeed);
    ENGINE_FIELD(AbilityPanel);
    ENGINE_FIELD(AbilityCurrent);
    ENGINE_FIELD(AbilityToActivate);
    ENGINE_FIELD(AbilityToDeActivate);
    ENGINE_FIELD(AbilityInactive);
    ENGINE_FIELD(AbilityHidden);
    ENGINE_FIELD(AbilityImages);
    ENGINE_FIELD(AnimalList);
    ENGINE_FIELD(BlueprintArmLeftSprite);
    ENGINE_FIELD(BlueprintArmRightSprite);
    ENGINE_FIELD(BlueprintBodySprite);
    ENGINE_FIELD(BlueprintHeadSprite);
    ENGINE_FIELD(BlueprintLegsSprite);
    ENGINE_HANDLER(OnEngageKnittingMachineUI);
    ENGINE_HANDLER(OnDisengageKnittingMachineUI);
    ENGINE_HANDLER(OnExitKnittingMachine);
    ENGINE_HANDLER(OnAnimalSelection);
    ENGINE_HANDLER(OnSetBodyPart);
    ENGINE_HANDLER(OnCancelBodyPartSelection);
    ENGINE_HANDLER(OnSelectFabricType);
    // This handler and the two after it are the delayed steps started by name, so renaming one
    // also means changing the place that names it.
    ENGINE_HANDLER(OnEngageKnittingMachineUIDelay);
    ENGINE_HANDLER(OnAnimalSelectionDelay);
    ENGINE_HANDLER(FinishedKnittingDelay);
    ENGINE_HANDLER(OnPointerEnterBlueprint);
    ENGINE_HANDLER(OnPointerEnterSpecificBlueprint);
    ENGINE_HANDLER(OnPointerExitSpecificBlueprint);
    ENGINE_HANDLER(OnPointerEnterAbility);
    ENGINE_HANDLER(OnPointerExitAbility);
    ENGINE_HANDLER(OnPointerExitBlueprint);
    ENGINE_HANDLER(OnShowAllAnimalAbilityInfo);
}

// Looked up through the hub at each call rather than cached, so a routine that was suspended can
// ask again and get the present creature. Null when the anchors, Reduze or the component is
// missing.
CreatureController* KnittingMachineUIController::ReduzeCreature() {
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    engine::GameObject* reduze = anchors ? anchors->Reduze.Get() : nullptr;
    return reduze ? reduze->GetComponent<CreatureController>() : nullptr;
}

// Null without a HUD, without an open stand, or when the stand is of another type, since the
// dynamic_cast then fails.
KnittingMachineController* KnittingMachineUIController::CurrentMachine() {
    // The HUD holds the machine as the stand it opened; the stand is this folder's machine.
    return UIManager::Instance ? dynamic_cast<KnittingMachineController*>(UIManager::Instance->CurrentKnittingMachine.Get())
                               : nullptr;
}

void KnittingMachineUIController::CheckForCamouflage(const CreatureController& _creature) {
    UIManager* ui = UIManager::Instance.Get();
    CamouflageUIController* badge = ui ? ui->CamouflageUIController.Get() : nullptr;
    if (!badge)
        return;
    const std::string best = _creature.OnGetHighestFabricPercentage();
    const FabricDatabase* fabrics = FabricDatabase::Instance.Get();
    // An empty record stands for three cases at once: no dominant fabric, no catalogue, or an id
    // the catalogue gives no fabric for. All of them lead to hiding the badge below.
    const FabricInfo fabric =
        best != WornFabrics::kNoFabric && fabrics ? fabrics->OnReturnFabric(best) : FabricInfo{};
    if (fabric.Fabric)
        badge->OnShowCamouflage(fabric.Fabric->Albedo, fabric.Name, best);
    else
        badge->OnHideCamouflage();
}

void KnittingMachineUIController::SetupPatcher() {
    // The position in the list is used as the E_FabricType value, so the texts in the scene must
    // stand in enum order: entry 0 is labelled with the name of value 0, and so on.
    for (size_t i = 0; i < FabricTypeSelectionTexts.size(); ++i)
        if (engine::Text* text = FabricTypeSelectionTexts[i])
            text->text = engine::EnumName(static_cast<E_FabricType>(i));
    // Stops at the shorter of the two lists, so an image without a sprite of its own keeps the one
    // it has.
    for (size_t i = 0; i < FabricTypeSelectionImage.size() && i < FabricTypeSelectionSprite.size(); ++i)
        if (engine::Image* image = FabricTypeSelectionImage[i])
            image->SetSprite(FabricTypeSelectionSprite[i]);
    // The scratch buffers are created once and kept for later patches; the patch routine makes
    // them itself if it finds them absent.
    if (!tempRenderTexture)
        tempRenderTexture = FabricArray::MakeScratchTarget();
    if (!tempTexture)
        tempTexture = FabricArray::MakeScratchImage();
    InitPatcher();
}

void KnittingMachineUIController::InitPatcher() {
    if (ControllerPatcherHelper)
        ControllerPatcherHelper->SetActive(false);
    // Set to a kind other than Plain so that the next call gets past its same-kind return. Without
    // this, a list already showing Plain would not be rebuilt and would miss changes in the
    // catalogue.
    currentSelectedFabricType = E_FabricType::Other;
    OnSelectFabricType(static_cast<int>(E_FabricType::Plain));
    // Forces the flag on because OnDeselectFabricItem returns at once when nothing is selected.
    // This way the record, the tooltip and the helper are cleared whatever state they were left
    // in.
    selectedFabricItem = true;
    OnDeselectFabricItem();
}

// The value is cast without a range check; a number matching no fabric's kind simply produces an
// empty list. Choosing the tab already shown keeps its entries.
void KnittingMachineUIController::OnSelectFabricType(int _type) {
    const auto type = static_cast<E_FabricType>(_type);
    if (type == currentSelectedFabricType)
        return;
    OnCancelBodyPartSelectionBecausePatching();
    currentSelectedFabricType = type;
    engine::GameObject* parent = FabricItemParentObject;
    if (!parent)
        return;
    // Runs from the last child down, so the indices still to be visited stay valid whether a
    // destroyed child leaves its parent at once or later.
    for (int i = parent->transform()->childCount() - 1; i >= 0; --i)
        engine::Destroy(parent->transform()->GetChild(i)->gameObject());
    const FabricDatabase* catalogue = FabricDatabase::Instance.Get();
    engine::GameObject* entryTemplate = FabricItemObject;
    if (!catalogue || !entryTemplate)
        return;
    // Counts the entries placed by this call, not the parent's children or the catalogue position,
    // so fabrics of other kinds leave no gaps in the row.
    int index = 0;
    for (const FabricInfo& info : catalogue->OnReturnFabrics()) {
        if (!info.Fabric || info.Fabric->Type != type)
            continue;
        engine::GameObject* entry = engine::Instantiate(entryTemplate, parent->transform());
        entry->SetActive(true);
        entry->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
        // The list lays itself out: each entry one width and a gap along from the template's place.
        if (auto* rect = entry->GetComponent<engine::RectTransform>()) {
            // The copy starts at the template's position, so the offset is a plain multiple. With
            // a template at x 5 and a width of 90, the entries land at 5, 105 and 205.
            engine::Vector2 position = rect->anchoredPosition;
            position.x += static_cast<float>(index) * (rect->sizeDelta.x + 10.0f);
            rect->SetAnchoredPosition(position);
        }
        ++index;
        if (auto* item = entry->GetComponent<FabricItem>())
            item->OnSetInfo(this, info);
    }
}

void KnittingMachineUIController::OnSelectFabricItem(const FabricInfo& _info) {
    // Compares the fabric object, not the whole record. The flag is needed too: the cleared record
    // holds no fabric, so a record without one would otherwise look like the selected item.
    if (_info.Fabric.Get() == currentSelectedFabricItem.Fabric.Get() && selectedFabricItem) {
        // A second click drops the selection, but while a patch runs the click is ignored and the
        // selection stays.
        if (!runningPatcher)
            OnDeselectFabricItem();
        return;
    }
    OnCancelBodyPartSelectionBecausePatching();
    if (ControllerPatcherHelper)
        ControllerPatcherHelper->SetActive(true);
    // The record is stored before anything can be applied: both texture methods read the fabric
    // from here and take no fabric argument.
    currentSelectedFabricItem = _info;
    selectedFabricItem = true;
    engine::Log::Info("[KnittingMachineUIController] fabric {} selected",
                      _info.Fabric ? _info.Fabric->gameObject()->name() : std::string("(none)"));
    if (FabricTooltip* tooltip = FabricToolTip) {
        tooltip->OnSetupToolTip(_info.Fabric ? _info.Fabric->Albedo : nullptr);
        tooltip->gameObject()->SetActive(true);
        // The screen's canvas space is the screen in pixels: the picture sits where the pointer is.
        tooltip->transform()->SetPosition(engine::Input::mousePosition());
    }
}

void KnittingMachineUIController::OnDeselectFabricItem() {
    if (!selectedFabricItem)
        return;
    // Clearing the record as well as the flag matters, because OnFakeTexture looks at the record's
    // fabric and not at the flag.
    currentSelectedFabricItem = FabricInfo{};
    selectedFabricItem = false;
    if (FabricTooltip* tooltip = FabricToolTip)
        tooltip->gameObject()->SetActive(false);
    if (ControllerPatcherHelper)
        ControllerPatcherHelper->SetActive(false);
}

// Plays the machine down, bakes and applies the fabric, records it, then plays the machine up. The
// colour name is taken by value since the routine outlives the caller's argument, and the raw
// tooltip pointer is used before the first suspension and not after it.
engine::Routine
KnittingMachineUIController::OnSetNewTextureController(std::string _colorName, E_BodyPart _bodypart,
                                                       FabricTooltipController* _thisTooltip) {
    // A running knit blocks a patch, but another running patch does not: runningPatcher is left
    // out of this test so that patches can overlap.
    if (runningKnitter || creatingTexture || !selectedFabricItem || !currentSelectedFabricItem.Fabric)
        co_return;
    // Kept by reference: the selection may change while the machine plays.
    const engine::Ref<Fabric> fabric = currentSelectedFabricItem.Fabric;
    if (_thisTooltip)
        _thisTooltip->OnUpdateToolTip(fabric->Albedo);
    CreatureController* creature = ReduzeCreature();
    // Held as a reference object rather than a raw pointer, because the part may be replaced while
    // the machine plays; it is tested again after the wait.
    engine::Ref<engine::SkinnedMeshRenderer> renderer =
        creature ? WornRenderer(*creature, _bodypart) : nullptr;
    if (!renderer) {
        engine::Log::Warning(
            "[KnittingMachineUIController] Reduze wears no part with a mesh at {}: nothing patched",
            engine::EnumName(_bodypart));
        co_return;
    }
    // Counted after the last early exit. No co_return lies between here and the decrement at the
    // end, and one added there would leave the screen believing a patch still runs.
    ++runningPatches;
    runningPatcher = true;
    KnittingMachineController* machine = CurrentMachine();
    const engine::Ref<engine::Animator> animator = machine ? machine->KnittingMachineAnimator.Get() : nullptr;
    if (animator)
        animator->SetTrigger("EnablePatcher");
    PlaySwish(machine, WooshDown);
    // The texture changes once the machine has reached this clip. Without an animator the routine
    // goes straight on to the bake.
    if (animator)
        co_await WaitForClip(animator, "PatcherOff");

    // Both were valid before the wait but may have gone during it. If so, the bake is skipped
    // while the closing sound, the wait and the count below still run.
    if (fabric && renderer) {
        creatingTexture = true;
        if (!tempRenderTexture)
            tempRenderTexture = FabricArray::MakeScratchTarget();
        if (!tempTexture)
            tempTexture = FabricArray::MakeScratchImage();
        textureArray =
            FabricArray::Bake(*fabric, tempRenderTexture, tempTexture, "KnittingMachineUIController");
        creatingTexture = false;
        // The channel name completes the shader property, so "Red" writes to "_ArrayRed". The
        // shared material is changed, so whatever else uses that material shows the new fabric
        // too.
        if (std::shared_ptr<engine::Material> material = renderer->sharedMaterial())
            material->SetTexture("_Array" + _colorName, textureArray);
        // Fetched again because the raw pointer from before the wait may no longer be valid.
        creature = ReduzeCreature();
        if (creature) {
            const std::string& id = fabric->gameObject()->name();
            // Slot and channel together give one index into the worn fabrics. A colour name that
            // is not recognised falls back to channel 0. The stored id is the name of the fabric's
            // object.
            creature->AllFabricsUsed.Set(
                WornFabrics::Index(_bodypart, WornFabrics::ChannelIndex(_colorName).value_or(0)), id);
            if (FabricDatabase* catalogue = FabricDatabase::Instance.Get())
                catalogue->OnSaveUsedFabrics(engine::EnumName(_bodypart), _colorName, id);
            // Refreshed last, when both the creature and the catalogue have been given the new id.
            CheckForCamouflage(*creature);
        }
    }

    // Read again after the suspension: the visit may have ended meanwhile, in which case this is
    // null and the sound is skipped.
    machine = CurrentMachine();
    PlaySwish(machine, WooshUp);
    // The empty name waits until the first layer plays no clip, meaning the machine is back at
    // rest.
    if (animator)
        co_await WaitForClip(animator, "");
    if (engine::Engine* engine = engine::Engine::TryCurrent())
        engine->Assets().UnloadUnusedAssets();
    // With two overlapping patches the count goes from 2 to 1 when the first ends and
    // runningPatcher stays true; the second brings it to 0 and clears it. The lower bound keeps
    // the count from going negative if it was reset in between.
    runningPatches = std::max(0, runningPatches - 1);
    runningPatcher = runningPatches > 0;
}

// Applies the selection at once, with no machine animation, and leaves the worn-fabric records
// alone. All three textures must exist, otherwise nothing is changed.
void KnittingMachineUIController::OnFakeTexture(const std::string& _colorName) {
    const Fabric* fabric = currentSelectedFabricItem.Fabric;
    if (!fabric || !fabric->Albedo || !fabric->Normal || !fabric->Smoothness) {
        engine::Log::Warning(
            "[KnittingMachineUIController] no selected fabric with its three textures: the {} "
            "channel keeps its fabric",
            _colorName);
        return;
    }
    // Layers of a texture array share one size, and here the albedo sets it, so the normal and
    // smoothness textures have to match its width and height.
    const int width = fabric->Albedo->width();
    const int height = fabric->Albedo->height();
    auto array =
        std::make_shared<engine::Texture2DArray>(width, height, 3, engine::TextureFormat::RGBA32, true);
    // The order fixes the layer numbers: 0 albedo, 1 normal, 2 smoothness. Whatever samples the
    // array depends on it.
    const engine::Texture2D* layers[] = {fabric->Albedo.get(), fabric->Normal.get(),
                                         fabric->Smoothness.get()};
    for (int layer = 0; layer < 3; ++layer)
        array->SetPixels(layers[layer]->GetPixels(), layer);
    array->Apply();
    // Kept as a member before Reduze is looked up, so the latest array is held even when there is
    // no creature to put it on.
    textureArray = array;
    const CreatureController* creature = ReduzeCreature();
    if (!creature)
        return;
    // The worn parts share this one array; a slot with no part, mesh or material is passed over.
    for (E_BodyPart slot : WornFabrics::kSlotOrder)
        if (engine::SkinnedMeshRenderer* renderer = WornRenderer(*creature, slot))
            if (std::shared_ptr<engine::Material> material = renderer->sharedMaterial())
                material->SetTexture("_Array" + _colorName, textureArray);
}

// Changes the buttons' pictures and nothing on the creature. Both channel and slot must match, and
// empty references in the list are skipped.
void KnittingMachineUIController::OnSetControllerTooltips(const std::string& _colorName, E_BodyPart _bodyPart,
                                                          std::shared_ptr<engine::Texture> _texture) {
    for (const engine::Ref<FabricTooltipController>& button : FabricToolTipControllers)
        if (button && button->RGB == _colorName && button->ThisBodyPart == _bodyPart)
            button->OnUpdateToolTip(_texture);
}

// The outcome is fixed rather than random: the Elephant is chosen and three named fabrics go to
// the red, green and blue channels, then the five slots are set one after another.
engine::Routine KnittingMachineUIController::OnBuildRandomAnimal() {
    currentSelectedAnimal = "Elephant";
    const FabricDatabase* catalogue = FabricDatabase::Instance.Get();
    const std::pair<const char*, const char*> channels[] = {
        {"Leather27", "Red"}, {"Simple13", "Green"}, {"Simple17", "Blue"}};
    for (const auto& [id, channel] : channels) {
        const FabricInfo fabric = catalogue ? catalogue->OnReturnFabric(id) : FabricInfo{};
        if (!fabric.Fabric) {
            // The empty record would be selected and its absent textures read.
            engine::Log::Warning(
                "[KnittingMachineUIController] the fabric {} is not in the catalogue: the {} "
                "channel keeps its fabric",
                id, channel);
            continue;
        }
        // Selecting must come first, since OnFakeTexture takes the fabric from the current
        // selection.
        OnSelectFabricItem(fabric);
        OnFakeTexture(channel);
    }
    // After the credits no machine may have been visited this session: Reduze is found by the hub.
    if (!reduzeObject)
        if (CreatureController* creature = ReduzeCreature())
            reduzeObject = creature->gameObject();
    // The numbers 0 to 4 are passed as slot values. Five pauses of 0.1 s and the closing 2 s make
    // the routine last about 2.5 s, so a caller awaiting it resumes after the swaps were
    // requested.
    for (int slot = 0; slot < 5; ++slot) {
        OnSetBodyPart(slot);
        co_await engine::WaitForSeconds(0.1f);
    }
    co_await engine::WaitForSeconds(2.0f);
}

// Rebuilds every icon in two passes: the first decides worn, not worn or hidden, and the second
// fixes the result as the original state.
void KnittingMachineUIController::OnSetAbilityPanel() {
    const AbilitiesDatabase* registry = AbilitiesDatabase::Instance.Get();
    const BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get();
    ForEachChild(AbilityPanel, [&](engine::GameObject* icon) {
        // An earlier rebuild may have deactivated the icon, so it is switched on before its state
        // is decided again.
        icon->SetActive(true);
        auto* state = icon->GetComponent<KnittingMachineAbilityImageState>();
        if (!state)
            return;
        if (std::optional<E_ReduzeAbility> ability = engine::EnumFromName<E_ReduzeAbility>(icon->name())) {
            // Without a catalogue nothing counts as worn, and the icon is drawn as inactive.
            const bool worn =
                catalogue && std::find(catalogue->CurrentAbilities.begin(), catalogue->CurrentAbilities.end(),
                                       *ability) != catalogue->CurrentAbilities.end();
            if (worn)
                state->OnSetState(AbilityCurrent, KnittingMachineAbilityImageState::kCurrent);
            else
                state->OnSetState(AbilityInactive, KnittingMachineAbilityImageState::kInactive);
        }
        // The icon itself goes, not its picture: the next rebuild shows it whole once it is known.
        if (!registry || !Contains(registry->knownAbilities, icon->name())) {
            state->OnSetState(AbilityHidden, KnittingMachineAbilityImageState::kHidden);
            icon->SetActive(false);
        }
    });
    // Runs after the states above are final, hidden ones included, so a new state rule belongs in
    // the first pass.
    ForEachChild(AbilityPanel, [](engine::GameObject* icon) {
        if (auto* state = icon->GetComponent<KnittingMachineAbilityImageState>())
            state->OnSetOriginalState();
    });
}

// Treats the list as the full set Reduze would have. With A current and B inactive, a preview of
// {B} marks B as to be gained and A as to be lost; a current icon that is listed, an inactive one
// that is not, and a hidden one keep their state.
void KnittingMachineUIController::ApplyPreview(const std::vector<std::string>& _abilities) {
    ForEachChild(AbilityPanel, [&](engine::GameObject* icon) {
        auto* state = icon->GetComponent<KnittingMachineAbilityImageState>();
        if (!state)
            return;
        const bool listed = Contains(_abilities, icon->name());
        if (listed && state->order == KnittingMachineAbilityImageState::kInactive)
            state->OnSetState(AbilityToActivate, KnittingMachineAbilityImageState::kToActivate);
        else if (!listed && state->order == KnittingMachineAbilityImageState::kCurrent)
            state->OnSetState(AbilityToDeActivate, KnittingMachineAbilityImageState::kToDeActivate);
    });
}

// Shared by both blueprint exits. It goes over all icons, so the exits need not remember which
// ones the preview touched.
void KnittingMachineUIController::ReverseAbilityStates() {
    ForEachChild(AbilityPanel, [](engine::GameObject* icon) {
        if (auto* state = icon->GetComponent<KnittingMachineAbilityImageState>())
            state->OnReverseState();
    });
}

// Null when the slot has no image or the image's object lacks the component; callers test for it.
KnittingMachineAnimalBlueprint* KnittingMachineUIController::SlotBlueprint(E_BodyPart _slot) const {
    engine::Image* image = SlotImage(_slot);
    return image ? image->gameObject()->GetComponent<KnittingMachineAnimalBlueprint>() : nullptr;
}

// Previews wearing the whole animal: worn abilities it lacks are marked as lost. A null object
// just clears the remembered icon.
void KnittingMachineUIController::OnPointerEnterBlueprint(engine::GameObject* _object) {
    hoveredBlueprint = _object;
    if (!_object)
        return;
    auto* image = _object->GetComponent<engine::Image>();
    auto* blueprint = _object->GetComponent<KnittingMachineAnimalBlueprint>();
    // The highlight needs both components, but the preview below needs just the object's name and
    // runs without them.
    if (image && blueprint)
        image->SetColor(blueprint->_white);
    ApplyPreview(AnimalAbilities(_object->name()));
}

void KnittingMachineUIController::OnPointerExitBlueprint() {
    hoveredBlueprint.Reset();
    ReverseAbilityStates();
}

void KnittingMachineUIController::OnPointerEnterSpecificBlueprint(engine::GameObject* _object) {
    hoveredSpecificBlueprint = _object;
    if (!_object)
        return;
    // The object's name is parsed as the slot, so a name that matches no slot ends here with no
    // preview.
    const std::optional<E_BodyPart> slot = engine::EnumFromName<E_BodyPart>(_object->name());
    const BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get();
    if (!slot || !catalogue)
        return;
    // What Reduze would have after knitting this slot: the chosen animal's part there, and the
    // worn parts of the four others.
    std::vector<std::string> abilities;
    for (const BodyPartInfo& entry : catalogue->BodyParts) {
        if (!entry.BodyPart)
            continue;
        const bool thisSlot = entry.BodyPart->Type == *slot;
        // With Legs hovered, the chosen animal's legs count and the legs now worn do not, while
        // worn parts of the other slots do. An ability granted by two parts is listed once.
        if ((thisSlot && entry.Name == currentSelectedAnimal) || (!thisSlot && entry.Used))
            AddDistinct(abilities, entry.BodyPart->ReduzeAbilityList);
    }
    ApplyPreview(abilities);
}

void KnittingMachineUIController::OnPointerExitSpecificBlueprint() {
    hoveredSpecificBlueprint.Reset();
    ReverseAbilityStates();
}

// Shows where an ability can be found. While the animal list is in use, the buttons of granting
// animals blink; with the slot selector open, the chosen animal's granting slots blink instead.
void KnittingMachineUIController::OnPointerEnterAbility(engine::GameObject* _object) {
    hoveredAbility = _object;
    if (!_object)
        return;
    const std::optional<E_ReduzeAbility> ability = engine::EnumFromName<E_ReduzeAbility>(_object->name());
    const BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get();
    if (!ability || !catalogue)
        return;
    ForEachChild(AnimalList, [&](engine::GameObject* button) {
        for (const BodyPartInfo& entry : catalogue->BodyParts) {
            if (entry.Name != button->name() || !entry.BodyPart)
                continue;
            const std::vector<E_ReduzeAbility>& grants = entry.BodyPart->ReduzeAbilityList;
            if (std::find(grants.begin(), grants.end(), *ability) == grants.end())
                continue;
            // Stays null for other animals while the selector is open, so nothing blinks for them.
            // An animal with several granting parts reaches OnHighlight more than once for the
            // same button, so that call has to bear repetition.
            KnittingMachineAnimalBlueprint* blink = nullptr;
            if (!isBodyPartSelector)
                blink = button->GetComponent<KnittingMachineAnimalBlueprint>();
            else if (entry.Name == currentSelectedAnimal)
                blink = SlotBlueprint(entry.BodyPart->Type);
            if (blink)
                blink->OnHighlight();
        }
    });
}

// Clears both the animal buttons and the slot blueprints whatever the mode, because the selector
// may have opened or closed since the pointer entered.
void KnittingMachineUIController::OnPointerExitAbility() {
    hoveredAbility.Reset();
    ForEachChild(AnimalList, [](engine::GameObject* button) {
        if (auto* blink = button->GetComponent<KnittingMachineAnimalBlueprint>())
            blink->OnNormal();
    });
    for (E_BodyPart slot :
         {E_BodyPart::Legs, E_BodyPart::Body, E_BodyPart::ArmLeft, E_BodyPart::ArmRight, E_BodyPart::Head})
        if (KnittingMachineAnimalBlueprint* blink = SlotBlueprint(slot))
            blink->OnNormal();
}

void KnittingMachineUIController::OnShowAllAnimalAbilityInfo(engine::GameObject* _object) {
    // A null object gives an empty list, so the loop below then hides every picture.
    const std::vector<std::string> abilities =
        _object ? AnimalAbilities(_object->name()) : std::vector<std::string>{};
    std::string shown;
    for (const engine::Ref<engine::GameObject>& picture : AbilityImages) {
        if (!picture)
            continue;
        // Hidden first and shown again on a match, so pictures left from the previously shown
        // animal do not remain.
        picture->SetActive(false);
        if (Contains(abilities, picture->name())) {
            picture->SetActive(true);
            // Builds the log text with a separator before each name but the first, for example "A,
            // B".
            shown += (shown.empty() ? "" : ", ") + picture->name();
        }
    }
    engine::Log::Debug("[KnittingMachineUIController] {}'s ability pictures: {}",
                      _object ? _object->name() : std::string("(none)"),
                      shown.empty() ? std::string("none") : shown);
}

} // namespace brisal
