// The solver stand-ins: spring-bone clocks, clamped weights, foot resets, the look-at chain set at
// run time, and all of them read from scene data.

#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/solvers/FlockController.h"
#include "engine/solvers/FootPlacementSolver.h"
#include "engine/solvers/LandingSpot.h"
#include "engine/solvers/LimbSolver.h"
#include "engine/solvers/LookAtSolver.h"
#include "engine/solvers/SpringBone.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <functional>

using namespace engine;

namespace {

// Checks the solver components by the state they expose, such as step counts, weights, stored foot
// positions and chain parts, not by solved poses. Most tests add the components in code and change
// them directly. The last one builds them from JSON through SceneLoader, activates the roots, and
// then checks that values and references reached the components.
class StandInSolversTest : public brisal::test::EngineTest {};

TEST_F(StandInSolversTest, SpringBoneStepsAtItsRateOnItsClock) {
    struct Case {
        int rate;
        bool unscaled;
        float timeScale;
        bool enabled;
        int steps; // in one second
    };
    // Rate 0 steps once a frame, so 60 frames give 60 steps. Rate 30 at half speed sees only 0.5 s
    // of scaled time and makes 15. A time scale of 0 stops the scaled clock but not the unscaled
    // one, which still gives 20.
    const Case cases[] = {
        {20, false, 1, true, 20}, {0, false, 1, true, 60}, {30, false, 0.5f, true, 15},
        {20, false, 0, true, 0},  {20, true, 0, true, 20}, {20, false, 1, false, 0},
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Ear");
        auto* bone = g->AddComponent<SpringBone>();
        bone->updateRate = c.rate;
        bone->useUnscaledTime = c.unscaled;
        bone->SetEnabled(c.enabled);
        Time::SetTimeScale(c.timeScale);
        Frames(60);
        // The time scale is global, so it is put back before the clean-up frame and the next case.
        Time::SetTimeScale(1);
        // One step of tolerance, as the last step may fall just before or just after the end of
        // the second.
        EXPECT_NEAR(bone->stepCount(), c.steps, 1) << "rate " << c.rate << " unscaled " << c.unscaled
                                                   << " scale " << c.timeScale << " enabled " << c.enabled;
        Destroy(g);
        Frames(1);
    }
}

TEST_F(StandInSolversTest, WeightsAreClampedToZeroToOne) {
    GameObject* g = GameObject::Create("Body");
    auto* foot = g->AddComponent<FootPlacementSolver>();
    auto* limb = g->AddComponent<LimbSolver>();
    auto* look = g->AddComponent<LookAtSolver>();
    // Wraps the three solvers' setters and getters as plain functions so that one loop covers
    // them. The lambdas hold the local pointers by reference and must not outlive this test.
    std::vector<std::pair<std::function<void(float)>, std::function<float()>>> solvers = {
        {[&](float w) { foot->SetWeight(w); }, [&] { return foot->weight(); }},
        {[&](float w) { limb->SetWeight(w); }, [&] { return limb->weight(); }},
        {[&](float w) { look->SetWeight(w); }, [&] { return look->weight(); }},
    };
    for (auto& [set, get] : solvers) {
        // The first element spells out std::pair because the list's type is deduced from it; bare
        // braces alone would give the compiler nothing to deduce from.
        for (auto [in, out] : {std::pair{0.05f, 0.05f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {1.0f, 1.0f}}) {
            set(in);
            EXPECT_FLOAT_EQ(get(), out) << in;
        }
    }
}

TEST_F(StandInSolversTest, ResetFeetTakesTheFeetWhereTheyAreNow) {
    GameObject* body = GameObject::Create("Body");
    GameObject* left = GameObject::Create("LeftFoot");
    GameObject* right = GameObject::Create("RightFoot");
    auto* solver = body->AddComponent<FootPlacementSolver>();
    // The solver refers to the transforms, but ResetFeet stores their positions: moving a foot
    // afterwards leaves the stored height at 0.5 until the second reset reads 2.
    solver->feet = {left->transform(), right->transform()};
    left->transform()->SetPosition({-1, 0, 0});
    right->transform()->SetPosition({1, 0.5f, 0});
    solver->ResetFeet();
    ASSERT_EQ(solver->footPositions().size(), 2u);
    EXPECT_FLOAT_EQ(solver->footPositions()[1].y, 0.5f);
    right->transform()->SetPosition({1, 2, 0});
    EXPECT_FLOAT_EQ(solver->footPositions()[1].y, 0.5f) << "kept until the next reset";
    solver->ResetFeet();
    EXPECT_FLOAT_EQ(solver->footPositions()[1].y, 2);
    EXPECT_EQ(solver->resetCount(), 2);
}

TEST_F(StandInSolversTest, LookAtChainIsReplacedAtRunTime) {
    GameObject* character = GameObject::Create("Character");
    GameObject* spine = GameObject::Create("Spine1");
    GameObject* head = GameObject::Create("Head");
    GameObject* eye = GameObject::Create("Eye_Left");
    auto* solver = character->AddComponent<LookAtSolver>();
    solver->SetChain({spine->transform()}, head->transform(), {eye->transform()}, character->transform());
    EXPECT_EQ(solver->spine().size(), 1u);
    EXPECT_EQ(solver->head(), head->transform());
    EXPECT_EQ(solver->root(), character->transform());

    Destroy(head); // the old body is thrown away after a rebuild
    Frames(1);
    // The destroyed head reads back as null through the solver, so code using the chain has to
    // expect a missing part.
    EXPECT_EQ(solver->head(), nullptr);
    solver->SetChain({}, nullptr, {}, character->transform()); // a body without spine or eyes
    EXPECT_TRUE(solver->spine().empty());
    EXPECT_TRUE(solver->eyes().empty());
    // Counts the two SetChain calls. Losing the head to Destroy is not a chain change.
    EXPECT_EQ(solver->chainChanges(), 2);
}

TEST_F(StandInSolversTest, StandInsAreReadFromSceneData) {
    // References are paths from a root of the scene. Hero's components name "Hero/Foot", which is
    // listed after them, and "Birds", which is another root, so references can only be resolved
    // once the objects they name exist.
    auto objects = nlohmann::json::parse(R"([
      {"name": "Birds", "components": [{"type": "FlockController", "childAmount": 4}],
       "children": [{"name": "Spot", "components": [{"type": "LandingSpot"}]}]},
      {"name": "Hero", "components": [
         {"type": "SpringBone", "updateRate": 15, "useUnscaledTime": true, "alwaysEnabled": true},
         {"type": "FootPlacementSolver", "weight": 3, "feet": ["Hero/Foot"]},
         {"type": "LimbSolver", "restorePose": false, "weight": -1, "bone3": "Hero/Foot",
          "target": "Birds"},
         {"type": "LookAtSolver", "target": "Birds", "weight": 0.5}],
       "children": [{"name": "Foot"}]}])");
    auto roots = SceneLoader::BuildScene(objects, "standins.json", nullptr);
    ASSERT_EQ(roots.size(), 2u);
    // The roots are activated here, before the checks: the spot's link to its flock and the
    // clamped weights are read from the live components.
    for (GameObject* root : roots)
        Eng().Life().Activate(root);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    auto* flock = roots[0]->GetComponent<FlockController>();
    EXPECT_EQ(flock->BirdCount(), 4);
    auto* spot = roots[0]->transform()->Find("Spot")->gameObject()->GetComponent<LandingSpot>();
    EXPECT_EQ(spot->Flock(), flock);

    auto* spring = roots[1]->GetComponent<SpringBone>();
    EXPECT_EQ(spring->updateRate, 15);
    EXPECT_TRUE(spring->useUnscaledTime);
    EXPECT_TRUE(spring->alwaysEnabled);
    auto* feet = roots[1]->GetComponent<FootPlacementSolver>();
    EXPECT_FLOAT_EQ(feet->weight(), 1) << "a weight from data is clamped too";
    ASSERT_EQ(feet->feet.size(), 1u);
    EXPECT_EQ(feet->feet[0].Get(), roots[1]->transform()->Find("Foot"));
    auto* limb = roots[1]->GetComponent<LimbSolver>();
    EXPECT_FALSE(limb->restorePose);
    // The data gives -1, below the range, so this covers the lower end of the clamp as the foot
    // solver's 3 covers the upper.
    EXPECT_FLOAT_EQ(limb->weight(), 0);
    EXPECT_EQ(limb->target.Get(), roots[0]->transform());
    auto* look = roots[1]->GetComponent<LookAtSolver>();
    EXPECT_FLOAT_EQ(look->weight(), 0.5f);
    EXPECT_EQ(look->target.Get(), roots[0]->transform());
}

} // namespace
