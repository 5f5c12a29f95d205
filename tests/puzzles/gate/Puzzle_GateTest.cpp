// The beach gate and its four checks: the locks in either order, the left lock's two halves, the
// loads the gate replays (rings alone, the gate open), the symbol rings' steps and the requests a
// turn ignores, the power tubes' show and its faults, and the king crab that carries its gear once.

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/gate/Puzzle_Gate.h"
#include "puzzles/gate/Puzzle_KingCrab.h"
#include "puzzles/gate/Puzzle_Symbols.h"
#include "puzzles/power/Puzzle_ActivatePower.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "puzzles/water/Puzzle_WaterPump.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brisal::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a small beach scene in code and drives its puzzle components by direct calls, letting the
// engine clock run between calls and then reading positions, flags, logs and save keys. Build
// wires an inactive scene, a test may then write or delete saves or break a reference, and Start
// activates the root and runs the first frame, so that order decides what the components load. The
// rings' fixture reuses this scene, while the power tubes get a smaller one of their own. At sets
// the position after parenting, so its coordinates are world coordinates even for a child.
GameObject* At(const std::string& name, const Vector3& position, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent)
        g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(position);
    return g;
}

class Puzzle_GateTest : public EngineTest {
protected:
    /// A gate with its locks and marks, and its four checks, created inactive so that the test can
    /// save stores first; Start() wakes them all.
    void Build() {
        root_ = GameObject::Create("Beach");
        root_->SetActive(false);
        gate_ = At("Gate", {0, 0, 0}, root_)->AddComponent<Puzzle_Gate>();
        gate_->LockLeft = At("LockLeft", {-2, 1, 0}, root_);
        // Each lock sits 2 units from its mark: the left one slides from x = -2 to -4, the right
        // one from 2 to 4. The tests compare positions against these numbers.
        gate_->LockRight = At("LockRight", {2, 1, 0}, root_);
        gate_->LockLeftGoto = At("LockLeftOut", {-4, 1, 0}, root_);
        gate_->LockRightGoto = At("LockRightOut", {4, 1, 0}, root_);
        gate_->WaterBridge = At("WaterBridge", {0, 0, 5}, root_);
        gate_->NavMeshObstacle = At("GateBlocker", {0, 0, 1}, root_);
        symbols_ = At("Rings", {10, 0, 0}, root_)->AddComponent<Puzzle_Symbols>();
        for (int i = 0; i < 3; ++i) {
            GameObject* ring = At("Ring" + std::to_string(i), {10.0f + 5 * i, 0, 0}, root_);
            // The sensor is a child of its ring, 2 units in front of it, and the mark stands at
            // the same point outside the ring. They coincide only at the scene orientation; one 60
            // degree step already moves the sensor 2 units away.
            GameObject* sensor = At("Sensor", {10.0f + 5 * i, 0, 2}, ring);
            symbols_->RotatingParts.push_back(ring);
            symbols_->Sensors.push_back(sensor);
            symbols_->SensorsGoTo.push_back(At("Mark" + std::to_string(i), {10.0f + 5 * i, 0, 2}, root_));
        }
        panel_ = At("Panel", {10, 0, -3}, root_)->AddComponent<engine::SphereCollider>();
        symbols_->Interactables.push_back(panel_);
        chain_ = At("PowerChain", {0, 0, -20}, root_)->AddComponent<Puzzle_PowerConnect>();
        pump_ = At("WaterPump", {-10, 0, 0}, root_)->AddComponent<Puzzle_WaterPump>();
        crab_ = At("KingCrab", {-20, 0, 0}, root_)->AddComponent<Puzzle_KingCrab>();
        gate_->This_Puzzle_PowerConnect = chain_;
        gate_->This_Puzzle_Symbols = symbols_;
        gate_->This_Puzzle_WaterPump = pump_;
        gate_->This_Puzzle_KingCrab = crab_;
    }
    // Call once per Build, after any change to the saves, because the components first run here.
    void Start() {
        root_->SetActive(true);
        Frames(1);
    }
    void Seconds(double s) { Eng().RunSeconds(s); }
    // Writes the save a solved check would have left. The key comes from the component, so Build
    // has to run first, and Start must follow for the save to be read.
    void Saved(const engine::Component* c) { Serializer::OnSave(UniqueID::GetUniqueString(c), true); }
    float X(const engine::Ref<GameObject>& g) const { return g->transform()->position().x; }
    bool GateSaved() const { return Serializer::OnLoadBool(UniqueID::GetUniqueString(gate_)); }

    // These point into the scene under root_ and do not own it; once the root is destroyed they
    // must not be used until the next Build has assigned them again.
    GameObject* root_ = nullptr;
    Puzzle_Gate* gate_ = nullptr;
    Puzzle_Symbols* symbols_ = nullptr;
    engine::SphereCollider* panel_ = nullptr;
    Puzzle_PowerConnect* chain_ = nullptr;
    Puzzle_WaterPump* pump_ = nullptr;
    Puzzle_KingCrab* crab_ = nullptr;
};

TEST_F(Puzzle_GateTest, TheLocksOpenInEitherOrderAndTheSecondToFinishOpensTheGate) {
    for (bool symbolsFirst : {true, false}) {
        SCOPED_TRACE(symbolsFirst ? "right lock first" : "left lock first");
        Build();
        // Needs the new gate for its key and must precede Start, or the second pass would load an
        // open gate.
        Serializer::DeleteKey(UniqueID::GetUniqueString(gate_)); // the first pass opened it
        Start();
        // Solves the left lock: the pump is only its first half, and the lock counts as unlocked
        // when the crab's gear follows.
        auto left = [&] {
            gate_->OnWaterPump();
            EXPECT_TRUE(gate_->WaterBridge->activeSelf()) << "the pump alone shows the water bridge";
            EXPECT_FALSE(gate_->unlockedLeft) << "the left lock needs both halves";
            gate_->OnGearKingCrab();
            EXPECT_TRUE(gate_->unlockedLeft);
        };
        if (symbolsFirst)
            gate_->OnSymbolsSet();
        else
            left();
        // A slide takes about 5 s, so 5.2 s sees the first lock all the way out before the gate is
        // checked.
        Seconds(5.2);
        EXPECT_FALSE(gate_->OnCheckCompleted()) << "one lock out is not enough";
        EXPECT_TRUE(gate_->NavMeshObstacle->activeSelf());
        if (symbolsFirst)
            left();
        else
            gate_->OnSymbolsSet();
        Seconds(5.2);
        EXPECT_TRUE(gate_->OnCheckCompleted());
        EXPECT_TRUE(GateSaved());
        EXPECT_FALSE(gate_->NavMeshObstacle->activeSelf());
        EXPECT_NEAR(X(gate_->LockLeft), -4.0f, 0.1f);
        EXPECT_NEAR(X(gate_->LockRight), 4.0f, 0.1f);
        // Removes this pass's beach so that the next pass does not build a second one beside it.
        engine::DestroyImmediate(root_);
    }
}

TEST_F(Puzzle_GateTest, ALockStillSlidingWhenTheGateOpensStopsWhereItIs) {
    Build();
    Start();
    gate_->OnSymbolsSet();
    Seconds(2);
    gate_->OnWaterPump();
    gate_->OnGearKingCrab();
    // The right lock started at 0 s and finishes at about 5 s, when the left one, started at 2 s,
    // has slid for 3 s. At 2 units in 5 s that is 1.2 units, from -2 to -3.2, where it has to
    // stay.
    Seconds(3.1); // the right lock is out while the left one slides: the gate opens
    ASSERT_TRUE(gate_->OnCheckCompleted());
    const float left = X(gate_->LockLeft);
    EXPECT_NEAR(left, -3.2f, 0.1f);
    Seconds(3);
    EXPECT_FLOAT_EQ(X(gate_->LockLeft), left);
}

TEST_F(Puzzle_GateTest, ALoadWithOnlyTheRingsSetSlidesTheRightLockOutAgainASecondLater) {
    Build();
    Saved(symbols_);
    Start();
    EXPECT_FALSE(gate_->unlockedRight);
    EXPECT_FALSE(panel_->enabled()) << "solved rings are out of reach";
    // The first frame has set nothing on the gate yet; the replayed unlock comes about 1 s later,
    // and the slide then needs its own 5 s.
    Seconds(1.05);
    EXPECT_TRUE(gate_->unlockedRight);
    EXPECT_FALSE(gate_->unlockedLeft);
    Seconds(5.2);
    EXPECT_NEAR(X(gate_->LockRight), 4.0f, 0.1f);
    EXPECT_NEAR(X(gate_->LockLeft), -2.0f, 0.01f);
    EXPECT_FALSE(gate_->OnCheckCompleted());
}

TEST_F(Puzzle_GateTest, AnOpenGateLoadsOpenWithItsLocksAtTheirMarksAndStaysSo) {
    Build();
    Serializer::OnSave(UniqueID::GetUniqueString(gate_), true);
    Saved(symbols_);
    Serializer::OnSave(UniqueID::GetUniqueString(pump_), true);
    Serializer::OnSave(UniqueID::GetUniqueString(crab_), true);
    Start();
    EXPECT_TRUE(gate_->OnCheckCompleted());
    EXPECT_FALSE(gate_->NavMeshObstacle->activeSelf());
    EXPECT_NEAR(X(gate_->LockLeft), -4.0f, 0.01f);
    // Longer than the 1 s delay and 5 s slide of a replay together, so a lock sent out once more
    // would show up in the positions below.
    Seconds(7);
    EXPECT_NEAR(X(gate_->LockLeft), -4.0f, 0.01f);
    EXPECT_NEAR(X(gate_->LockRight), 4.0f, 0.01f);
    EXPECT_TRUE(pump_->OnCheckCompleted());
    EXPECT_TRUE(crab_->OnCheckCompleted());
    // A crab without a gear object passes too; if it has one, the gear must be active.
    EXPECT_TRUE(crab_->MissingGear.Get() == nullptr || crab_->MissingGear->activeSelf());
}

TEST_F(Puzzle_GateTest, ACheckWithNoGateReportsItOnceAndGoesOn) {
    Build();
    // Done before Start, so the checks never see a living gate. From here on gate_ is dangling and
    // must not be used.
    engine::DestroyImmediate(gate_->gameObject());
    Start();
    pump_->OnDropPickup({E_PickUpable::Gear, E_PickUpable::Gear});
    EXPECT_TRUE(pump_->OnCheckCompleted());
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "no Puzzle_Gate"), 1);
    // The same gears dropped again must leave the count at 1, which shows the message is not
    // repeated for each drop.
    pump_->OnDropPickup({E_PickUpable::Gear, E_PickUpable::Gear});
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "no Puzzle_Gate"), 1);
}

// --- symbol rings ----------------------------------------------------------------------------

class Puzzle_SymbolsTest : public Puzzle_GateTest {
protected:
    /// Whole steps ring i stands from its scene orientation.
    int StepsOff(int i) const {
        const float heading = engine::QuaternionMath::Heading(symbols_->RotatingParts[size_t(i)]->transform()->rotation());
        // The remainder of a negative number is negative in C++, so 6 is added before the second
        // remainder. A heading of -60 gives -1, then 5, the same step as a heading of 300.
        return int(std::lround(heading / 60.0f) % 6 + 6) % 6;
    }
};

TEST_F(Puzzle_SymbolsTest, RingsStartOffTheirMarksAndAreSetStepByStepIgnoringRequestsDuringATurn) {
    // A fixed seed, set before the rings pick their starting steps, makes each run turn them the
    // same number of times.
    engine::Random::Global().SetSeed(3);
    Build();
    Start();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(StepsOff(i), 0) << "ring " << i << " never starts at its scene orientation";
    EXPECT_FALSE(panel_->enabled()) << "out of reach until the chain is connected";
    symbols_->OnActivateMe();
    EXPECT_TRUE(panel_->enabled());

    for (int ring = 0; ring < 3; ++ring) {
        ASSERT_EQ(symbols_->whichGear, ring);
        // A ring starts 1 to 5 steps off and each pass turns it by one, so the loop ends after at
        // most five passes.
        while (StepsOff(ring) != 0) {
            const int before = StepsOff(ring);
            symbols_->OnUse();
            // The extra requests fall at 0.3 s, before the turn moves, and at 0.8 s, during it; by
            // 1.6 s the turn is over. Had one of the uses been queued, the ring would stand two
            // steps on instead of one.
            Seconds(0.3);
            symbols_->OnUse();  // pending: ignored
            symbols_->OnPush(); // pending: ignored
            Seconds(0.5);
            symbols_->OnUse(); // running: ignored
            Seconds(0.8);
            EXPECT_EQ(StepsOff(ring), (before + 1) % 6) << "one 60 degree step per use";
            EXPECT_EQ(symbols_->whichGear, ring);
        }
        // With the sensor back on its mark the push is accepted: it moves whichGear to the next
        // ring, and on the last ring it completes the puzzle.
        symbols_->OnPush();
    }
    EXPECT_TRUE(symbols_->OnCheckCompleted());
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(symbols_)));
    EXPECT_FALSE(panel_->enabled());
    EXPECT_FALSE(gate_->unlockedRight);
    Seconds(5.1);
    EXPECT_TRUE(gate_->unlockedRight) << "the right lock starts 5 s after the last turn";
}

TEST_F(Puzzle_SymbolsTest, SensorListsOfUnequalLengthAreReportedAtLoad) {
    Build();
    // Leaves three sensors for two marks; it has to happen before Start, since the lengths are
    // compared at load.
    symbols_->SensorsGoTo.pop_back();
    Start();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "differ in length"), 1);
}

// --- power tubes -----------------------------------------------------------------------------

class Puzzle_ActivatePowerTest : public EngineTest {
protected:
    // Returns the component on a still inactive object, so the caller decides when its first frame
    // comes by activating `object`. A count of 0 is allowed and leaves PowerTube empty.
    Puzzle_ActivatePower* Tubes(int count, GameObject*& object) {
        object = GameObject::Create("Tubes");
        object->SetActive(false);
        auto* tubes = object->AddComponent<Puzzle_ActivatePower>();
        tubes->CameraStaticLocation = At("TubesShot", {0, 3, -5}, object);
        tubes->CameraLerpLocation = At("TubesRide", {2, 3, -5}, object);
        for (int i = 0; i < count; ++i) {
            auto* r = At("Tube" + std::to_string(i), {float(i), 0, 0}, object)->AddComponent<engine::MeshRenderer>();
            // Every tube gets materials of its own; shared ones would make the tubes glow together
            // and hide their order.
            r->SetSharedMaterials({std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
            tubes->PowerTube.push_back(r);
        }
        return tubes;
    }
    static float Glow(const std::shared_ptr<engine::Material>& m) {
        return m->GetColor(engine::Name("_EmissionColor")).r;
    }
};

TEST_F(Puzzle_ActivatePowerTest, TheTubesFillOneAfterTheOtherAndAUseAfterTheShowStartedIsIgnored) {
    GameObject* object = nullptr;
    Puzzle_ActivatePower* tubes = Tubes(2, object);
    object->SetActive(true);
    Frames(1);
    ASSERT_EQ(tubes->Materials().size(), 2u);
    tubes->OnUse();
    // The show waits about 1 s, then each tube climbs to a glow of 2 at 0.6 per second, which
    // takes 3.33 s. The extra 0.1 s is enough to pass on to the second tube, whose glow is then at
    // most about 0.06.
    Eng().RunSeconds(1.05 + 2.0 / 0.6 + 0.05);
    EXPECT_EQ(tubes->currentTube, 1);
    EXPECT_NEAR(Glow(tubes->Materials()[1]), 0.0f, 0.1f);
    tubes->OnUse(); // while running
    Eng().RunSeconds(2.0 / 0.6);
    EXPECT_FALSE(tubes->isEnabled);
    EXPECT_TRUE(tubes->dontTrigger);
    // One past the last index of two tubes, which marks the end of the show.
    EXPECT_EQ(tubes->currentTube, 2);
    tubes->OnUse(); // once done: no restart past the last tube
    Eng().RunSeconds(2);
    EXPECT_FALSE(tubes->isEnabled);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(Puzzle_ActivatePowerTest, ASolvedChainLightsEveryTubeWhicheverFirstFrameRunsFirst) {
    GameObject* object = nullptr;
    Puzzle_ActivatePower* tubes = Tubes(3, object);
    // The chain's first frame comes before the tubes' own.
    auto* chain = GameObject::Create("Chain")->AddComponent<Puzzle_PowerConnect>();
    // The chain is already active, so its save and its link to the tubes must be in place before
    // the first frame runs.
    Serializer::OnSave(UniqueID::GetUniqueString(chain), true);
    chain->PowerTubesActivate = tubes;
    object->SetActive(true);
    Frames(1);
    // Full glow after a single frame: the played show would need about 11 s for three tubes.
    for (const auto& m : tubes->Materials())
        EXPECT_FLOAT_EQ(Glow(m), 2.0f);
}

TEST_F(Puzzle_ActivatePowerTest, NoTubesEndTheShowAtOnceWithAnError) {
    GameObject* object = nullptr;
    Puzzle_ActivatePower* tubes = Tubes(0, object);
    object->SetActive(true);
    Frames(1);
    tubes->OnUse();
    // Just past the 1 s wait, when the show looks for its first tube and finds none.
    Eng().RunSeconds(1.1);
    EXPECT_TRUE(tubes->dontTrigger);
    EXPECT_FALSE(tubes->isEnabled);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "no tube to light"), 1);
}

} // namespace
} // namespace brisal::test
