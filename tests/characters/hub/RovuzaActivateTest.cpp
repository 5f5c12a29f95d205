// Rovuza's Activate: the first listed object that carries a machine opens it through the HUD
// mediator, the knitting machine first among the kinds on one object; the tutorial's entry takes
// only a knitting machine. The mediator keeps the machine of the running visit, which is what
// these tests read; they wait for its visits (DISABLED_ until then).

#include "creature/blueprint/BluePrintMachineController.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/magnet/MagnetMachineController.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"
#include "tests/characters/hub/RovuzaFixture.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// The helpers work in two steps. Machine makes a listed Activate marker that has no machine yet,
// and WithMarks then puts a machine on it. A bare Machine call therefore stands for an object that
// Activate has to pass over, and two WithMarks calls on one object put two kinds in competition.
class RovuzaActivateTest : public RovuzaTest {
protected:
    engine::GameObject* Machine(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition({-8, 0, -10});
        object->AddComponent<RovuzaAbility_Object>()->AbilityNeeded = E_RovuzaAbility::Activate;
        // Appending keeps the hub's list in the order of the Machine calls, so each test sets the
        // priority between objects by the order in which it creates them.
        hub_->RovuzaAbilityObjects.emplace_back(object->transform());
        return object;
    }
    // Adds the machine and gives every reference listed by Fields its own child object. The
    // overload is picked by the pointer type, so another machine kind needs a Fields overload that
    // accepts it before it can be used here.
    template <class Marks>
    Marks* WithMarks(engine::GameObject* object) {
        auto* machine = object->AddComponent<Marks>();
        for (engine::Ref<engine::GameObject>* mark : Fields(machine))
            *mark = Child(object, "Mark");
        return machine;
    }
    static std::vector<engine::Ref<engine::GameObject>*> Fields(KnittingMachineController* m) {
        return {&m->ReduzeEnterObject, &m->ReduzeExitObject, &m->CameraPosition, &m->RovuzaEnterObject};
    }
    static std::vector<engine::Ref<engine::GameObject>*> Fields(BluePrintMachineController* m) {
        return {&m->ReduzeEnterObject, &m->ReduzeExitObject, &m->CameraPosition, &m->RovuzaEnterObject};
    }
    static std::vector<engine::Ref<engine::GameObject>*> Fields(MemoryMachineController* m) {
        return {&m->RovuzaEnterObject};
    }
    static std::vector<engine::Ref<engine::GameObject>*> Fields(MagnetMachineController* m) {
        return {&m->RovuzaEnterObject};
    }
};

TEST_F(RovuzaActivateTest, TheFirstListedMachineOpensAndTheKnittingMachineWinsOnOneObject) {
    Machine("Lantern"); // a Rovuza marker without a machine
    engine::GameObject* shared = Machine("Workshop");
    // The blueprint machine goes on before the knitting machine, so a choice by the order of
    // adding components would pick the wrong one and fail the test.
    WithMarks<BluePrintMachineController>(shared);
    auto* knitting = WithMarks<KnittingMachineController>(shared);
    WithMarks<MagnetMachineController>(Machine("Stand"));
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Activate);
    EXPECT_EQ(ui_->CurrentKnittingMachine.Get(), knitting);
    EXPECT_FALSE(ui_->CurrentBluePrintMachine);
    EXPECT_FALSE(ui_->CurrentMagnetMachine);
}

TEST_F(RovuzaActivateTest, ListOrderDecidesBetweenMachinesOnDifferentObjects) {
    // Stand is listed ahead of Knitting, so the magnet machine wins although the knitting machine
    // comes first among kinds on one object.
    auto* stand = WithMarks<MagnetMachineController>(Machine("Stand"));
    WithMarks<KnittingMachineController>(Machine("Knitting"));
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Activate);
    EXPECT_EQ(ui_->CurrentMagnetMachine.Get(), stand);
    EXPECT_FALSE(ui_->CurrentKnittingMachine);
}

TEST_F(RovuzaActivateTest, TheTutorialEntryTakesOnlyAKnittingMachine) {
    // The memory machine is listed first, so a plain search for the first machine would stop
    // there. The tutorial entry has to go on to the second object.
    WithMarks<MemoryMachineController>(Machine("Memory"));
    auto* knitting = WithMarks<KnittingMachineController>(Machine("Knitting"));
    hub_->OnTutorialActivate();
    EXPECT_EQ(ui_->CurrentKnittingMachine.Get(), knitting);
    EXPECT_FALSE(ui_->CurrentMemoryMachine);
}

TEST_F(RovuzaActivateTest, WithoutAMachineNothingOpensButTheWatchdogRuns) {
    Machine("Lantern");
    // The big light is started first so that Activate has a running state to end, even though no
    // machine is found afterwards.
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::BigLight);
    hub_->OnUseAbilityRovuza(E_RovuzaAbility::Activate);
    EXPECT_NE(RovuzaState(), E_RovuzaCharacterStates::BigLight) << "Activate ends the big light first";
    EXPECT_TRUE(hub_->IsInvoking("LocationNotFound"));
    // 4.9 s is 294 frames and the 0.2 s below adds 12, so the two checks stand at 4.9 s and 5.1 s,
    // on either side of the 5 s limit.
    Seconds(4.9f);
    EXPECT_TRUE(hub_->IsInvoking("LocationNotFound")) << "Rovuza's watchdog gives 5 s";
    Seconds(0.2f);
    EXPECT_FALSE(hub_->IsInvoking("LocationNotFound"));
    EXPECT_FALSE(ui_->CurrentKnittingMachine);
}

} // namespace
} // namespace brisal::test
