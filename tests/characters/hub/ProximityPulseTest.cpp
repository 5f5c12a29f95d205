// The proximity pulse: six phases in turn, the three proximity messages and what the other phases
// collect near Reduze's head.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/scan/ScanableObject.h"
#include "characters/look/ReduzeLookAtComponent.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {

// Checks a repeating six-tick cycle against recording objects placed by hand. A probe near Reduze
// records the messages phase 1 sends, and Take() empties that record so the next check sees only
// newer ones. Phase 1 compares what it finds with previousCollisionObjects, which carries its
// state from one cycle to the next; other phases fill lists on the hub that the tests read
// directly. currentPulseAmount holds the phase the next tick will run, so each tick count here
// depends on the ticks before it: after one tick, six more end on phase 1 again.
ENGINE_REGISTER_COMPONENT(ProximityProbe)

namespace {

using Names = std::vector<std::string>;

class ProximityPulseTest : public HubTest {};

TEST_F(ProximityPulseTest, PhaseOneSendsEnterThenTriggerThenExitOncePerCycle) {
    ProximityProbe* probe = Probe("Bench", {1, 1, 0});
    Ticks(1);
    ASSERT_EQ(probe->received.size(), 1u);
    EXPECT_EQ(probe->received[0].message, "TriggerEnter");
    EXPECT_EQ(probe->received[0].argument, "Reduze") << "TriggerEnter carries Reduze's body object";
    EXPECT_TRUE(log_.Contains("[CharactersManager] TriggerEnter Bench"));
    probe->Take();

    Ticks(5); // phases 2 to 6 send nothing
    EXPECT_TRUE(probe->received.empty());
    EXPECT_EQ(hub_->currentPulseAmount, 1);

    // Tick 7 is phase 1 again. The collider is remembered from tick 1, so it gets the repeated
    // message and not a second enter.
    Ticks(1);
    ASSERT_EQ(probe->received.size(), 1u);
    EXPECT_EQ(probe->received[0].message, "Trigger");
    EXPECT_EQ(probe->received[0].argument, "") << "Trigger carries nothing";
    probe->Take();

    probe->transform()->SetPosition({10, 1, 0});
    // The next phase is 2, so these six ticks run 2 to 6 and then phase 1, which is where the
    // absence is noticed.
    Ticks(6);
    EXPECT_EQ(probe->Take(), Names{"TriggerExit"});
    EXPECT_TRUE(log_.Contains("[CharactersManager] TriggerExit Bench"));
    EXPECT_TRUE(hub_->previousCollisionObjects.empty());

    probe->transform()->SetPosition({0, 1, 1});
    Ticks(6);
    EXPECT_EQ(probe->Take(), Names{"TriggerEnter"}) << "a new entry after the exit";
}

// Presence is sampled in phase 1 only. The probe is away during phases 2 to 4 and back before 5, 6
// and 1, so the hub never sees it missing and sends neither an exit nor a new enter.
TEST_F(ProximityPulseTest, LeavingAndComingBackBetweenPhaseOneTicksIsStillInside) {
    ProximityProbe* probe = Probe("Gate", {0, 1, 2});
    Ticks(1);
    probe->Take();
    probe->transform()->SetPosition({20, 1, 0});
    Ticks(3);
    probe->transform()->SetPosition({0, 1, 2});
    Ticks(3);
    EXPECT_EQ(probe->Take(), Names{"Trigger"});
}

TEST_F(ProximityPulseTest, SeveralLeavingAtOnceAllExitAndDestroyedOnesAreForgottenSilently) {
    ProximityProbe* a = Probe("A", {1, 1, 0});
    ProximityProbe* b = Probe("B", {-1, 1, 0});
    ProximityProbe* c = Probe("C", {0, 1, 1});
    ProximityProbe* d = Probe("D", {0, 1, -1});
    // One whole cycle, so that the single tick after the changes below is phase 1.
    Ticks(6);
    ASSERT_EQ(hub_->previousCollisionObjects.size(), 4u);
    for (ProximityProbe* p : {a, b, c, d})
        p->Take();

    // Two go out of range, one is destroyed, one stays: the exits of adjacent entries both come.
    a->transform()->SetPosition({50, 0, 0});
    // A and B are removed from the remembered list in the same pass. A loop that skips the entry
    // after a removed one would lose one of these two exits.
    b->transform()->SetPosition({-50, 0, 0});
    // C is gone before the tick, so its remembered entry refers to a dead object: it must be
    // dropped without sending a message to it.
    engine::DestroyImmediate(c->gameObject());
    Ticks(1);
    EXPECT_EQ(a->Take(), Names{"TriggerExit"});
    EXPECT_EQ(b->Take(), Names{"TriggerExit"});
    EXPECT_EQ(d->Take(), Names{"Trigger"});
    ASSERT_EQ(hub_->previousCollisionObjects.size(), 1u);
    EXPECT_EQ(hub_->previousCollisionObjects[0]->gameObject(), d->gameObject());
}

// The receiver destroys itself while phase 1 is still sending, so the loop has to survive a
// collider that dies under it. Only After may remain in the remembered list.
TEST_F(ProximityPulseTest, AReceiverThatRemovesItselfOnEnterIsForgottenWithoutAnExit) {
    ProximityProbe* once = Probe("OneShot", {1, 1, 0});
    once->destroyOnEnter = true;
    ProximityProbe* after = Probe("After", {-1, 1, 0});
    Ticks(1);
    EXPECT_FALSE(engine::GameObject::Find("OneShot"));
    EXPECT_EQ(after->Take(), Names{"TriggerEnter"}) << "the colliders after it still hear";
    Ticks(6);
    EXPECT_EQ(after->Take(), Names{"Trigger"});
    ASSERT_EQ(hub_->previousCollisionObjects.size(), 1u);
}

// Messages go out per collider, not per object. A receiver that counts entries must therefore
// expect one for each collider it carries.
TEST_F(ProximityPulseTest, AnObjectWithTwoCollidersHearsEachOfThem) {
    ProximityProbe* probe = Probe("Rock", {1, 1, 0});
    probe->gameObject()->AddComponent<engine::BoxCollider>();
    Ticks(1);
    EXPECT_EQ(probe->Take(), (Names{"TriggerEnter", "TriggerEnter"}));
}

TEST_F(ProximityPulseTest, OutsidePlayNothingIsSentAndThePhaseStandsStill) {
    ProximityProbe* probe = Probe("Sign", {1, 1, 0});
    // Runs phases 1 and 2, which leaves phase 3 as the next one. The 20 ticks in the main menu
    // must not move it.
    Ticks(2);
    probe->Take();
    game_->CurrentGameState = GameState::IsMainMenu;
    Ticks(20);
    EXPECT_EQ(hub_->currentPulseAmount, 3);
    EXPECT_TRUE(probe->received.empty());
    game_->CurrentGameState = GameState::IsGame;
    Ticks(4);
    EXPECT_TRUE(probe->received.empty()) << "phases 3 to 6 first";
    Ticks(1);
    EXPECT_EQ(probe->Take(), Names{"Trigger"});
}

// Ticks fall at 1.0 s, 1.5 s, 2.0 s and so on after placement. At 1.05 s only the first has run; 3
// s later the ticks at 1.5 to 4.0 s have run, and the sixth of those is phase 1.
TEST_F(ProximityPulseTest, TheTimerStartsAtPlacementAndTicksEveryPulseInterval) {
    ProximityProbe* probe = Probe("Well", {1, 1, 0});
    hub_->OnPlayerPosition();
    Seconds(0.95f);
    EXPECT_TRUE(probe->received.empty());
    Seconds(0.1f);
    EXPECT_EQ(probe->Take(), Names{"TriggerEnter"}) << "first tick 1 s after placement";
    Seconds(3.0f);
    EXPECT_EQ(probe->Take(), Names{"Trigger"}) << "six ticks of 0.5 s later";

    // A second placement restarts the timer rather than adding a second one.
    hub_->OnPlayerPosition();
    // 3.45 s after the second placement five ticks have run (1.0 to 3.0 s), phases 2 to 6; the
    // sixth, at 3.5 s, is phase 1. The placement thus keeps the phase, and a leftover first timer
    // would have brought the Trigger too early.
    Seconds(0.95f + 2.5f);
    EXPECT_TRUE(probe->received.empty());
    Seconds(0.1f);
    EXPECT_EQ(probe->Take(), Names{"Trigger"});
}

// Phase 3: ability markers nearest to Front first, equal distances in query order; an object with
// two colliders is listed twice.
TEST_F(ProximityPulseTest, PhaseThreeSortsReduzesAbilityObjectsByDistanceToFront) {
    auto marker = [&](const std::string& name, const engine::Vector3& at) {
        ProximityProbe* p = Probe(name, at, 0.2f);
        p->gameObject()->AddComponent<ReduzeAbility_Object>();
        return p->gameObject();
    };
    // Front is at (0, 0, 1); the head, the centre of the query, at (0, 1, 0).
    engine::GameObject* far = marker("Far", {0, 1, -1.5f});
    // Distances to Front: NearLeft and NearRight 0.5, Middle about 1.73, Far about 2.69. Measured
    // from the head, Middle would come first at 1.0, so the expected order tells the two reference
    // points apart.
    engine::GameObject* nearLeft = marker("NearLeft", {-0.5f, 0, 1});
    engine::GameObject* middle = marker("Middle", {1, 1, 0});
    engine::GameObject* nearRight = marker("NearRight", {0.5f, 0, 1});
    // In range but without an ability marker, so it must not be listed.
    Probe("NoMarker", {0, 1, 0.5f});
    // The second collider is what makes Middle appear twice in the expected order.
    middle->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);

    Ticks(3);
    std::vector<std::string> order;
    for (const auto& t : hub_->ReduzeAbilityObjects)
        order.push_back(t->gameObject()->name());
    EXPECT_EQ(order, (Names{"NearLeft", "NearRight", "Middle", "Middle", "Far"}));
    EXPECT_TRUE(hub_->_interactionObjects);
    (void)far;
    (void)nearLeft;
    (void)nearRight;

    Ticks(3); // the end of the cycle hands the flag to the music and clears it
    EXPECT_FALSE(hub_->_interactionObjects);
}

TEST_F(ProximityPulseTest, PhasesTwoToSixCollectWhatTheirMarkersAsk) {
    auto object = [&](const std::string& name, const engine::Vector3& at) {
        return Probe(name, at, 0.2f)->gameObject();
    };
    object("LookFar", {0, 1, 15})->AddComponent<ReduzeLookAtComponent>();
    object("Plain", {0, 1, 1});
    // Two scan targets at the same distance differ only in their reward: Knitted12 is made known
    // below and drops out, Leather3 is not and stays.
    auto* known = object("KnownFabric", {0, 1, 3})->AddComponent<ScanableObject>();
    known->FabricReward = E_AllFabrics::Knitted12;
    auto* unknown = object("NewFabric", {0, 1, -3})->AddComponent<ScanableObject>();
    unknown->FabricReward = E_AllFabrics::Leather3;
    // Near enough, with its scan switched off, so phase 3's neighbours must leave it out of the
    // scan list.
    object("Switched", {3, 1, 0})->AddComponent<ScanableObject>()->Scanable = false;
    object("Machine", {0, 1, 4.5f})->AddComponent<RovuzaAbility_Object>()->AbilityNeeded =
        E_RovuzaAbility::Activate;
    object("Lamp", {4.5f, 1, 0})->AddComponent<RovuzaAbility_Object>()->AbilityNeeded =
        E_RovuzaAbility::BigLight;
    engine::GameObject* catalogue = Child(root_, "Fabrics");
    Child(catalogue, "Knitted12")->AddComponent<Fabric>();
    catalogue->AddComponent<FabricDatabase>()->OnAddKnown("Knitted12");

    auto names = [](const std::vector<engine::Ref<engine::Transform>>& list) {
        Names out;
        for (const auto& t : list)
            out.push_back(t->gameObject()->name());
        return out;
    };
    Ticks(6);
    EXPECT_EQ(names(hub_->LookatObjects), Names{"LookFar"});
    EXPECT_EQ(names(hub_->ScanObjects), Names{"NewFabric"});
    EXPECT_EQ(names(hub_->RovuzaAbilityObjects), (Names{"Machine", "Lamp"}));
    EXPECT_TRUE(hub_->RovuzaBigLightObjects.empty()) << "phase 6 only runs in the big light";

    // The state is set directly, without a press, so phase 6 runs in this cycle. It keeps Lamp,
    // which asks for BigLight, and leaves out Machine, which asks for Activate.
    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::BigLight;
    Ticks(6);
    EXPECT_EQ(names(hub_->RovuzaBigLightObjects), Names{"Lamp"});
    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
    engine::DestroyImmediate(engine::GameObject::Find("Lamp"));
    Ticks(6);
    // Only the size is checked, because the entry's object has been destroyed. Readers of this
    // list must expect such dead entries outside the big light.
    EXPECT_EQ(hub_->RovuzaBigLightObjects.size(), 1u) << "outside the big light the list keeps its content";
}

// A skipped tick does not advance the phase: it stays at 1, so phase 1 is still next once an
// anchor exists.
TEST_F(ProximityPulseTest, WithoutAHeadAnchorTheTickIsSkippedWithAnError) {
    anchors_->Head = nullptr;
    Ticks(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "no head anchor"), 1);
    EXPECT_EQ(hub_->currentPulseAmount, 1);
}

} // namespace
} // namespace brisal::test
