#pragma once
// Reduze on a small walkable ground, built in code: a 40 × 40 ground (layer 8) split by a wall at
// x = 5 that the mesh cannot cross, a sky box off every walk mask, Reduze at (-10, 0, -10) with his
// agent, anchors and a body of legs and two arms (each with an "AnimationID" animator and its
// part), the hub, HUD, menu, cursor and controller managers on a root, an event system, and a main
// camera behind and above the ground looking at its centre. The game manager is disabled, in play
// (`IsGame`) in the Meadows.

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CursorManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/input/ControllerManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/GameManager.h"
#include "core/menus/MenuController.h"
#include "creature/assembly/CreatureController.h"
#include "creature/parts/BodyPart.h"
#include "tests/core/save/SaveStoreFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace brisal::test {

class MovementTest : public EngineTest {
protected:
    static constexpr int kGroundLayer = 8;

    void SetUp() override {
        EngineTest::SetUp();
        // Saves (the player location, scanned fabrics) go to an in-memory disk, never the home folder.
        SerializerAPI::SetFileSystemForTests(&files_);
        engine::Platform::SetPersistentDataPath(kSaveRoot.string());
        const GameRoot made = MakeGameRoot();
        engine::GameObject* root = made.root;
        game_ = made.game;
        game_->CurrentGameState = GameState::IsGame;
        menu_ = Child(root, "Menu")->AddComponent<MenuController>();
        menu_->SetEnabled(false);
        game_->ThisMenuController = menu_;
        hub_ = made.hub;
        hud_ = made.hud;
        ui_ = made.ui;
        cursor_ = Child(root, "Cursor")->AddComponent<CursorManager>();
        for (auto* look : {&cursor_->MouseDisabled, &cursor_->MouseUI, &cursor_->Walk, &cursor_->WalkReduced,
                           &cursor_->WalkRestricted})
            *look = std::make_shared<engine::Texture2D>(32, 32);
        Child(root, "Controller")->AddComponent<ControllerManager>();
        events_ = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

        Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, kGroundLayer, "Walkable");
        Box("Wall", {5, 1.5f, 0}, {1, 3, 40}, kGroundLayer, "Not Walkable");
        Box("Sky", {0, 10, 60}, {200, 40, 1}, 0, "");

        engine::GameObject* cameraObject = made.camera;
        camera_ = cameraObject->AddComponent<CameraController>();
        camera_->SetEnabled(false); // its orbit would move the view the clicks are aimed through
        cameraObject->transform()->SetPosition({0, 18, -28});
        cameraObject->transform()->LookAt(engine::Vector3(0, 0, 0));

        reduze_ = engine::GameObject::Create("Reduze");
        reduze_->transform()->SetPosition({-10, 0, -10});
        agent_ = reduze_->AddComponent<engine::NavMeshAgent>();
        agent_->speed = 4;
        agent_->acceleration = 20;
        agent_->angularSpeed = 360;
        anchors_ = reduze_->AddComponent<ReduzeLocations>();
        anchors_->Reduze = reduze_;
        engine::GameObject* head = Child(reduze_, "Head");
        head->transform()->SetLocalPosition({0, 1, 0});
        anchors_->Head = head;
        anchors_->Root = Child(reduze_, "Root");
        creature_ = reduze_->AddComponent<CreatureController>();
        creature_->legs = Limb("Legs_Test", true, {E_ReduzeAbility::Jump});
        creature_->armLeft = Limb("ArmLeft_Test", false, {E_ReduzeAbility::Push});
        creature_->armRight = Limb("ArmRight_Test", false, {E_ReduzeAbility::Use});
        movement_ = reduze_->AddComponent<PlayerMovementController>();
        movement_->TerrainMask = movement_->WalkMasks = movement_->FlyMasks = 1 << kGroundLayer;
        hub_->ReduzeLocation = anchors_;
        Frames(1);
    }

    /// A box (World.h) that the navigation mesh covers with `area` unless it is "".
    static engine::GameObject* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size, int layer,
                                   const std::string& area) {
        engine::GameObject* box = test::Box(name, position, size, layer);
        if (!area.empty())
            box->AddComponent<engine::NavMeshSource>()->area = area;
        return box;
    }
    engine::GameObject* Limb(const std::string& name, bool legs, std::vector<E_ReduzeAbility> abilities) {
        engine::GameObject* part = Child(anchors_->Root, name);
        BodyPart* info = legs ? part->AddComponent<BodyPart_Legs_I>() : part->AddComponent<BodyPart>();
        info->ReduzeAbilityList = std::move(abilities);
        engine::GameObject* rig = Child(part, name + "Rig");
        rig->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(Controller());
        return part;
    }
    static std::shared_ptr<engine::AnimatorController> Controller() { return TestAnimatorController({"AnimationID:Int"}); }

    engine::InputModule& Input() { return engine::InputModule::Current(); }
    engine::Vector3 Position() const { return reduze_->transform()->position(); }
    int LimbID(const engine::Ref<engine::GameObject>& part) const {
        return part->GetComponentInChildren<engine::Animator>()->GetInteger("AnimationID");
    }
    E_CharacterStates State() const { return hub_->CurrentCharacterState; }
    /// The screen point that shows `world`.
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// Frames until Reduze's agent has stopped at the end of its walk (at most `frames`).
    bool Arrive(int frames = 900) {
        return Eng().RunUntil(
            [&] { return agent_->velocity() == engine::Vector3(0.0f) && agent_->remainingDistance() < 0.1f; },
            frames);
    }

    FakeFileSystem files_;
    SaveStoreReset reset_;
    GameManager* game_ = nullptr;
    MenuController* menu_ = nullptr;
    CharactersManager* hub_ = nullptr;
    GameUIController* hud_ = nullptr;
    UIManager* ui_ = nullptr;
    CursorManager* cursor_ = nullptr;
    engine::EventSystem* events_ = nullptr;
    CameraController* camera_ = nullptr;
    engine::GameObject* reduze_ = nullptr;
    engine::NavMeshAgent* agent_ = nullptr;
    ReduzeLocations* anchors_ = nullptr;
    CreatureController* creature_ = nullptr;
    PlayerMovementController* movement_ = nullptr;
};

} // namespace brisal::test
