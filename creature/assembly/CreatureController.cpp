/*
 * Builds the character Reduze from five separate parts, hangs the copies on each other's sockets
 * and dresses them in fabrics over the following frames. Start takes the parts in use from
 * BodyPartDatabase and OnCreateCharacter swaps one of them; both go through InstantiateCharacter,
 * which starts the coroutine CreateAllTextures, and then rebuild the look-at chain on the new
 * copies. The dressing reads fabric ids from FabricDatabase, bakes texture arrays into the slot
 * materials and records the ids in AllFabricsUsed. The camouflage badge and the saving in
 * OnExitKnittingMachine read that record.
 */
#include "creature/assembly/CreatureController.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/look/FootstepsFX.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/Layer.h"
#include "core/options/GraphicsOptions.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricArray.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "creature/parts/BodyPart.h"
#include "creature/parts/BodyPartDatabase.h"
#include "creature/skinning/SkinnedCollisionHelper.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture2DArray.h"
#include "engine/solvers/LookAtSolver.h"
#include "engine/solvers/SpringBone.h"

#include <algorithm>
#include <array>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CreatureController)

void CreatureController::Reflect(engine::TypeBuilder<CreatureController>& t) {
    ENGINE_FIELD(ReduzeRoot);
    ENGINE_FIELD(CharacterScale);
    ENGINE_FIELD(LegsMaterial);
    ENGINE_FIELD(BodyMaterial);
    ENGINE_FIELD(LeftArmMaterial);
    ENGINE_FIELD(RightArmMaterial);
    ENGINE_FIELD(HeadMaterial);
    ENGINE_FIELD(WalkFootstepAudio);
    ENGINE_FIELD(RunFootstepAudio);
    ENGINE_FIELD(FlyWingsAudio);
    ENGINE_FIELD(legs);
    ENGINE_FIELD(body);
    ENGINE_FIELD(armLeft);
    ENGINE_FIELD(armRight);
    ENGINE_FIELD(head);
    ENGINE_FIELD(CreatingReduze);
}

namespace {

constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 10.0f;

/// A part's own textures: path suffix and the slot material's property.
struct PartTexture {
    const char* suffix;
    const char* property;
};
// CreateTextures puts the result of load i under the property of entry i, so suffix and property
// must stay paired. A part named X in a slot named S loads Rivarere/X/X_S_CS into _ColorSplitter.
constexpr std::array<PartTexture, 4> kPartTextures{{{"_CS", "_ColorSplitter"},
                                                    {"_Normal", "_Normal_HighPoly"},
                                                    {"_Overlay_Albedo", "_Albedo_Overlay"},
                                                    {"_Overlay_Normal", "_Normal_Overlay"}}};

std::string ArrayProperty(std::string_view channel) {
    return "_Array" + std::string(channel);
}

engine::Animator* FirstAnimator(const engine::Ref<engine::GameObject>& part) {
    if (!part)
        return nullptr;
    engine::Animator* animator = part->GetComponentInChildren<engine::Animator>(true);
    if (!animator)
        engine::Log::Info("can't find legs animator");
    return animator;
}

BodyPart* PartOf(engine::GameObject* object) {
    return object ? object->GetComponent<BodyPart>() : nullptr;
}

void SetLayerBelow(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform()->Children())
        SetLayerBelow(*child->gameObject(), layer);
}

/// Every active object of `root`'s hierarchy (itself included) whose name passes `match`, in
/// hierarchy order.
void Collect(engine::GameObject* root, const std::function<bool(const std::string&)>& match,
             std::vector<engine::Transform*>& out) {
    // An inactive object ends the descent, which loses nothing: its children are inactive in the
    // hierarchy too.
    if (!root || !root->activeInHierarchy())
        return;
    if (match(root->name()))
        out.push_back(root->transform());
    for (engine::Transform* child : root->transform()->Children())
        Collect(child->gameObject(), match, out);
}

void AddFootstepEvent(engine::AnimationClip& clip, float time, const char* function) {
    engine::AnimationEvent event;
    event.time = time;
    event.functionName = engine::Name(function);
    clip.AddEvent(std::move(event));
}

} // namespace

// Without a ReduzeRoot the result is empty, which lets callers loop without a test. The definition
// is in this source file, so other source files cannot instantiate the template.
template <class T>
std::vector<T*> CreatureController::BelowRoot() const {
    return ReduzeRoot ? ReduzeRoot->GetComponentsInChildren<T>(true) : std::vector<T*>{};
}

// --- Life cycle ------------------------------------------------------------------------------

void CreatureController::Awake() {
    // Both scratch objects are made once and lent to every FabricArray::Bake call below, so they
    // must exist before Start begins a dressing.
    tempRenderTexture = FabricArray::MakeScratchTarget();
    tempTexture = FabricArray::MakeScratchImage();
    lookAtIK = GetComponent<engine::LookAtSolver>();
}

void CreatureController::Start() {
    BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get();
    if (!catalogue) {
        LogWarning("no BodyPartDatabase: Reduze keeps the parts he has");
        return;
    }
    if (!ReduzeRoot) {
        LogError("field 'ReduzeRoot' is not set: Reduze cannot be built");
        return;
    }
    // A new region dresses every channel afresh.
    RemoveChannelArrays();
    InstantiateCharacter(catalogue->OnGetCurrentBodyPart(E_BodyPart::Legs),
                         catalogue->OnGetCurrentBodyPart(E_BodyPart::Body),
                         catalogue->OnGetCurrentBodyPart(E_BodyPart::ArmLeft),
                         catalogue->OnGetCurrentBodyPart(E_BodyPart::ArmRight),
                         catalogue->OnGetCurrentBodyPart(E_BodyPart::Head));
    SetupLookAtChain();
}

// --- Building --------------------------------------------------------------------------------

std::shared_ptr<engine::Material>& CreatureController::MaterialOf(E_BodyPart slot) {
    // Hands out the member itself, not a copy of the pointer. The head is the fallback, so a value
    // outside the enum also yields HeadMaterial.
    switch (slot) {
    case E_BodyPart::Legs: return LegsMaterial;
    case E_BodyPart::Body: return BodyMaterial;
    case E_BodyPart::ArmLeft: return LeftArmMaterial;
    case E_BodyPart::ArmRight: return RightArmMaterial;
    case E_BodyPart::Head: break;
    }
    return HeadMaterial;
}

// Returns a reference so that SetPixelsToArray can replace the member. There is one array per
// channel, not per slot: the member holds the one last used for that channel, while the materials
// of other slots may hold different ones.
std::shared_ptr<engine::Texture2DArray>& CreatureController::ArrayOf(int channel) {
    return channel == 0 ? textureArrayRed : channel == 1 ? textureArrayGreen : textureArrayBlue;
}

// CreateTextures skips any channel whose material already holds an array, so arrays left in the
// materials would hide the stored fabrics. Start clears them for that reason; OnCreateCharacter
// does not, and the new part then shows the arrays its slot already wears.
void CreatureController::RemoveChannelArrays() {
    for (E_BodyPart slot : WornFabrics::kSlotOrder)
        if (const std::shared_ptr<engine::Material>& material = MaterialOf(slot))
            for (const char* channel : WornFabrics::kChannelNames)
                material->SetTexture(ArrayProperty(channel), nullptr);
}

engine::GameObject* CreatureController::PlacePart(engine::GameObject* part, engine::GameObject* socket,
                                                  E_BodyPart slot, float scale) {
    const std::string slotName = engine::EnumName(slot);
    if (!part) {
        LogError("no part for the slot {}: Reduze is built without it", slotName);
        return nullptr;
    }
    // Happens when the part that should carry the socket is missing or has none set. Start and
    // OnCreateCharacter have checked ReduzeRoot before building, so the fallback exists.
    if (!socket) {
        LogError("no socket for the slot {} ('{}'): it hangs on ReduzeRoot", slotName, part->name());
        socket = ReduzeRoot.Get();
    }
    engine::Transform* at = socket->transform();
    engine::GameObject* copy = engine::Instantiate(part, at);
    if (!copy)
        return nullptr;
    // Every copy has the world scale of Reduze's size, whatever its socket's scale.
    const engine::Vector3 parentScale = at->lossyScale();
    // With scale 2 and a socket at world scale 0.5 the local scale becomes 4, and 4 * 0.5 gives 2
    // again. An axis at 0 cannot be divided by and takes the plain scale.
    auto divide = [scale](float by) { return by != 0.0f ? scale / by : scale; };
    copy->transform()->SetLocalScale({divide(parentScale.x), divide(parentScale.y), divide(parentScale.z)});
    copy->transform()->SetPositionAndRotation(at->position(), at->rotation());
    copy->SetActive(true);
    return copy;
}

void CreatureController::InstantiateCharacter(engine::GameObject* _legs, engine::GameObject* _body,
                                              engine::GameObject* _armLeft, engine::GameObject* _armRight,
                                              engine::GameObject* _head) {
    CreatingReduze = true;
    // Keeps a zero or negative CharacterScale from flattening or mirroring the figure: 0 builds at
    // 0.1, and 25 at 10. The root is scaled before any part is placed, because PlacePart divides
    // by the world scale it finds.
    const float scale = std::clamp(CharacterScale, kMinScale, kMaxScale);
    ReduzeRoot->transform()->SetLocalScale({scale, scale, scale});

    // The list is copied because destroying a child changes the root's own. Destruction is
    // immediate so that the searches below ReduzeRoot later in this method find the new parts
    // alone; the arguments must therefore not be children of ReduzeRoot.
    const std::vector<engine::Transform*> previous = ReduzeRoot->transform()->Children();
    for (engine::Transform* child : previous)
        engine::DestroyImmediate(child->gameObject());

    // The order is fixed by the sockets: the body's is on the legs copy, those of the arms and
    // head are on the body copy. With the legs missing, the body hangs on ReduzeRoot and the other
    // three can still find their sockets.
    legs = PlacePart(_legs, ReduzeRoot.Get(), E_BodyPart::Legs, scale);
    const auto* legsInfo = legs ? legs->GetComponent<BodyPart_Legs_I>() : nullptr;
    body = PlacePart(_body, legsInfo ? legsInfo->Socket_Body.Get() : nullptr, E_BodyPart::Body, scale);
    const auto* bodyInfo = body ? body->GetComponent<BodyPart_Body_I>() : nullptr;
    armLeft = PlacePart(_armLeft, bodyInfo ? bodyInfo->Socket_LeftArm.Get() : nullptr, E_BodyPart::ArmLeft, scale);
    armRight =
        PlacePart(_armRight, bodyInfo ? bodyInfo->Socket_RightArm.Get() : nullptr, E_BodyPart::ArmRight, scale);
    head = PlacePart(_head, bodyInfo ? bodyInfo->Socket_Head.Get() : nullptr, E_BodyPart::Head, scale);

    // Forgets the previous build's record, so that leaving the machine early cannot save its
    // fabrics for the new parts.
    AllFabricsUsed.Clear();
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (hub) {
        const int layer = Layer::GetLayerMask(hub->ReduzeLayerMask);
        // A negative layer leaves the hierarchy as it is. DisableReduzeSFX, raised next, stays up
        // until CreateAllTextures reaches its end.
        if (layer >= 0)
            SetLayerBelow(*ReduzeRoot, layer);
        hub->DisableReduzeSFX = true;
    }

    // A dressing still running for the previous parts ends unfinished; this one starts over.
    StopAllCoroutines();
    // Cannot finish within this call, as it waits a frame after the body's last channel; the setup
    // below must not count on fabrics or materials being in place.
    StartCoroutine(CreateAllTextures());

    // Takes the originals handed in, not the copies just made, and null for a missing part.
    // OnCreateCharacter later finds the worn parts through the same catalogue.
    if (BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get())
        catalogue->OnSetCurrentBodyParts(PartOf(_legs), PartOf(_body), PartOf(_armLeft), PartOf(_armRight),
                                         PartOf(_head));
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnUpdateReduzeAbilityButtons();
    if (auto* movement = GetComponent<PlayerMovementController>())
        movement->OnSetAnimators();

    SetupPointerColliders();
    PlaceHeadAnchor();
    // A swap made on the knitting screen brings in fresh copies whose added colliders are still
    // off and whose spring bones have not been stopped, so the entry is repeated. It has to follow
    // SetupPointerColliders, which adds the colliders it turns on.
    if (hub && hub->CurrentCharacterState == E_CharacterStates::InKnittingMachine) {
        hub->OnEnteredKnittingMachine();
        OnEnterKnittingMachine();
    }
    AddFootstepEvents();
    SetupSpringBones();
    if (hub) {
        hub->OnSetupReduzeAbilities();
        hub->OnSetupAbilitiesRovuza();
    }

    auto nameOf = [](const engine::GameObject* part) { return part ? part->name() : std::string("none"); };
    LogInfo("built from {}, {}, {}, {}, {}", nameOf(_legs), nameOf(_body), nameOf(_armLeft),
            nameOf(_armRight), nameOf(_head));
}

// Adds only what a renderer lacks, so a part that brings its own collider or helper keeps it as it
// is. Those added start disabled and are switched together by SetPointable.
void CreatureController::SetupPointerColliders() const {
    for (engine::SkinnedMeshRenderer* renderer : BelowRoot<engine::SkinnedMeshRenderer>()) {
        renderer->updateWhenOffscreen = true;
        engine::GameObject* object = renderer->gameObject();
        if (!object->GetComponent<engine::MeshCollider>()) {
            auto* collider = object->AddComponent<engine::MeshCollider>();
            collider->SetEnabled(false);
            // The mesh as stored until the helper gives it the posed one.
            collider->SetSharedMesh(renderer->sharedMesh);
        }
        if (!object->GetComponent<SkinnedCollisionHelper>())
            object->AddComponent<SkinnedCollisionHelper>()->SetEnabled(false);
    }
}

void CreatureController::PlaceHeadAnchor() const {
    auto* anchors = GetComponent<ReduzeLocations>();
    if (!anchors || !anchors->Head)
        return;
    engine::Transform* anchor = anchors->Head->transform();
    anchor->SetLocalPosition({0.0f, 0.0f, 0.2f});
    const auto* bodyInfo = body ? body->GetComponent<BodyPart_Body_I>() : nullptr;
    if (!bodyInfo || !bodyInfo->Socket_Head)
        return;
    // Only the height comes from the socket: the anchor's x and z stay where the local offset of
    // 0.2 along z put them. With the anchor at world (1, 3, 5) and the socket at height 4, it ends
    // at (1, 4, 5).
    engine::Vector3 at = anchor->position();
    at.y = bodyInfo->Socket_Head->transform()->position().y;
    anchor->SetPosition(at);
}

void CreatureController::AddFootstepEvents() {
    // Without a legs animator there is nothing to hang the sounds on.
    engine::Animator* animator = GetLegsAnimator();
    if (!animator)
        return;
    engine::GameObject* object = animator->gameObject();
    auto* footsteps = object->GetComponent<FootstepsFX>();
    if (!footsteps)
        footsteps = object->AddComponent<FootstepsFX>();
    footsteps->OnSetup(WalkFootstepAudio, RunFootstepAudio, FlyWingsAudio);

    const std::shared_ptr<engine::AnimatorController>& controller = animator->runtimeAnimatorController();
    if (!controller)
        return;
    // Clips are shared assets that outlive the copies: one holding an event at 0.1 s has its
    // events from an earlier build.
    for (const std::shared_ptr<engine::AnimationClip>& clip : controller->animationClips()) {
        if (!clip || clip->HasEventAt(0.1f))
            continue;
        const std::string& name = clip->name();
        // Every branch adds an event at 0.1 s, which is the mark tested above; a branch without
        // one would add its events again at each build. Clips of other names are left alone.
        if (name == "Walk") {
            AddFootstepEvent(*clip, 0.1f, "OnWalkFootstepsFX");
            AddFootstepEvent(*clip, 1.0f, "OnWalkFootstepsFX");
        } else if (name == "Run") {
            AddFootstepEvent(*clip, 0.1f, "OnRunFootstepsFX");
            AddFootstepEvent(*clip, 1.0f, "OnRunFootstepsFX");
        } else if (name == "Fly") {
            AddFootstepEvent(*clip, 0.1f, "OnFlyWingsFX");
        }
    }
}

void CreatureController::SetupSpringBones() const {
    // Searches from this component's own object, so bones in its hierarchy outside ReduzeRoot are
    // set as well. The enabled state is not touched, which matters because OnEnterKnittingMachine
    // may just have switched the bones off.
    for (engine::SpringBone* bone : gameObject()->GetComponentsInChildren<engine::SpringBone>(true)) {
        bone->updateRate = 30;
        bone->useUnscaledTime = true;
    }
}

void CreatureController::SetupLookAtChain() {
    engine::LookAtSolver* solver = lookAtIK.Get();
    if (!solver)
        return;
    std::vector<engine::Transform*> spine;
    // Any name containing Spine counts, with case observed: Spine_01 passes, spine_01 does not.
    // The eyes need their exact names. A missing body or head gives an empty list.
    Collect(body.Get(), [](const std::string& name) { return name.find("Spine") != std::string::npos; }, spine);
    std::vector<engine::Transform*> eyes;
    Collect(head.Get(), [](const std::string& name) { return name == "Eye_Right" || name == "Eye_Left"; }, eyes);
    solver->SetChain(spine, head ? head->transform() : nullptr, eyes, transform());
}

void CreatureController::OnCreateCharacter(engine::GameObject* bodyPart, E_BodyPart bodyPartType) {
    if (BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get()) {
        // Reads the worn parts before the build, which reports the new set to the catalogue. If
        // two used entries share a type the later one wins; if a type has none, the member keeps
        // what an earlier call put there.
        for (const BodyPartInfo& entry : catalogue->BodyParts) {
            const BodyPart* part = entry.BodyPart.Get();
            if (!entry.Used || !part)
                continue;
            switch (part->Type) {
            case E_BodyPart::ArmLeft: _oldArmLeft = part->gameObject(); break;
            case E_BodyPart::ArmRight: _oldArmRight = part->gameObject(); break;
            case E_BodyPart::Body: _oldBody = part->gameObject(); break;
            case E_BodyPart::Head: _oldHead = part->gameObject(); break;
            case E_BodyPart::Legs: _oldLegs = part->gameObject(); break;
            }
        }
    }
    if (!ReduzeRoot) {
        LogError("field 'ReduzeRoot' is not set: Reduze cannot be built");
    } else {
        // The new part takes its own slot and the other four are built again from their originals,
        // since the build removes every copy. A null bodyPart leaves that slot empty, with an
        // error logged.
        switch (bodyPartType) {
        case E_BodyPart::Legs:
            InstantiateCharacter(bodyPart, _oldBody, _oldArmLeft, _oldArmRight, _oldHead);
            break;
        case E_BodyPart::Body:
            InstantiateCharacter(_oldLegs, bodyPart, _oldArmLeft, _oldArmRight, _oldHead);
            break;
        case E_BodyPart::ArmLeft:
            InstantiateCharacter(_oldLegs, _oldBody, bodyPart, _oldArmRight, _oldHead);
            break;
        case E_BodyPart::ArmRight:
            InstantiateCharacter(_oldLegs, _oldBody, _oldArmLeft, bodyPart, _oldHead);
            break;
        case E_BodyPart::Head:
            InstantiateCharacter(_oldLegs, _oldBody, _oldArmLeft, _oldArmRight, bodyPart);
            break;
        }
    }
    SetupLookAtChain();
}

// --- Questions about the parts ---------------------------------------------------------------

engine::Animator* CreatureController::GetLegsAnimator() const {
    // Looked up at each call, because every build replaces the copies and an animator kept from
    // before would be gone.
    return FirstAnimator(legs);
}

engine::Animator* CreatureController::GetLarmAnimator() const {
    return FirstAnimator(armLeft);
}

engine::Animator* CreatureController::GetRarmAnimator() const {
    return FirstAnimator(armRight);
}

BodyPart_Legs_I* CreatureController::GetLegsInfo() const {
    return legs ? legs->GetComponent<BodyPart_Legs_I>() : nullptr;
}

BodyPart* CreatureController::GetLeftArmInfo() const {
    return armLeft ? armLeft->GetComponent<BodyPart>() : nullptr;
}

BodyPart* CreatureController::GetRightArmInfo() const {
    return armRight ? armRight->GetComponent<BodyPart>() : nullptr;
}

ReduzeLimb* CreatureController::LegsLimb() const {
    return GetLegsInfo();
}

ReduzeLimb* CreatureController::LeftArmLimb() const {
    return GetLeftArmInfo();
}

ReduzeLimb* CreatureController::RightArmLimb() const {
    return GetRightArmInfo();
}

void CreatureController::SetEmotion(E_ObjectEmotionTypes _emotion) {
    int value = static_cast<int>(_emotion);
    // Without a head the value is not recorded, so the same emotion still gets through once a head
    // is there. With one, a repeat is dropped before it reaches the animator.
    if (value == currentEmotionInt || !head)
        return;
    currentEmotionInt = value;
    if (auto* animator = head->GetComponentInChildren<engine::Animator>(true))
        animator->SetInteger("AnimationID", value);
}

// --- The knitting machine --------------------------------------------------------------------

// On the knitting screen the player points at the parts: their colliders take the rays, following
// the posed meshes, and the spring bones hold still.
void CreatureController::SetPointable(bool pointable) const {
    for (engine::SkinnedMeshRenderer* renderer : BelowRoot<engine::SkinnedMeshRenderer>()) {
        if (auto* collider = renderer->GetComponent<engine::MeshCollider>())
            collider->SetEnabled(pointable);
        if (auto* helper = renderer->GetComponent<SkinnedCollisionHelper>())
            helper->SetEnabled(pointable);
    }
}

void CreatureController::OnEnterKnittingMachine() {
    for (engine::SpringBone* bone : BelowRoot<engine::SpringBone>())
        bone->SetEnabled(false);
    SetPointable(true);
}

void CreatureController::OnExitKnittingMachine() {
    // A missing GraphicsOptions counts as permission; with the option off the bones stay disabled
    // as OnEnterKnittingMachine left them.
    if (!GraphicsOptions::Instance || GraphicsOptions::Instance->AllowSpringBones)
        for (engine::SpringBone* bone : BelowRoot<engine::SpringBone>())
            bone->SetEnabled(true);
    SetPointable(false);
    if (auto* movement = GetComponent<PlayerMovementController>())
        movement->busyAnimating = false;
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (hub)
        hub->OnSavePlayerLocation();
    if (BodyPartDatabase* catalogue = BodyPartDatabase::Instance.Get())
        catalogue->OnSaveCurrentBodyPartsToDisk();

    // Only the recorded channels: a dressing left unfinished has the store's own value for the rest.
    FabricDatabase* fabrics = FabricDatabase::Instance.Get();
    // Without a hub or a ReduzeLocation the search for parts starts from this object.
    engine::GameObject* location = hub && hub->ReduzeLocation ? hub->ReduzeLocation->gameObject() : gameObject();
    if (fabrics)
        for (const BodyPart* part : location->GetComponentsInChildren<BodyPart>()) {
            // Slot name and channel name form the key that CreateTextures gives to
            // OnLoadUsedFabrics, so both places must build it the same way.
            const std::string slot = engine::EnumName(part->Type);
            for (int channel = 0; channel < WornFabrics::kChannels; ++channel) {
                const int index = WornFabrics::Index(part->Type, channel);
                if (AllFabricsUsed.Recorded(index))
                    fabrics->OnSaveUsedFabrics(slot, WornFabrics::kChannelNames[static_cast<size_t>(channel)],
                                               AllFabricsUsed[index]);
            }
        }
    engine::Assets::UnloadUnusedAssets();
}

// --- Dressing and camouflage -----------------------------------------------------------------

float CreatureController::OnGetFabricPercentage(const std::string& fabricName) const {
    return AllFabricsUsed.Percentage(fabricName);
}

std::string CreatureController::OnGetHighestFabricPercentage() const {
    return AllFabricsUsed.Highest();
}

engine::Routine CreatureController::CreateAllTextures() {
    // Arrays are shared within one dressing only: a later one bakes from the fabrics as they are then.
    baked_.clear();
    for (E_BodyPart slot : WornFabrics::kSlotOrder) {
        // A Ref and not a pointer: the copy can be destroyed while the coroutine waits, and
        // CreateTextures looks it up again afterwards.
        engine::Ref<engine::GameObject> part;
        switch (slot) {
        case E_BodyPart::Legs: part = legs; break;
        case E_BodyPart::ArmLeft: part = armLeft; break;
        case E_BodyPart::ArmRight: part = armRight; break;
        case E_BodyPart::Body: part = body; break;
        case E_BodyPart::Head: part = head; break;
        }
        for (int channel = 0; channel < WornFabrics::kChannels; ++channel) {
            // Reduze counts as ready one frame after the body's last channel; the head follows.
            const bool last = slot == E_BodyPart::Body && channel == WornFabrics::kChannels - 1;
            co_await CreateTextures(part, slot, MaterialOf(slot), WornFabrics::kChannelNames[static_cast<size_t>(channel)],
                                    last);
        }
    }
    CreatingReduze = false;
    // Drops the cache's hold on the arrays. The clearing at the top is still needed, since a
    // dressing stopped midway never gets here.
    baked_.clear();
    // Comes after the loop because the highest share is read from AllFabricsUsed, which is
    // complete only now.
    CheckCamouflage();
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->DisableReduzeSFX = false;
}

// The parameters are taken by value so that the coroutine holds them across its waits. An rgb that
// is no channel name counts as channel 0.
engine::Routine CreatureController::CreateTextures(engine::Ref<engine::GameObject> bodyPart, E_BodyPart slot,
                                                   std::shared_ptr<engine::Material> mat, std::string rgb,
                                                   bool last) {
    const std::string slotName = engine::EnumName(slot);
    const int channel = WornFabrics::ChannelIndex(rgb).value_or(0);
    const bool firstChannel = channel == 0;
    // A missing part was reported by the build; its channels still record the stored fabrics.
    BodyPart* info = PartOf(bodyPart.Get());
    if (!mat && firstChannel)
        LogError("the slot {} has no material: its fabrics are not shown", slotName);

    // 1-2: the part's own textures; one not found leaves its property empty.
    if (info) {
        const std::string base = "Rivarere/" + info->Name + "/" + info->Name + "_" + slotName;
        std::array<std::shared_ptr<engine::AssetRequest>, kPartTextures.size()> loads;
        for (size_t i = 0; i < loads.size(); ++i)
            loads[i] = engine::Assets::LoadAsync<engine::Texture2D>(base + kPartTextures[i].suffix, 1);
        while (std::any_of(loads.begin(), loads.end(), [](const auto& load) { return !load->isDone(); }))
            co_await engine::NextFrame();
        // The copy may have gone while the loads ran.
        info = PartOf(bodyPart.Get());
        if (mat)
            for (size_t i = 0; i < loads.size(); ++i)
                mat->SetTexture(kPartTextures[i].property, engine::Assets::Result<engine::Texture2D>(*loads[i]));
    }

    // 3-6: the channel's fabric.
    FabricDatabase* fabrics = FabricDatabase::Instance.Get();
    std::string id = fabrics ? fabrics->OnLoadUsedFabrics(slotName, rgb) : std::string();
    const std::string arrayProperty = ArrayProperty(rgb);
    // An array already in the material is kept as it is, without a bake, yet the id read above is
    // still recorded at the end. So a swapped part counts towards the camouflage with the fabrics
    // stored for its slot.
    const bool kept = mat && mat->GetTexture(arrayProperty);
    if (!kept && fabrics) {
        const bool stored = !id.empty();
        const std::string wanted = stored ? id : std::string(kDefaultFabrics[static_cast<size_t>(channel)]);
        const FabricInfo fabric = fabrics->OnReturnFabric(wanted);
        if (fabric.Fabric) {
            UIManager* ui = UIManager::Instance.Get();
            // The HUD holds the knitting screen as its front; the screen is this folder's.
            if (auto* screen = ui ? dynamic_cast<KnittingMachineUIController*>(ui->KnittingMachineUIController.Get())
                                  : nullptr)
                screen->OnSetControllerTooltips(rgb, slot, fabric.Fabric->Albedo);
            std::shared_ptr<engine::Texture2DArray>& array = ArrayOf(channel);
            SetPixelsToArray(array, fabric);
            if (mat)
                mat->SetTexture(arrayProperty, array);
            // A default is written to the store as known and used, so the next dressing can find
            // it as a stored fabric. The id is filled in too, because the record below would
            // otherwise be empty for this channel.
            if (!stored) {
                fabrics->OnAddKnown(wanted);
                fabrics->OnSaveUsedFabrics(slotName, rgb, wanted);
                id = wanted;
            }
        } else if (!stored) {
            LogError("the default fabric '{}' of the channel {} is not in the catalogue", wanted, rgb);
        } else {
            // The id is left unchanged and still recorded, so OnExitKnittingMachine writes the
            // same name back and does not replace it by a default.
            LogWarning("the stored fabric '{}' of {}{} is not in the catalogue", id, slotName, rgb);
        }
    }

    // 7-8.
    if (info && mat) {
        if (engine::SkinnedMeshRenderer* renderer = info->OnGetSkinnedMeshRenderer())
            renderer->SetSharedMaterial(mat);
        else if (firstChannel)
            LogError("the part '{}' of the slot {} has no SkinnedMeshRenderer: it keeps its own material",
                     bodyPart->name(), slotName);
    }
    AllFabricsUsed.Set(WornFabrics::Index(slot, channel), id);

    // 9.
    if (last) {
        co_await engine::NextFrame();
        CreatingReduze = false;
    }
}

void CreatureController::SetPixelsToArray(std::shared_ptr<engine::Texture2DArray>& to, const FabricInfo& from) {
    const Fabric* fabric = from.Fabric.Get();
    if (!fabric)
        return;
    // The three textures are compared as well as the fabric, because they may be changed on it
    // while the dressing waits. If legs and body wear the same fabric, in whichever channels, the
    // second one gets the first one's array and nothing is baked.
    for (const BakedArray& done : baked_)
        if (done.fabric.Get() == fabric && done.albedo == fabric->Albedo && done.normal == fabric->Normal &&
            done.smoothness == fabric->Smoothness) {
            FabricArray::ReportMissing(*fabric, "CreatureController");
            to = done.array;
            return;
        }
    // Puts another array into the member and does not hand the former one to Bake, since materials
    // of other slots may still show it.
    to = FabricArray::Bake(*fabric, tempRenderTexture, tempTexture, "CreatureController");
    baked_.push_back({from.Fabric, fabric->Albedo, fabric->Normal, fabric->Smoothness, to});
}

void CreatureController::CheckCamouflage() const {
    UIManager* ui = UIManager::Instance.Get();
    CamouflageUIController* badge = ui ? ui->CamouflageUIController.Get() : nullptr;
    if (!badge)
        return;
    const std::string best = OnGetHighestFabricPercentage();
    const FabricDatabase* fabrics = FabricDatabase::Instance.Get();
    // Three cases leave no Fabric here and so hide the badge: no highest fabric, no
    // FabricDatabase, and a fabric the catalogue does not know.
    const FabricInfo fabric =
        best != WornFabrics::kNoFabric && fabrics ? fabrics->OnReturnFabric(best) : FabricInfo{};
    if (fabric.Fabric)
        badge->OnShowCamouflage(fabric.Fabric->Albedo, fabric.Name, best);
    else
        badge->OnHideCamouflage();
}

} // namespace brisal
