#pragma once
// The creature builder on Reduze's body object. It wears active copies of five catalogue parts
// under `ReduzeRoot`, each hung on its socket, tells the catalogue which parts are worn, and
// readies the copies for play: layer, footstep events, spring bones, the look-at chain and the
// pointer colliders of the knitting machine. Every build ends by starting the dressing, which
// covers each slot's three colour channels with fabrics and measures the camouflage.
// `CreatingReduze` holds from the start of a build until the dressing reports Reduze ready; the
// level loader and the start-up fade wait for it.

#include "characters/fronts/ReduzeCreature.h"
#include "characters/look/E_ObjectEmotionTypes.h"
#include "core/common/E_BodyPart.h"
#include "creature/assembly/WornFabrics.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class LookAtSolver;
class Material;
class RenderTexture;
class Texture2D;
class Texture2DArray;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BodyPart;
class BodyPart_Legs_I;
class Fabric;
struct FabricInfo;

// head and CreatingReduze are the creature's (ReduzeCreature).
class CreatureController : public ReduzeCreature {
    ENGINE_COMPONENT(CreatureController, ReduzeCreature)
public:
    /// Parent of the five part copies; its local scale is Reduze's size (set in the scene).
    engine::Ref<engine::GameObject> ReduzeRoot;
    /// Reduze's size, applied clamped to 0.1 .. 10.
    float CharacterScale = 1.0f;
    /// One material per slot, worn by whichever part fills it; a slot's fabrics live in it.
    std::shared_ptr<engine::Material> LegsMaterial;
    std::shared_ptr<engine::Material> BodyMaterial;
    std::shared_ptr<engine::Material> LeftArmMaterial;
    std::shared_ptr<engine::Material> RightArmMaterial;
    std::shared_ptr<engine::Material> HeadMaterial;
    /// Handed to the legs' footstep sounds.
    std::vector<std::shared_ptr<engine::AudioClip>> WalkFootstepAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> RunFootstepAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> FlyWingsAudio;
    /// The current part copies.
    engine::Ref<engine::GameObject> legs;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> armLeft;
    engine::Ref<engine::GameObject> armRight;
    /// The catalogue parts in use, gathered by OnCreateCharacter.
    engine::Ref<engine::GameObject> _oldArmLeft;
    engine::Ref<engine::GameObject> _oldArmRight;
    engine::Ref<engine::GameObject> _oldBody;
    engine::Ref<engine::GameObject> _oldHead;
    engine::Ref<engine::GameObject> _oldLegs;
    /// The look-at solver of Reduze's object, taken at creation.
    engine::Ref<engine::LookAtSolver> lookAtIK;
    /// The emotion last given to the head's animator.
    int currentEmotionInt = -1;
    /// The fabric worn by each slot and channel.
    WornFabrics AllFabricsUsed;
    /// The array made last for each channel.
    std::shared_ptr<engine::Texture2DArray> textureArrayRed;
    std::shared_ptr<engine::Texture2DArray> textureArrayGreen;
    std::shared_ptr<engine::Texture2DArray> textureArrayBlue;
    /// The scratch target and image the fabric arrays are drawn through, made at creation.
    std::shared_ptr<engine::RenderTexture> tempRenderTexture;
    std::shared_ptr<engine::Texture2D> tempTexture;
    /// Default fabric of each channel (Red, Green, Blue) with no stored fabric.
    static constexpr std::array<const char*, WornFabrics::kChannels> kDefaultFabrics{"Leather27", "Simple17",
                                                                                     "Simple13"};

    static void Reflect(engine::TypeBuilder<CreatureController>& t);

    /// Rebuilds Reduze with the catalogue part `bodyPart` in the slot `bodyPartType` and the parts
    /// in use in the others; a value that is no slot only sets the look-at chain again.
    void OnCreateCharacter(engine::GameObject* bodyPart, E_BodyPart bodyPartType);
    /// The parts can be pointed at on the knitting screen: spring bones off, colliders on.
    void OnEnterKnittingMachine() override;
    /// Back to play: spring bones on (when the physics option allows), colliders off, Reduze no
    /// longer busy; saves his location, parts and fabrics.
    void OnExitKnittingMachine() override;
    /// The first animator of the legs, left-arm or right-arm copy (itself or below); none, with the
    /// log line "can't find legs animator", when the part has none.
    engine::Animator* GetLegsAnimator() const override;
    engine::Animator* GetLarmAnimator() const override;
    engine::Animator* GetRarmAnimator() const override;
    /// The part component of the legs, left-arm or right-arm copy.
    BodyPart_Legs_I* GetLegsInfo() const;
    BodyPart* GetLeftArmInfo() const;
    BodyPart* GetRightArmInfo() const;
    /// The same parts as the characters read them.
    ReduzeLimb* LegsLimb() const override;
    ReduzeLimb* LeftArmLimb() const override;
    ReduzeLimb* RightArmLimb() const override;
    /// A new emotion goes to the head animator's "AnimationID".
    void SetEmotion(E_ObjectEmotionTypes _emotion) override;
    engine::GameObject* GetCreatureObject() const { return ReduzeRoot.Get(); }

    /// The weighted share (per cent) of Reduze's recorded channels that wear the fabric.
    float OnGetFabricPercentage(const std::string& fabricName) const;
    /// The fabric covering at least 70 % of Reduze, or "0".
    std::string OnGetHighestFabricPercentage() const;

    /// The dressing: every slot's three channels in the order legs, left arm, right arm, body,
    /// head; then the camouflage badge.
    engine::Routine CreateAllTextures();
    /// One part copy's channel: its own textures, then the channel's fabric array (kept when the
    /// material has one), the material on the part, and the id recorded.
    engine::Routine CreateTextures(engine::Ref<engine::GameObject> bodyPart, E_BodyPart slot,
                                   std::shared_ptr<engine::Material> mat, std::string rgb, bool last);
    /// Builds the fabric array of `from` into `to`; within one dressing a fabric baked before
    /// from the same textures gives its array again.
    void SetPixelsToArray(std::shared_ptr<engine::Texture2DArray>& to, const FabricInfo& from);

protected:
    void Awake() override;
    void Start() override;

private:
    /// The build of the five catalogue part objects.
    void InstantiateCharacter(engine::GameObject* _legs, engine::GameObject* _body, engine::GameObject* _armLeft,
                              engine::GameObject* _armRight, engine::GameObject* _head);
    /// An active copy of `part` at `socket` with the world scale `scale`; the copy hangs on
    /// `ReduzeRoot` when the socket is missing. None, logged, without a part.
    engine::GameObject* PlacePart(engine::GameObject* part, engine::GameObject* socket, E_BodyPart slot,
                                  float scale);
    /// The slot's material; null when unset.
    std::shared_ptr<engine::Material>& MaterialOf(E_BodyPart slot);
    /// The channel's array field.
    std::shared_ptr<engine::Texture2DArray>& ArrayOf(int channel);
    void RemoveChannelArrays();
    void SetupPointerColliders() const;
    void PlaceHeadAnchor() const;
    void AddFootstepEvents();
    void SetupSpringBones() const;
    void SetupLookAtChain();
    void CheckCamouflage() const;
    /// Every component of type T below `ReduzeRoot`, inactive ones too.
    template <class T>
    std::vector<T*> BelowRoot() const;
    /// The skinned parts can be pointed at, or not.
    void SetPointable(bool pointable) const;

    /// An array baked during the current dressing and what it was baked from. The dressing gives
    /// most slots the same three fabrics, and nothing writes into an array once applied, so a
    /// slot wearing a fabric already baked shares its array instead of drawing it again.
    struct BakedArray {
        engine::Ref<Fabric> fabric;
        std::shared_ptr<engine::Texture2D> albedo;
        std::shared_ptr<engine::Texture2D> normal;
        std::shared_ptr<engine::Texture2D> smoothness;
        std::shared_ptr<engine::Texture2DArray> array;
    };
    std::vector<BakedArray> baked_;
};

} // namespace brisal
