// The blueprint machine's catch game on a small root (store, hub, HUD mediator with the collection
// popup in the Meadows, body-part catalogue of three animals): the difficulty rows, the lanes and
// their arms, the score and its lights, the judgement of a bump, whole runs won, lost or left, and
// machines whose animal is known at load.

#include "core/flow/GameManager.h"
#include "core/save/Serializer.h"
#include "creature/blueprint/BluePrintMachine.h"
#include "creature/blueprint/BluePrintMachineBump.h"
#include "creature/feedback/FeedbackUIController.h"
#include "tests/creature/assembly/ReduzeBuilderFixture.h"
#include "tests/support/LogLines.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brisal::test {
namespace {

using States = BluePrintMachine::E_BluePrintMachineStates;
using Difficulty = BluePrintMachine::E_BluePrintMachineDifficulty;
using Names = std::vector<std::string>;
const engine::Name kEmission("_EmissionColor");

// Builds a machine by hand and drives it frame by frame. Catalogue() has to come before Machine(),
// because the machine looks up its animal at load and is already completed if that animal is
// known. Run() then brings it to Running, Play() presses the buttons for it, and StatesOf() reads
// back from the log the states it went through.
class BluePrintMachineTest : public ReduzeBuilderTest {
protected:
    void SetUp() override {
        ReduzeBuilderTest::SetUp();
        game_ = Child(root_, "Game")->AddComponent<GameManager>();
        // The hub is only there to be asked for the progression state; disabled, it does not run
        // frames of its own.
        game_->SetEnabled(false);
        game_->CurrentProgressionState = ProgressionState::Meadows;
        feedback_ = Child(root_, "Feedback")->AddComponent<FeedbackUIController>();
        ui_->FeedbackController = feedback_;
        // A fixed seed makes the random waves the same in each test, whichever tests ran before.
        engine::Random::Global().SetSeed(25);
    }

    // Without `saved` the store is that of a fresh game, in which ElephantDamaged and Elephant are
    // known and Frog is not. A saved list is written before the parts are made, so that it is in
    // the store when they are.
    void Catalogue(const char* saved = nullptr) {
        if (saved)
            Serializer::OnSave("savedKnownBodyParts", saved);
        AddAnimal("ElephantDamaged", {});
        AddAnimal("Elephant", {});
        AddAnimal("Frog", {{E_BodyPart::Legs, {E_ReduzeAbility::Fly}}});
        MakeParts();
        for (const BodyPartInfo& entry : parts_->BodyParts)
            entry.BodyPart->BluePrint = engine::Sprite::Create(Filled(4, engine::Color::White));
    }

    // Built once and shared by all animators. Its single state has no transitions, so nothing
    // consumes a trigger: once set it stays set until it is reset, which lets a test read it back
    // with GetBool.
    static std::shared_ptr<engine::AnimatorController> ArmController() {
        static std::shared_ptr<engine::AnimatorController> controller = [] {
            std::string error;
            return engine::AnimatorController::FromJson(nlohmann::json::parse(R"({"parameters": [
                {"name": "StartUp", "type": "Trigger"}, {"name": "ShutDown", "type": "Trigger"},
                {"name": "MoveToLoc1", "type": "Trigger"}, {"name": "MoveToLoc2", "type": "Trigger"},
                {"name": "Type1", "type": "Trigger"}, {"name": "Type2", "type": "Trigger"}],
                "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})"),
                                                        "arm", error);
        }();
        return controller;
    }

    /// A whole machine (unless `lanes` is lower) for `animal`; its first frame runs.
    BluePrintMachine* Machine(const std::string& animal, Difficulty difficulty = Difficulty::Easy, int lanes = 8) {
        // The animal's name becomes part of the object's name, by which StatesOf() and the error
        // check find this machine's log lines.
        engine::GameObject* object = engine::GameObject::Create("Machine" + animal);
        object->transform()->SetPosition({-5, 0, 25});
        auto* m = object->AddComponent<BluePrintMachine>();
        m->RewardAnimalName = animal;
        m->Difficulty = difficulty;
        m->TriggerCollider = object->AddComponent<engine::BoxCollider>();
        for (int i = 0; i < lanes; ++i) {
            // Eight lanes run from x = -0.7 to -0.7 + 0.2 * 7 = 0.7, each from z = 1 to z = -1.
            const float x = -0.7f + 0.2f * static_cast<float>(i);
            m->StartLocations.push_back(Child(object, "Start" + std::to_string(i), {x, 1, 1})->transform());
            m->EndLocations.push_back(Child(object, "End" + std::to_string(i), {x, 1, -1})->transform());
        }
        engine::GameObject* bump = Child(object, "Bump", {0, 1, 1});
        // The template stays inactive, so it is never taken for a bump in flight; a copy has to be
        // activated before it moves.
        bump->SetActive(false);
        m->Bump = bump->AddComponent<BluePrintMachineBump>();
        m->Bump->FromToCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        // Each arm is kept twice, in the machine's field and in `arms_`, so that a test can
        // compare the machine's current arm with the one it expects.
        engine::Transform** fronts[] = {&arms_[0], &arms_[1], &arms_[2], &arms_[3]};
        engine::Ref<engine::Transform>* fields[] = {&m->ArmFront1, &m->ArmFront2, &m->ArmFront3, &m->ArmFront4};
        // An arm stands midway between the two lanes of its pair: lanes 0 and 1 at -0.7 and -0.5
        // share the arm at -0.6.
        for (int i = 0; i < 4; ++i) {
            *fronts[i] = Child(object, "Front" + std::to_string(i), {-0.6f + 0.4f * i, 1, -0.8f})->transform();
            *fields[i] = *fronts[i];
        }
        engine::Ref<engine::Animator>* sides[] = {&m->ArmShortLeft, &m->ArmLongLeft, &m->ArmShortRight,
                                                  &m->ArmLongRight, &m->MainAnimator};
        // The controller is shared, but each side has an animator of its own, so a trigger set on
        // one does not show on another.
        for (engine::Ref<engine::Animator>* side : sides) {
            auto* animator = Child(object, "Side", {0, 0, 0})->AddComponent<engine::Animator>();
            animator->SetRuntimeAnimatorController(ArmController());
            *side = animator;
        }
        engine::GameObject** lights[] = {&lights_[0], &lights_[1], &lights_[2]};
        engine::Ref<engine::GameObject>* lightFields[] = {&m->LightReward1, &m->LightReward2, &m->LightReward3};
        // Each light gets a new material, so that the glow of one cannot colour the others.
        for (int i = 0; i < 3; ++i) {
            *lights[i] = Child(object, "Light" + std::to_string(i), {0, 2, 0});
            (*lights[i])->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                std::make_shared<engine::Material>("Standard"));
            *lightFields[i] = *lights[i];
        }
        m->BlueprintHead = Child(object, "Head", {0, 2, 0})->AddComponent<engine::Image>();
        m->BlueprintLegs = Child(object, "Legs", {0, 2, 0})->AddComponent<engine::Image>();
        m->Blueprint = Child(object, "Blueprint", {0, 1.5f, 0})->transform();
        m->BlueprintFrom = Child(object, "From", {0, 1.5f, 0})->transform();
        m->BlueprintTo = Child(object, "To", {0, 1.5f, -2})->transform();
        m->BlueprintFromToCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        // All references are in place before this frame, in which the machine reads its difficulty
        // row and finds out whether its animal is known.
        Frames(1);
        return m;
    }
    // Time is counted in frames of 1/60 s. The added half rounds to the nearest frame, so a
    // product a hair under a whole number does not lose one: 2.65 s is 159 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// Wakes `m` and runs until it is `Running` (0.2 s, then 4 s of start-up).
    void Run(BluePrintMachine* m) {
        m->OnActivateBluePrintMachine();
        // A failed ASSERT leaves only this helper; the calling test goes on with a machine that is
        // not running.
        ASSERT_TRUE(Eng().RunUntil([&] { return m->currentState == States::Running; }, 300));
    }
    /// The states `m` logged, in order.
    Names StatesOf(const BluePrintMachine* m) const {
        Names states;
        // The space at the end keeps out machines whose names merely begin with this one, as
        // MachineElephantDamaged does with MachineElephant.
        const std::string lead = "[BluePrintMachine] " + m->gameObject()->name() + " ";
        // The state changes are the machine's info lines; its debug lines trace the waves.
        for (const auto& line : log_.Lines())
            if (line.level == engine::LogLevel::Info && line.text.rfind(lead, 0) == 0)
                states.push_back(line.text.substr(lead.size()));
        return states;
    }
    /// A player who sets the arm of the next bump's pair right (or always wrong) every frame, until
    /// the run ends or `seconds` pass.
    void Play(BluePrintMachine* m, bool right, float seconds) {
        // Button i moves the arm of pair i, so the pair's number picks both the method to press
        // and the value to check.
        void (BluePrintMachine::*press[])() = {&BluePrintMachine::OnPressButton1, &BluePrintMachine::OnPressButton2,
                                               &BluePrintMachine::OnPressButton3, &BluePrintMachine::OnPressButton4};
        for (int frame = 0; frame < seconds * 60 && m->currentState == States::Running; ++frame) {
            // The candidate is the bump furthest along its run, as it is the next to be judged.
            // The inactive template, bumps with `oneTime` set and bumps about to be destroyed are
            // passed over.
            const BluePrintMachineBump* next = nullptr;
            for (engine::Transform* child : m->transform()->Children())
                if (auto* bump = child->gameObject()->GetComponent<BluePrintMachineBump>();
                    bump && bump->gameObject()->activeSelf() && !bump->oneTime && !bump->IsDestroyRequested() &&
                    (!next || bump->currentween > next->currentween))
                    next = bump;
            if (next) {
                // A bump's value holds its pair and the arm position that catches it: value 5
                // belongs to pair 2 and needs Button3Value to be 5 % 2 = 1.
                const int pair = next->value / 2;
                const int values[] = {m->Button1Value, m->Button2Value, m->Button3Value, m->Button4Value};
                // A right player presses when the arm does not match, a wrong one when it does.
                // The press flips the value at once, so the next frame finds the arm as wanted and
                // does not press again for the same bump.
                if ((values[pair] == next->value % 2) != right)
                    (m->*press[pair])();
            }
            Frames(1);
        }
        Frames(1); // the state the run ended in takes its step
    }
    // One unknown part is enough to make the animal unknown. A name that is not in the catalogue
    // counts as known, so pass only names added by Catalogue().
    bool Known(const std::string& animal) const {
        for (const BodyPartInfo& entry : parts_->BodyParts)
            if (entry.Name == animal && !entry.Known)
                return false;
        return true;
    }
    engine::Color Glow(int light) const {
        return lights_[light]->GetComponent<engine::MeshRenderer>()->material()->GetColor(kEmission);
    }

    GameManager* game_ = nullptr;
    FeedbackUIController* feedback_ = nullptr;
    // Both arrays are overwritten by each call of Machine(), so they describe the machine built
    // last.
    engine::Transform* arms_[4] = {};
    engine::GameObject* lights_[3] = {};
};

TEST_F(BluePrintMachineTest, EachDifficultyHasItsRowAndItsFlightTime) {
    Catalogue();
    // In each row the lights come at even steps, such as 8, 16 and 24, and the last one lies below
    // the score needed to win.
    struct Row {
        Difficulty difficulty;
        int needed;
        float minSpawn, maxSpawn;
        int light1, light2, light3;
        float speed;
    };
    const Row rows[] = {
        {Difficulty::Easy, 30, 2, 3, 8, 16, 24, 3},
        {Difficulty::Medium, 40, 1, 2, 10, 20, 30, 3},
        {Difficulty::Hard, 45, 1, 1.5f, 11, 22, 33, 2},
        {Difficulty::Insane, 50, 0.8f, 1, 13, 26, 39, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::EnumName(row.difficulty));
        // Known at load, the machine shows its flight: it lasts speed x 2 seconds.
        BluePrintMachine* m = Machine("Elephant", row.difficulty);
        EXPECT_EQ(m->sequenceNeeded, row.needed);
        EXPECT_FLOAT_EQ(m->minSpawnSpeed, row.minSpawn);
        EXPECT_FLOAT_EQ(m->maxSpawnSpeed, row.maxSpawn);
        EXPECT_EQ(m->LightMoment1, row.light1);
        EXPECT_EQ(m->LightMoment2, row.light2);
        EXPECT_EQ(m->LightMoment3, row.light3);
        EXPECT_FLOAT_EQ(m->speed, row.speed);
        // For Easy the flight is 3 * 2 = 6 s: at 5.9 s it is still under way, at 6.1 s the machine
        // is off. Insane does the same around 2 s.
        Seconds(row.speed * 2 - 0.1f);
        EXPECT_EQ(m->currentState, States::AlreadyCompleted);
        Seconds(0.2f);
        EXPECT_EQ(m->currentState, States::Disabled);
        // Removed at once, so that the next row's machine, which has the same name, stands alone.
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(BluePrintMachineTest, EachLaneIsCaughtByItsArmsValueAndSwingsItsArmsWithTheTablesTrigger) {
    Catalogue();
    BluePrintMachine* m = Machine("Frog");
    ASSERT_TRUE(m->Correct.empty()) << "every catch below plays no sound rather than picking from nothing";
    Run(m);
    // Listed by pair, from left to right: the long right arm belongs to pair 2 and the short right
    // one to pair 3. The three tables must keep this same order, as one index reads them all.
    engine::Animator* sides[] = {m->ArmShortLeft, m->ArmLongLeft, m->ArmLongRight, m->ArmShortRight};
    bool* sideStates[] = {&m->ArmShortLeftState, &m->ArmLongLeftState, &m->ArmLongRightState, &m->ArmShortRightState};
    int* values[] = {&m->Button1Value, &m->Button2Value, &m->Button3Value, &m->Button4Value};
    // The loop covers 8 * 2 * 2 = 32 combinations and runs no frame, so no wave can interfere.
    // Half of them miss, and those 16 stay below the twenty misses that would lose the run.
    for (int lane = 0; lane < 8; ++lane) {
        for (int value : {0, 1}) {
            for (bool sideState : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "lane " << lane << " value " << value << " side " << sideState);
                const int pair = lane / 2;
                *values[pair] = value;
                *sideStates[pair] = sideState;
                // From 5 a catch gives 6 and a miss 3, far enough from zero that the floor cannot
                // hide the cost of a miss.
                m->currentSequence = 5;
                m->armRotating = false;
                // Triggers set by an earlier round would still be set, and the check for the other
                // trigger would then fail.
                for (engine::Animator* side : sides)
                    for (const char* t : {"Type1", "Type2"})
                        side->ResetTrigger(t);
                // Judged directly, without a bump; the argument is the lane, which is the same
                // number as a bump's value.
                m->ValueReceived(lane);
                const bool caught = value == lane % 2;
                EXPECT_EQ(m->currentSequence, caught ? 6 : 3);
                EXPECT_EQ(m->armRotating, caught);
                if (!caught)
                    continue;
                EXPECT_EQ(m->currentArm.Get(), arms_[pair]);
                // The left arms answer "Type1" in their first position, the right ones "Type2".
                const bool type1 = pair < 2 ? sideState : !sideState;
                EXPECT_TRUE(sides[pair]->GetBool(type1 ? "Type1" : "Type2"));
                EXPECT_FALSE(sides[pair]->GetBool(type1 ? "Type2" : "Type1"));
            }
        }
    }
    // A catch's swing follows the arm's curve, then the arm stands straight again.
    m->FromToCurve = engine::AnimationCurve::Linear(0, 0, 1, 30);
    m->Button1Value = 0;
    m->ValueReceived(0);
    // The curve ends at 30 degrees, so 15 after 6 frames (0.1 s) is the middle of a 0.2 s swing.
    // Seven more frames make 13, just past its end.
    Frames(6);
    EXPECT_NEAR(arms_[0]->localEulerAngles().y, 15, 1.0);
    Frames(7);
    EXPECT_FALSE(m->armRotating);
    EXPECT_NEAR(arms_[0]->localEulerAngles().y, 0, 1e-3);
}

TEST_F(BluePrintMachineTest, ButtonsMoveTheirArmOnlyWhileRunningAndAPairOfPressesReturnsIt) {
    Catalogue();
    BluePrintMachine* m = Machine("Frog");
    // Taken before any press, because both later positions are measured from it.
    const engine::Vector3 origin = arms_[1]->position();
    m->OnPressButton2();
    EXPECT_EQ(m->Button2Value, 0) << "idle: ignored";
    Run(m);
    m->OnPressButton2();
    // The value changes with the press itself, before a frame has run; the arm needs the following
    // frames to get there, hence the second of waiting.
    EXPECT_EQ(m->Button2Value, 1);
    Seconds(1);
    EXPECT_NEAR(arms_[1]->position().y, origin.y - 0.28f, 1e-3);
    m->OnPressButton2();
    Seconds(1);
    EXPECT_EQ(m->Button2Value, 0);
    EXPECT_NEAR(arms_[1]->position().y, origin.y, 1e-3);
}

TEST_F(BluePrintMachineTest, TheScoreNeverFallsBelowZeroAndEachLightGlowsAboveItsMoment) {
    Catalogue();
    BluePrintMachine* m = Machine("Frog");
    Run(m);
    // Misses cost 2 and stop at 0.
    m->Button1Value = 0;
    // The catch brings the score to 1. The first miss would make it -1 and stops at 0, and the
    // second leaves it there, yet both count as errors.
    m->ValueReceived(0);
    m->ValueReceived(1);
    EXPECT_EQ(m->currentSequence, 0);
    m->ValueReceived(1);
    EXPECT_EQ(m->currentSequence, 0);
    EXPECT_EQ(m->currentErrorSequence, 2);

    // Light 1 glows from 9 (above 8); the glow is dark at the start of its 6 s cycle, white from
    // 1 s to 5 s in. The first wave's bumps are not judged before 4.7 s of running.
    struct Case {
        int score;
        bool glow[3];
    };
    const Case cases[] = {{8, {false, false, false}}, {9, {true, false, false}}, {17, {true, true, false}},
                          {25, {true, true, true}},   {8, {false, false, false}}};
    // The wait ends between 1.5 s and 4 s of the cycle, in its white part, with room for the five
    // frames below. At 5 s into the cycle it waits 7.5 - 5 = 2.5 s, to 1.5 s of the next one. The
    // longest wait, 3.5 s, still ends before the first bump is judged and could change the score.
    const float cycle = std::fmod(engine::Time::time(), 6.0f);
    Seconds(cycle < 1.5f ? 1.5f - cycle : (cycle < 4.0f ? 0.0f : 7.5f - cycle));
    ASSERT_EQ(m->currentState, States::Running);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The score is set directly and the lights follow in the next frame. The last case goes
        // back to 8, which shows that lights also go out again.
        m->currentSequence = c.score;
        Frames(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Glow(i).r, c.glow[i] ? 1.0f : 0.0f) << "light " << i;
    }
}

TEST_F(BluePrintMachineTest, ABumpIsJudgedOnceAtNinetyPercentAndOneThatSkipsPastTheEndIsNot) {
    Catalogue();
    BluePrintMachine* m = Machine("Frog");
    Run(m);
    m->Button1Value = 0;
    const int before = m->currentSequence;
    // Value 0 is lane 0, which Button1Value 0 catches, so a judgement shows as one point more. The
    // copy inherits the template's inactive state and is switched on before it starts.
    auto bump = [&](float speed) {
        auto* b = engine::Instantiate(m->Bump.Get());
        b->gameObject()->SetActive(true);
        b->OnStartMoving({0, 1, 1}, {0, 1, -1}, speed, 0, m);
        return b->gameObject();
    };
    // 3 s run: judged at 2.7 s.
    engine::Ref<engine::GameObject> judged = bump(3);
    m->currentTime = -100; // no waves meanwhile
    // At 2.65 s the bump is just short of 90 % of its run, and at 2.75 s just past it. The last
    // wait brings it to 3.1 s, beyond the end, where the reference turns empty because the object
    // is gone.
    Seconds(2.65f);
    EXPECT_EQ(m->currentSequence, before);
    Seconds(0.1f);
    EXPECT_EQ(m->currentSequence, before + 1);
    Seconds(0.35f);
    EXPECT_EQ(m->currentSequence, before + 1) << "judged once";
    EXPECT_FALSE(judged) << "removed at the end of its run";

    // A run shorter than one frame passes 0.9 and the end together: removed unjudged.
    bump(0.01f);
    Frames(2);
    // Neither counter moves: a catch would have raised the score and a miss the errors.
    EXPECT_EQ(m->currentSequence, before + 1);
    EXPECT_EQ(m->currentErrorSequence, 0);
}

TEST_F(BluePrintMachineTest, ASeededWinKnowsTheAnimalCountsItOnceFliesTheBlueprintAndSendsReduzeOut) {
    Catalogue();
    BluePrintMachine* m = Machine("Frog");
    EXPECT_FALSE(Known("Frog"));
    Run(m);
    // Play() returns as soon as the machine leaves Running; the 300 s only bound a run that never
    // ends.
    Play(m, true, 300);
    EXPECT_TRUE(m->IsSuccess);
    EXPECT_TRUE(m->RewardCollected);
    EXPECT_TRUE(Known("Frog"));
    EXPECT_EQ(Serializer::OnLoadString("savedKnownBodyParts"), "ElephantDamaged;Elephant;Frog;");
    EXPECT_EQ(Serializer::OnLoadInt("animalsFoundMeadows"), 1);
    // The way in is closed after a win, so the second visit below has to call the machine
    // directly.
    EXPECT_FALSE(m->TriggerCollider->enabled());
    for (const BodyPartInfo& entry : parts_->BodyParts)
        if (entry.Name == "Frog" && entry.BodyPart->Type == E_BodyPart::Legs) {
            EXPECT_EQ(m->BlueprintLegs->sprite, entry.BodyPart->BluePrint) << "the legs' blueprint shown";
        }
    EXPECT_EQ(m->currentState, States::WaitForShutDown);
    // Easy's flight takes 6 s, so the state is checked at 5.8 s and again at 6.1 s. By 5.8 s the
    // blueprint has covered 97 % of its 2 units, which is within the 0.1 allowed.
    Seconds(5.8f);
    EXPECT_EQ(m->currentState, States::WaitForShutDown) << "the 6 s flight";
    EXPECT_NEAR(m->Blueprint->position().z, m->BlueprintTo->position().z, 0.1f);
    Seconds(0.3f);
    EXPECT_EQ(m->currentState, States::Idle);
    EXPECT_EQ(StatesOf(m), (Names{"StartUp", "Running", "Completed", "WaitForShutDown", "ShutDown", "Idle"}));

    // Entered again, the start-up ends without a run and without a second reward.
    m->OnActivateBluePrintMachine();
    // Long enough for the 4.2 s of start-up but not for another 6 s flight, so reaching Idle also
    // shows that the second shut-down does not wait for one.
    Seconds(4.5f);
    EXPECT_EQ(Serializer::OnLoadInt("animalsFoundMeadows"), 1);
    EXPECT_EQ(StatesOf(m), (Names{"StartUp", "Running", "Completed", "WaitForShutDown", "ShutDown", "Idle",
                                  "StartUp", "WaitForShutDown", "ShutDown", "Idle"}));
}

TEST_F(BluePrintMachineTest, TwentyMissesLoseTheRunAndMissesOfAnAbandonedRunCarryOver) {
    Catalogue();
    BluePrintMachine* m = Machine("Frog");
    Run(m);
    // Missing on purpose keeps the score at its floor, so the run can only end by its errors.
    Play(m, false, 300);
    EXPECT_EQ(m->currentState, States::WaitForShutDown);
    // The loss clears the count at once, unlike an exit, which keeps it, as the second half of
    // this test shows.
    EXPECT_EQ(m->currentErrorSequence, 0);
    EXPECT_FALSE(m->IsSuccess);
    EXPECT_FALSE(Known("Frog"));
    EXPECT_EQ(Serializer::OnLoadInt("animalsFoundMeadows"), 0);
    // The trigger stays on after a loss, so the player can come back and try again.
    EXPECT_TRUE(m->TriggerCollider->enabled());
    // Taken after the loss and compared once the 6 s wait is over, so any movement during the
    // shut-down would show.
    const engine::Vector3 resting = m->Blueprint->position();
    Seconds(6.2f);
    EXPECT_EQ(m->currentState, States::Idle);
    EXPECT_EQ(m->Blueprint->position(), resting) << "no flight without a win";

    // Up to 19 misses (the lost run's last bumps were judged while it shut down), then the exit;
    // the next run ends at its first miss.
    Seconds(3.1f);
    Run(m);
    m->Button1Value = 0;
    // Tops the count up from whatever the late bumps left. Each call misses, since value 1 does
    // not match Button1Value 0, and the loop stops one short of the twenty that end a run.
    while (m->currentErrorSequence < 19)
        m->ValueReceived(1);
    m->OnDeactivateBluePrintMachine();
    Frames(2); // the flight timer stands at 1 since the loss: no wait
    EXPECT_EQ(m->currentState, States::Idle);
    Seconds(3.1f);
    Run(m);
    // Neither the exit nor the new start-up has cleared the count.
    EXPECT_EQ(m->currentErrorSequence, 19);
    m->ValueReceived(1);
    // No frame runs between the twentieth miss and this check: the run ends inside ValueReceived
    // itself.
    EXPECT_EQ(m->currentState, States::WaitForShutDown);
    EXPECT_EQ(m->currentErrorSequence, 0);
}

TEST_F(BluePrintMachineTest, AForcedExitShutsDownOnceAndALateExitIsIgnored) {
    Catalogue();
    BluePrintMachine* m = Machine("Frog");
    Run(m);
    // The exit takes effect within the call, so the state can be checked without running a frame.
    m->OnDeactivateBluePrintMachine();
    EXPECT_EQ(m->currentState, States::WaitForShutDown);
    Seconds(6.1f); // before any win the shut-down waits a whole flight
    EXPECT_EQ(m->currentState, States::Idle);
    // An exit or cancel while Reduze's leave is pending sends no second one.
    m->OnDeactivateBluePrintMachine();
    Frames(2);
    EXPECT_EQ(m->currentState, States::Idle);
    Seconds(3.1f);
    // The list has no Completed, and it ends at the first Idle: the second exit added no state.
    EXPECT_EQ(StatesOf(m), (Names{"StartUp", "Running", "WaitForShutDown", "ShutDown", "Idle"}));
    EXPECT_FALSE(Known("Frog"));
    EXPECT_FALSE(m->MainAnimator->enabled()) << "the visit's end turns the animators off";
}

TEST_F(BluePrintMachineTest, AnAnimalKnownAtLoadShowsItsBlueprintOutAndTurnsTheMachineOff) {
    struct Case {
        const char* saved;
        const char* animal;
    };
    // The first case relies on the animals a fresh game knows, the second on a saved list that
    // already holds the frog.
    const Case cases[] = {{nullptr, "Elephant"}, {"ElephantDamaged;Elephant;Frog;", "Frog"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animal);
        // Each case needs a store and a root of its own. The framework has already set up once, so
        // the teardown comes first, and its final teardown matches the last SetUp.
        TearDown();
        SetUp();
        Catalogue(c.saved);
        BluePrintMachine* m = Machine(c.animal);
        EXPECT_EQ(m->currentState, States::AlreadyCompleted);
        EXPECT_TRUE(m->RewardCollected);
        EXPECT_NE(m->BlueprintHead->sprite, nullptr);
        Seconds(6.1f);
        EXPECT_EQ(m->currentState, States::Disabled);
        EXPECT_FALSE(m->TriggerCollider->enabled());
        EXPECT_NEAR(m->Blueprint->position().z, m->BlueprintTo->position().z, 1e-3);
        // The machine goes straight from load to its flight and then off, without StartUp or
        // Running.
        EXPECT_EQ(StatesOf(m), (Names{"AlreadyCompleted", "Disabled"}));
        EXPECT_EQ(Serializer::OnLoadInt("animalsFoundMeadows"), 0) << "no reward shown for a known animal";
    }
}

TEST_F(BluePrintMachineTest, AMachineShortOfLaneMarksSaysSoAtLoadAndRunsWithoutBumps) {
    Catalogue();
    // Six marks leave the last two of the eight lanes without a start and an end.
    BluePrintMachine* m = Machine("Frog", Difficulty::Easy, 6);
    EXPECT_EQ(Errors(log_, {"MachineFrog", "lane marks"}), 1);
    Run(m);
    // Easy spawns a wave every 2 to 3 s, so several would have been due by now.
    Seconds(8);
    // The template is a child named "Bump" too, so the name alone proves nothing; only an active
    // one would be a bump in flight.
    for (engine::Transform* child : m->transform()->Children())
        EXPECT_NE(child->name().rfind("Bump", 0) == 0 && child->gameObject()->activeSelf(), true);
    EXPECT_EQ(m->currentState, States::Running);
}

} // namespace
} // namespace brisal::test
