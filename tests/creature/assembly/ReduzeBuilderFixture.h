#pragma once
// Reduze's builder on a small persistent root built in code: the progress store on an in-memory
// disk, the hub (its pulse off), the HUD mediator with the camouflage badge, the ability registry,
// a fabric catalogue of 256 x 256 single-colour fabrics, and a body-part catalogue of animals whose
// five parts each carry sockets, a two-bone skinned mesh and (legs, arms, head) an animator. The
// parts' own textures are assets added in code. Reduze has his anchors, a look-at solver and the
// builder with its root and five slot materials; nothing runs until the test steps frames.

#include "abilities/registry/AbilitiesDatabase.h"
#include "abilities/registry/ReduzeAbility.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/UIManager.h"
#include "creature/assembly/CreatureController.h"
#include "creature/parts/BodyPart.h"
#include "creature/parts/BodyPartDatabase.h"
#include "tests/creature/fabrics/FabricFixture.h"
#include "tests/support/World.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2DArray.h"
#include "engine/solvers/LookAtSolver.h"
#include "engine/solvers/SpringBone.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brisal::test {

/// What an animal's parts leave out, to show the faults a scene can have.
struct AnimalOptions {
    bool animators = true;
    bool sockets = true;
    bool renderers = true;
    /// Slots the catalogue has no part for.
    std::vector<E_BodyPart> missing;
};

class ReduzeBuilderTest : public FabricTest {
protected:
    static constexpr int kReduzeLayerMask = 1 << 3;

    void SetUp() override {
        FabricTest::SetUp();
        // An empty data folder: the parts' textures are those the tests add, never shipped ones.
        engine::EngineConfig config;
        config.dataPath = data_.Path().string();
        MakeEngine(config);
        fabricRoot_ = partRoot_ = nullptr;
        root_ = engine::GameObject::Create("DontDestroyOnLoad");
        hub_ = Child(root_, "Characters")->AddComponent<CharactersManager>();
        hub_->SetEnabled(false);
        hub_->ReduzeLayerMask = kReduzeLayerMask;
        ui_ = Child(root_, "UI")->AddComponent<UIManager>();
        badge_ = Child(root_, "Camouflage")->AddComponent<CamouflageUIController>();
        ui_->CamouflageUIController = badge_;

        engine::GameObject* abilities = Child(root_, "AbilitiesDatabase");
        for (const engine::EnumEntry& entry : EnumEntriesOf(E_ReduzeAbility{}))
            Child(abilities, entry.name)->AddComponent<ReduzeAbility>()->Name =
                static_cast<E_ReduzeAbility>(entry.value);
        abilities_ = abilities->AddComponent<AbilitiesDatabase>();
    }

    /// A 256 x 256 fabric (unless sized otherwise) of one colour per layer, named `id`.
    Fabric* AddFabric(const std::string& id, engine::Color albedo, int size = 256) {
        engine::GameObject* object = Child(fabricRoot(), id);
        auto* fabric = object->AddComponent<Fabric>();
        fabric->Name = id + " shown";
        fabric->Albedo = Filled(size, albedo);
        fabric->Normal = Filled(256, engine::Color(0.5f, 0.5f, 1.0f));
        fabric->Smoothness = Filled(256, engine::Color(0.2f, 0.2f, 0.2f));
        return fabric;
    }
    /// The fabric catalogue, made after the fabrics were added (and the store seeded).
    FabricDatabase* MakeFabrics() { return fabricRoot()->AddComponent<FabricDatabase>(); }
    /// The usual catalogue: the three defaults and two others.
    FabricDatabase* StandardFabrics() {
        AddFabric("Leather27", engine::Color(0.6f, 0.3f, 0.1f));
        AddFabric("Simple17", engine::Color(0.9f, 0.8f, 0.3f));
        AddFabric("Simple13", engine::Color(0.3f, 0.5f, 0.8f));
        AddFabric("Knitted12", engine::Color(0.8f, 0.2f, 0.2f));
        AddFabric("Pattern3", engine::Color(0.2f, 0.6f, 0.3f));
        return MakeFabrics();
    }

    /// Five parts of `animal` under the part catalogue's object, each with its own textures added
    /// as assets (all four, or only the colour splitter).
    void AddAnimal(const std::string& animal, const std::map<E_BodyPart, std::vector<E_ReduzeAbility>>& abilities,
                   const AnimalOptions& options = {}, bool allTextures = true) {
        for (E_BodyPart slot : WornFabrics::kSlotOrder) {
            if (std::find(options.missing.begin(), options.missing.end(), slot) != options.missing.end())
                continue;
            auto it = abilities.find(slot);
            AddPart(animal, slot, it == abilities.end() ? std::vector<E_ReduzeAbility>{} : it->second, options);
            const std::string base = "Rivarere/" + animal + "/" + animal + "_" + engine::EnumName(slot);
            for (const char* suffix : {"_CS", "_Normal", "_Overlay_Albedo", "_Overlay_Normal"})
                if (allTextures || std::string(suffix) == "_CS")
                    Eng().Assets().Add(base + suffix, Filled(4, engine::Color(1, 0, 0)));
        }
    }
    /// The part catalogue, made after the animals were added (and the store seeded).
    BodyPartDatabase* MakeParts() {
        parts_ = partRoot()->AddComponent<BodyPartDatabase>();
        return parts_;
    }

    /// Reduze with the builder; its first frame builds him.
    CreatureController* MakeReduze() {
        reduze_ = engine::GameObject::Create("Reduze");
        anchors_ = reduze_->AddComponent<ReduzeLocations>();
        anchors_->Reduze = reduze_;
        anchors_->Head = Child(reduze_, "Head");
        reduzeRoot_ = Child(reduze_, "Root");
        anchors_->Root = reduzeRoot_;
        hub_->ReduzeLocation = anchors_;
        solver_ = reduze_->AddComponent<engine::LookAtSolver>();
        creature_ = reduze_->AddComponent<CreatureController>();
        creature_->ReduzeRoot = reduzeRoot_;
        for (auto* material : {&creature_->LegsMaterial, &creature_->BodyMaterial, &creature_->LeftArmMaterial,
                               &creature_->RightArmMaterial, &creature_->HeadMaterial})
            *material = std::make_shared<engine::Material>("Creature");
        return creature_;
    }
    /// Frames until the dressing has ended (at most `frames`); false when it had not.
    bool Dress(int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (!creature_->CreatingReduze && hub_ && !hub_->DisableReduzeSFX)
                return true;
        }
        return false;
    }

    static std::shared_ptr<engine::Texture2D> Filled(int size, engine::Color colour) {
        auto texture = std::make_shared<engine::Texture2D>(size, size, engine::TextureFormat::RGBA32, false);
        texture->SetPixels(std::vector<engine::Color>(static_cast<size_t>(size) * size, colour));
        texture->Apply();
        return texture;
    }
    /// The legs' controller, shared by every legs part as a clip asset is.
    static std::shared_ptr<engine::AnimatorController> LegsController() {
        static const char* kText = R"({"parameters": [{"name": "AnimationID", "type": "Int", "default": 0}],
            "clips": [{"name": "Stand", "length": 2}, {"name": "Walk", "length": 1},
                      {"name": "Run", "length": 0.6}, {"name": "Fly", "length": 0.8}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Stand", "clip": "Stand"},
                {"name": "Walk", "clip": "Walk"}, {"name": "Run", "clip": "Run"}, {"name": "Fly", "clip": "Fly"}]}]})";
        static std::shared_ptr<engine::AnimatorController> controller = [] {
            std::string error;
            return engine::AnimatorController::FromJson(nlohmann::json::parse(kText), "legs", error);
        }();
        return controller;
    }
    /// The arms' and head's controller: the "AnimationID" the emotions and busy animations set.
    static std::shared_ptr<engine::AnimatorController> LimbController() {
        static std::shared_ptr<engine::AnimatorController> controller = TestAnimatorController({"AnimationID:Int"});
        return controller;
    }
    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name) {
        for (const auto& clip : LegsController()->animationClips())
            if (clip->name() == name)
                return clip;
        return nullptr;
    }
    std::shared_ptr<engine::Texture2DArray> ArrayOn(const std::shared_ptr<engine::Material>& material,
                                                     const std::string& channel) const {
        return std::dynamic_pointer_cast<engine::Texture2DArray>(material->GetTexture("_Array" + channel));
    }
    engine::GameObject* CatalogueObject(const std::string& name) const {
        engine::Transform* found = partRoot_ ? partRoot_->transform()->Find(name) : nullptr;
        return found ? found->gameObject() : nullptr;
    }

    TempFolder data_;
    engine::GameObject* root_ = nullptr;
    CharactersManager* hub_ = nullptr;
    UIManager* ui_ = nullptr;
    CamouflageUIController* badge_ = nullptr;
    AbilitiesDatabase* abilities_ = nullptr;
    BodyPartDatabase* parts_ = nullptr;
    engine::GameObject* reduze_ = nullptr;
    engine::GameObject* reduzeRoot_ = nullptr;
    ReduzeLocations* anchors_ = nullptr;
    engine::LookAtSolver* solver_ = nullptr;
    CreatureController* creature_ = nullptr;

private:
    engine::GameObject* fabricRoot() {
        if (!fabricRoot_)
            fabricRoot_ = Child(root_, "FabricDatabase");
        return fabricRoot_;
    }
    engine::GameObject* partRoot() {
        if (!partRoot_)
            partRoot_ = Child(root_, "BodyPartDatabase");
        return partRoot_;
    }
    void AddPart(const std::string& animal, E_BodyPart slot, std::vector<E_ReduzeAbility> abilities,
                 const AnimalOptions& options) {
        engine::GameObject* object = Child(partRoot(), engine::EnumName(slot) + "_" + animal);
        BodyPart* part = nullptr;
        if (slot == E_BodyPart::Legs && options.sockets) {
            auto* legs = object->AddComponent<BodyPart_Legs_I>();
            legs->Socket_Body = Child(object, "Socket_Body");
            legs->Socket_Body->transform()->SetLocalPosition({0, 0.5f, 0});
            part = legs;
        } else if (slot == E_BodyPart::Body && options.sockets) {
            auto* body = object->AddComponent<BodyPart_Body_I>();
            body->Socket_LeftArm = Child(object, "Socket_LeftArm");
            body->Socket_LeftArm->transform()->SetLocalPosition({-0.3f, 0.4f, 0});
            body->Socket_RightArm = Child(object, "Socket_RightArm");
            body->Socket_RightArm->transform()->SetLocalPosition({0.3f, 0.4f, 0});
            body->Socket_Head = Child(object, "Socket_Head");
            body->Socket_Head->transform()->SetLocalPosition({0, 0.7f, 0});
            part = body;
        } else {
            part = object->AddComponent<BodyPart>();
        }
        part->Name = animal;
        part->Type = slot;
        part->ReduzeAbilityList = std::move(abilities);

        // Two bones: the part's own "...Bone" at its origin and a second above it.
        const bool isBody = slot == E_BodyPart::Body;
        engine::GameObject* lower = Child(object, isBody ? "Spine" : "BoneLow");
        engine::GameObject* upper = Child(lower, isBody ? "Spine1" : "BoneHigh");
        upper->transform()->SetLocalPosition({0, 0.2f, 0});
        if (slot == E_BodyPart::Head) {
            Child(object, "Eye_Left");
            Child(object, "Eye_Right");
            Child(object, "Eye_Lefty"); // not an eye: the name must match whole
        }
        upper->AddComponent<engine::SpringBone>();
        if (options.renderers) {
            auto* renderer = Child(object, "Mesh")->AddComponent<engine::SkinnedMeshRenderer>();
            renderer->sharedMesh = Mesh();
            renderer->bones = {lower->transform(), upper->transform()};
            part->SkinnedMeshRenderer = renderer;
        }
        if (options.animators && slot != E_BodyPart::Body) {
            object->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(
                slot == E_BodyPart::Legs ? LegsController() : LimbController());
        }
    }
    /// Four vertices in a quad up the two bones.
    static std::shared_ptr<engine::Mesh> Mesh() {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{-0.1f, 0, 0}, {0.1f, 0, 0}, {-0.1f, 0.2f, 0}, {0.1f, 0.2f, 0}});
        mesh->SetTriangles({0, 2, 1, 1, 2, 3});
        mesh->SetBoneWeights({{0, 0, 0, 0, 1, 0, 0, 0},
                              {0, 0, 0, 0, 1, 0, 0, 0},
                              {1, 0, 0, 0, 1, 0, 0, 0},
                              {1, 0, 0, 0, 1, 0, 0, 0}});
        mesh->SetBindposes({engine::Matrix4x4(1.0f),
                            glm::translate(engine::Matrix4x4(1.0f), engine::Vector3(0, -0.2f, 0))});
        return mesh;
    }

    engine::GameObject* fabricRoot_ = nullptr;
    engine::GameObject* partRoot_ = nullptr;
};

} // namespace brisal::test
