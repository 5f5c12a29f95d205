#pragma once
// The memory machines on Reduze's walkable ground (see MovementFixture.h), built in code: a machine
// near Reduze with its trigger collider, two typing arms (animators with "Type" and "Done"), a lamp,
// a glowing screen and its running sound, and the collection popup counting in the Meadows; the moon
// machine with its Rovuza marker, lamp and typewriter animators, a tinted part, three shots, the
// interpretation shot and the inactive exit volume. Narrations are made at any length.

#include "abilities/markers/RovuzaAbility_Object.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "creature/feedback/FeedbackUIController.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"
#include "tests/characters/movement/MovementFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace brisal::test {

class MemoryTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        feedback_ = engine::GameObject::Create("Feedback")->AddComponent<FeedbackUIController>();
        ui_->FeedbackController = feedback_;
    }

    static std::shared_ptr<AudioFileObjectClass> Narration(const std::string& name, double seconds) {
        auto asset = std::make_shared<AudioFileObjectClass>();
        asset->AudioClip = engine::AudioClip::Create(name, seconds);
        return asset;
    }
    /// An animator whose triggers stay set (no transitions use them), so a test can read them.
    static engine::Animator* Animated(engine::GameObject* object, const char* first, const char* second) {
        return TestAnimator(object, {first, second});
    }

    /// The regions' memory machine, 2 m north of Reduze, with a narration of `seconds`.
    MemoryMachineController* BuildMachine(double seconds) {
        engine::GameObject* object = engine::GameObject::Create("MemoryMachine");
        object->transform()->SetPosition({-10, 0, -8});
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->clip = engine::AudioClip::Create("MemoryLoop", 2.0);
        auto* machine = object->AddComponent<MemoryMachineController>();
        machine->AudioObject = Narration("MeadowsMemory", seconds);
        machine->thisSource = source;
        machine->ThisCollider = collider;
        machine->CollectableMemoryMachineName = "MeadowsMemory";
        for (const char* arm : {"ArmLeft", "ArmRight"})
            machine->Arms.emplace_back(Animated(Child(object, arm), "Type", "Done"));
        machine->Light1 = Child(object, "Lamp")->AddComponent<engine::Light>();
        engine::GameObject* screen = Child(object, "Screen");
        screen->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
        machine->LightReward1 = screen;
        machine->RovuzaEnterObject = Child(object, "RovuzaEnter", {0, 1.8f, -1});
        return machine;
    }

    /// The moon's machine with a memory narration of `memory` seconds and an interpretation of
    /// `interpretation` seconds.
    MoonMemoryMachineController* BuildMoon(double memory, double interpretation) {
        engine::GameObject* object = engine::GameObject::Create("MoonMemoryMachine");
        object->transform()->SetPosition({-6, 0, -6});
        object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* marker = object->AddComponent<RovuzaAbility_Object>();
        marker->AbilityNeeded = E_RovuzaAbility::Activate;
        marker->AutoReset = false;
        auto* moon = object->AddComponent<MoonMemoryMachineController>();
        moon->AudioObjectMemory = Narration("MoonMemory", memory);
        moon->AudioObjectInterpretation = Narration("MoonInterpretation", interpretation);
        moon->CameraStaticInterpretation = Child(object, "InterpretationShot", {0, 3, -5});
        for (int i = 0; i < 3; ++i)
            moon->CameraPositions.emplace_back(Child(object, "Shot" + std::to_string(i), {float(i), 2, -4}));
        moon->LampAnimator = Animated(Child(object, "Lamp"), "Open", "Close");
        moon->TypeMachineAnimator = Animated(Child(object, "TypeMachine"), "On", "Off");
        auto* part = Child(object, "Shell")->AddComponent<engine::MeshRenderer>();
        part->SetSharedMaterial(std::make_shared<engine::Material>());
        moon->materials.emplace_back(part);
        moon->ColorOff = engine::Color(0.1f, 0.1f, 0.1f, 1);
        moon->ColorOn = engine::Color(1, 0.8f, 0.4f, 1);
        if (!exitVolume_) {
            exitVolume_ = engine::GameObject::Create("CinematicTriggerExitTheMoon");
            exitVolume_->SetActive(false);
        }
        moon->CinematicTriggerExitMoon = exitVolume_;
        return moon;
    }

    /// Runs `seconds` of game time (60 frames a second).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    int Lines(const char* needle) const { return log_.Count(engine::LogLevel::Info, needle); }

    FeedbackUIController* feedback_ = nullptr;
    engine::GameObject* exitVolume_ = nullptr;
};

} // namespace brisal::test
