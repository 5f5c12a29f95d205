#pragma once
// A magnet machine built in code: eight arms 4 units apart along x (each on its own pivot, so a
// press moves it to local x = 1), and three switches in front of each arm, within reach of it and
// of no other. The switches' sides are set by the test, not drawn. The moon manager holds four
// magnet entries.

#include "creature/magnet/MagnetMachine.h"
#include "creature/magnet/MagnetMachineBump.h"
#include "creature/moon/MoonPositioner_Manager.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace brisal::test {

/// Counts the "FirstTimeEver" messages its object receives.
class FirstTimeProbe : public engine::Behaviour {
    ENGINE_COMPONENT(FirstTimeProbe, engine::Behaviour)
public:
    int heard = 0;
    static void Reflect(engine::TypeBuilder<FirstTimeProbe>& t) { ENGINE_HANDLER(FirstTimeEver); }
    void FirstTimeEver() { ++heard; }
};

/// Builds one machine under `root` with `switches` switches (three per arm, the rest at arm 0).
inline MagnetMachine* BuildMagnetMachine(const char* name, int switches = 24) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* machine = root->AddComponent<MagnetMachine>();
    machine->moveTime = 1.0f;
    machine->Position0 = {-0.2f, 0, 0};
    machine->Position1 = {0.2f, 0, 0};
    machine->Stinger = engine::GameObject::Create("Stinger");
    machine->Stinger->transform()->SetParent(root->transform());
    for (int i = 0; i < MagnetMachine::kArms; ++i) {
        engine::GameObject* pivot = engine::GameObject::Create("Pivot");
        pivot->transform()->SetParent(root->transform());
        pivot->transform()->SetLocalPosition({4.0f * static_cast<float>(i), 0, 0});
        engine::GameObject* arm = engine::GameObject::Create("Arm");
        arm->transform()->SetParent(pivot->transform(), false);
        machine->Arms.push_back(arm);
    }
    for (int s = 0; s < switches; ++s) {
        const int arm = s < 24 ? s / 3 : 0;
        engine::GameObject* slot = engine::GameObject::Create("Slot");
        slot->transform()->SetParent(root->transform());
        slot->transform()->SetLocalPosition({4.0f * static_cast<float>(arm), 0, 0.4f * static_cast<float>(s % 3 + 1)});
        engine::GameObject* top = engine::GameObject::Create("Switch");
        top->transform()->SetParent(slot->transform(), false);
        auto* bump = top->AddComponent<MagnetMachineBump>();
        bump->SwitchTop = top;
        top->AddComponent<engine::MeshRenderer>();
        machine->bumps.push_back(bump);
    }
    return machine;
}

/// Puts every switch on side 0 with `wrong` of them (the first ones) on their wrong side.
inline void SetSwitches(MagnetMachine& machine, int wrong) {
    int k = 0;
    for (auto& bump : machine.bumps) {
        bump->currentPosition = 0;
        bump->correctPosition = k++ < wrong ? 1 : 0;
        bump->Fixed = bump->correctPosition == bump->currentPosition;
    }
}

class MagnetMachineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        moon_ = engine::GameObject::Create("Moon")->AddComponent<MoonPositioner_Manager>();
        moon_->MagnetsActive.assign(4, false);
    }
    /// Runs `seconds` of game time (60 frames a second).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    MoonPositioner_Manager* moon_ = nullptr;
};

} // namespace brisal::test
