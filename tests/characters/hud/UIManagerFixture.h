#pragma once
// The machines around Reduze's walkable ground (see MovementFixture.h), built in code, with the HUD
// mediator holding their screens: a knitting machine and a blueprint machine north of Reduze with
// their enter and exit marks, a memory machine with a 3 s narration, the moon memory machine with
// its Rovuza marker and a 3 s memory narration, and the magnet stand on a train standing at stop 0,
// whose machine has a camera target. Reduze carries a capsule collider; the collection popup counts
// in the Meadows.

#include "abilities/markers/RovuzaAbility_Object.h"
#include "core/sound/AudioFileObjectClass.h"
#include "creature/blueprint/BluePrintMachine.h"
#include "creature/blueprint/BluePrintMachineBump.h"
#include "creature/blueprint/BluePrintMachineController.h"
#include "creature/blueprint/BluePrintMachineUIController.h"
#include "creature/feedback/FeedbackUIController.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "creature/magnet/MagnetMachine.h"
#include "creature/magnet/MagnetMachineController.h"
#include "creature/magnet/MagnetMachineUIController.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"
#include "puzzles/train/Puzzle_TrainMovement.h"
#include "engine/animation/Animator.h"
#include "tests/characters/movement/MovementFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/CanvasGroup.h"

#include <memory>
#include <string>

namespace brisal::test {

class MachinesTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        capsule_ = reduze_->AddComponent<engine::CapsuleCollider>();

        knitting_ = engine::GameObject::Create("KnittingMachine")->AddComponent<KnittingMachineController>();
        knitting_->ReduzeEnterObject = Mark("KnittingEnter", {-10, 0, 2}, 90);
        knitting_->ReduzeExitObject = Mark("KnittingExit", {-10, 0, -4}, 0);
        knitting_->CameraPosition = Mark("KnittingCamera", {-10, 2, 4}, 0);
        knitting_->ParticleSystemArm = Mark("KnittingArm", {-10, 2, 3}, 0);
        knitting_->ParticleSystemArm->SetActive(false);
        knittingScreen_ =
            engine::GameObject::Create("KnittingScreen")->AddComponent<KnittingMachineUIController>();
        knittingScreen_->GeneralPanel = knittingScreen_->gameObject()->AddComponent<engine::CanvasGroup>();
        ui_->KnittingMachineUIController = knittingScreen_;

        blueprint_ =
            engine::GameObject::Create("BluePrintMachine")->AddComponent<BluePrintMachineController>();
        blueprint_->ReduzeEnterObject = Mark("BluePrintEnter", {-6, 0, 2}, 180);
        blueprint_->ReduzeExitObject = Mark("BluePrintExit", {-6, 0, -4}, 0);
        blueprint_->CameraPosition = Mark("BluePrintCamera", {-6, 2, 4}, 0);
        game_mini_ = blueprint_->gameObject()->AddComponent<BluePrintMachine>();
        blueprint_->BluePrintMachineBehaviour = game_mini_;
        // The mini-game's eight lanes and its bump template, so that the machine loads whole.
        for (int lane = 0; lane < BluePrintMachine::kLanes; ++lane) {
            const float x = -7.0f + 0.25f * static_cast<float>(lane);
            game_mini_->StartLocations.push_back(Mark("LaneStart" + std::to_string(lane), {x, 1, 5}, 0)->transform());
            game_mini_->EndLocations.push_back(Mark("LaneEnd" + std::to_string(lane), {x, 1, 3}, 0)->transform());
        }
        engine::GameObject* bump = engine::GameObject::Create("Bump");
        bump->SetActive(false);
        game_mini_->Bump = bump->AddComponent<BluePrintMachineBump>();
        blueprintScreen_ =
            engine::GameObject::Create("BluePrintScreen")->AddComponent<BluePrintMachineUIController>();
        blueprintScreen_->thisCanvasGroup =
            blueprintScreen_->gameObject()->AddComponent<engine::CanvasGroup>();
        ui_->BluePrintMachineUIController = blueprintScreen_;

        memory_ = engine::GameObject::Create("MemoryMachine")->AddComponent<MemoryMachineController>();
        memory_->AudioObject = Narration("Memory", 3.0);
        moon_ = engine::GameObject::Create("MoonMemoryMachine")->AddComponent<MoonMemoryMachineController>();
        moon_->AudioObjectMemory = Narration("MoonMemory", 3.0);
        moonMarker_ = moon_->gameObject()->AddComponent<RovuzaAbility_Object>();

        // A train of one stop, standing at it from the first frame (its body is on the stop's mark).
        engine::GameObject* trainObject = engine::GameObject::Create("Train");
        trainObject->SetActive(false);
        train_ = trainObject->AddComponent<Puzzle_TrainMovement>();
        train_->TrackAnimation = trainObject->AddComponent<engine::Animator>();
        train_->Stops = {Mark("Stop0", {0, 0, 2}, 0)};
        train_->TrainLocation = train_->Stops[0];
        train_->Blockades = {nullptr};
        train_->DockingStations = {nullptr};
        train_->NavMeshObstacles = {nullptr};
        stop0_ = engine::GameObject::Create("MagnetMachine0")->AddComponent<MagnetMachine>();
        stop0_->CameraStaticLocation = Mark("MagnetCamera0", {0, 3, 0}, 0);
        stop0_->GotPower = true;
        // The stinger moves along the machine's arms.
        for (int i = 0; i < MagnetMachine::kArms; ++i)
            stop0_->Arms.push_back(engine::GameObject::Create("Arm"));
        train_->MagnetMachines = {stop0_};
        stand_ = engine::GameObject::Create("MagnetStand")->AddComponent<MagnetMachineController>();
        stand_->MagnetMachineBehaviour = train_;
        magnetScreen_ = engine::GameObject::Create("MagnetScreen")->AddComponent<MagnetMachineUIController>();
        magnetScreen_->thisCanvasGroup = magnetScreen_->gameObject()->AddComponent<engine::CanvasGroup>();
        ui_->MagnetMachineUIController = magnetScreen_;

        feedback_ = engine::GameObject::Create("Feedback")->AddComponent<FeedbackUIController>();
        ui_->FeedbackController = feedback_;
        trainObject->SetActive(true);
        Frames(1);
        train_->OnSetTrainStopLocation(0);
        Frames(1);
    }

    static engine::GameObject* Mark(const std::string& name, engine::Vector3 position, float yaw) {
        engine::GameObject* mark = Place(name, position);
        mark->transform()->SetRotation(engine::QuaternionMath::Euler(0, yaw, 0));
        return mark;
    }
    static std::shared_ptr<AudioFileObjectClass> Narration(const std::string& name, double seconds) {
        auto asset = std::make_shared<AudioFileObjectClass>();
        asset->AudioClip = engine::AudioClip::Create(name, seconds);
        return asset;
    }
    /// Runs `seconds` of game time (60 frames a second).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// Frames until Reduze stands in the machine (the walk, the turn, the arrival).
    bool ArriveIn(E_CharacterStates state) {
        return Eng().RunUntil([&] { return hub_->CurrentCharacterState == state; }, 900);
    }
    /// Reduze off the mesh: a stop then leaves his state as it is.
    void OffTheMesh() { agent_->SetEnabled(false); }
    void ExpectStates(E_CharacterStates character, E_RovuzaCharacterStates rovuza,
                      E_CameraStates camera) const {
        EXPECT_EQ(hub_->CurrentCharacterState, character);
        EXPECT_EQ(hub_->CurrentRovuzaCharacterState, rovuza);
        EXPECT_EQ(hub_->CurrentCameraState, camera);
    }
    /// The states every exit leaves.
    void ExpectLeft() const {
        // Rovuza is free again: the hub then follows the right mouse button with it.
        EXPECT_TRUE(hub_->CurrentRovuzaCharacterState == E_RovuzaCharacterStates::Idle ||
                    hub_->CurrentRovuzaCharacterState == E_RovuzaCharacterStates::LookAtMouse);
        EXPECT_EQ(hub_->CurrentCameraState, E_CameraStates::Reduze);
    }

    engine::CapsuleCollider* capsule_ = nullptr;
    KnittingMachineController* knitting_ = nullptr;
    KnittingMachineUIController* knittingScreen_ = nullptr;
    BluePrintMachineController* blueprint_ = nullptr;
    BluePrintMachine* game_mini_ = nullptr;
    BluePrintMachineUIController* blueprintScreen_ = nullptr;
    MemoryMachineController* memory_ = nullptr;
    MoonMemoryMachineController* moon_ = nullptr;
    RovuzaAbility_Object* moonMarker_ = nullptr;
    Puzzle_TrainMovement* train_ = nullptr;
    MagnetMachine* stop0_ = nullptr;
    MagnetMachineController* stand_ = nullptr;
    MagnetMachineUIController* magnetScreen_ = nullptr;
    FeedbackUIController* feedback_ = nullptr;
};

} // namespace brisal::test
