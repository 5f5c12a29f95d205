// Critter groups and packs: what the controllers hand their critters, the pack's leader and its
// followers, the bounded spot draws, and the body that follows its pacer.

#include "abilities/critters/CritterBehaviour.h"
#include "abilities/critters/CritterController.h"
#include "abilities/critters/WandererRules.h"
#include "tests/abilities/critters/WanderFixture.h"

#include "engine/navigation/NavMeshObstacle.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"

namespace brisal::test {
namespace {

using engine::Vector3;

// Builds critters by hand on the floor of WanderTest and checks how groups, packs and single
// critters steer them. A critter is split in two: a pacer agent walks the mesh, and the body with
// its visual follows it. Controllers hand out home, range and speed when they wake, so the group
// tests assemble a group, instantiate it and look only at the copy. Start-up work such as the
// agent's speed comes with the first frame, which is why the tests run one before they move or
// measure anything.
class CritterGroupTest : public WanderTest {
protected:
    // Handles to the parts the tests touch. They are plain pointers, so they are dead once the
    // critter or the group above it is destroyed.
    struct Critter {
        CritterBehaviour* behaviour = nullptr;
        engine::GameObject* visual = nullptr;
        engine::NavMeshAgent* pacer = nullptr;
    };
    /// A critter under `parent`: its body (this object, with the behaviour), the visual below it,
    /// and its pacer beside it. It draws no spot of its own unless `choose`.
    Critter MakeCritter(const std::string& name, const Vector3& at, engine::GameObject* parent = nullptr,
                        bool choose = false) {
        Critter c;
        // The body is raised by 0.5, half of the controller's height of 1 set below, while the
        // visual and the pacer are placed at `at` itself.
        engine::GameObject* body = Place(name, at + Vector3(0, 0.5f, 0), parent);
        auto* character = body->AddComponent<engine::CharacterController>();
        character->SetHeight(1.0f);
        c.visual = Place("Visual", at, body);
        Animated(c.visual);
        c.pacer = Agent(Place(name + "Pacer", at, parent));
        c.behaviour = body->AddComponent<CritterBehaviour>();
        c.behaviour->thisAgent = c.pacer;
        c.behaviour->thisCharacterController = character;
        c.behaviour->thisAnimator = c.visual->GetComponent<engine::Animator>();
        c.behaviour->thisObstacle = body->AddComponent<engine::NavMeshObstacle>();
        // A timer of a million seconds cannot run out during a test. Spots are then drawn only
        // when a test calls SetNewPosition, which keeps the paths and the random sequence under
        // the test's control.
        if (!choose)
            c.behaviour->newPosTimer = 1e6f;
        // On the creatures' layer, as its group puts it: its ground probes pass through it.
        wander::PutOnLayer(*body, kCreatures);
        return c;
    }
    // Drops the height, so that settling up or down does not count as a step.
    static Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
    // In degrees and liable to wrap, so differences between two yaws go through DeltaAngle.
    static float Yaw(const engine::GameObject* object) { return object->transform()->eulerAngles().y; }
};

TEST_F(CritterGroupTest, TheControllerHandsEachChildCritterItsHomeRangeAndLayer) {
    engine::GameObject* group = Place("Group", {10, 0, 10});
    auto* controller = group->AddComponent<CritterController>();
    controller->AllowedDistance = 6;
    controller->CritterSpeed = 3;
    Critter a = MakeCritter("A", {10, 0, 10}, group);
    engine::GameObject* notACritter = Place("Rock", {11, 0, 10}, group);
    Critter b = MakeCritter("B", {12, 0, 10}, group);
    // The group is built with its children before it wakes, as a scene or prefab is.
    engine::GameObject* copy = engine::Instantiate(group);
    auto* built = copy->GetComponent<CritterController>();
    // The original goes at once, and a, b and notACritter point at destroyed objects from here on.
    // The copied critters can be reached only through `built`.
    engine::DestroyImmediate(group);
    ASSERT_EQ(built->CritterList.size(), 2u) << "only children with a critter, in child order";
    for (const engine::Ref<CritterBehaviour>& critter : built->CritterList) {
        EXPECT_EQ(critter->MaxDistance, 6);
        EXPECT_EQ(critter->CritterSpeed, 3);
        // The home must be the copy itself. A critter still bound to the original group would have
        // lost its target when that was destroyed.
        EXPECT_EQ(critter->NavmeshTarget.Get(), copy);
        EXPECT_EQ(critter->CritterController.Get(), built);
        EXPECT_EQ(critter->gameObject()->layer(), kCreatures);
        EXPECT_EQ(critter->transform()->Find("Visual")->gameObject()->layer(), kCreatures);
    }
    EXPECT_EQ(copy->transform()->Find("Rock")->gameObject()->layer(), 0);
    Frames(1);
    EXPECT_EQ(built->CritterList[0]->thisAgent->speed, 3) << "the first frame gives the agent its speed";
    (void)a, (void)b, (void)notACritter;
}

TEST_F(CritterGroupTest, APackLeadsByItsFirstCritterOrTheScenesLeader) {
    // -1 leaves PackLeader unset, so the critter at index 0 has to lead; 2 names the third one,
    // and indexes 0 and 1 become its followers.
    for (int sceneLeader : {-1, 2}) {
        SCOPED_TRACE(sceneLeader < 0 ? "no leader in the scene" : "the third critter set as leader");
        engine::GameObject* pack = Place("Pack", {0, 0, 10});
        auto* controller = pack->AddComponent<PackCritterController>();
        controller->AllowedPackDistance = 15;
        controller->AllowedDistance = 4;
        std::vector<Critter> critters;
        for (int i = 0; i < 3; ++i)
            critters.push_back(MakeCritter("Critter" + std::to_string(i), {float(i), 0, 10}, pack));
        if (sceneLeader >= 0)
            controller->PackLeader = critters[static_cast<size_t>(sceneLeader)].behaviour;
        // PackLeader was set to a critter of the original pack. In the copy it has to refer to the
        // copied critter at the same index, which the comparison with CritterList below proves.
        engine::GameObject* copy = engine::Instantiate(pack);
        engine::DestroyImmediate(pack);
        auto* built = copy->GetComponent<PackCritterController>();
        const size_t leaderIndex = sceneLeader < 0 ? 0u : static_cast<size_t>(sceneLeader);
        ASSERT_EQ(built->CritterList.size(), 3u);
        CritterBehaviour* leader = built->PackLeader.Get();
        ASSERT_EQ(leader, built->CritterList[leaderIndex].Get());
        EXPECT_EQ(leader->gameObject()->name(), "PackLeader");
        EXPECT_EQ(leader->NavmeshTarget.Get(), copy);
        // The leader roams around the pack object with the pack's range of 15, whereas the
        // followers take the leader as their home and keep the ordinary range of 4.
        EXPECT_EQ(leader->MaxDistance, 15);
        for (size_t i = 0; i < 3; ++i) {
            if (i == leaderIndex)
                continue;
            EXPECT_EQ(built->CritterList[i]->NavmeshTarget.Get(), leader->gameObject()) << "member " << i;
            EXPECT_EQ(built->CritterList[i]->MaxDistance, 4) << "member " << i;
        }
        engine::DestroyImmediate(copy);
    }
}

TEST_F(CritterGroupTest, MembersDrawTheirSpotsAroundTheMovingLeader) {
    engine::GameObject* pack = Place("Pack", {0, 0, 10});
    auto* controller = pack->AddComponent<PackCritterController>();
    controller->AllowedDistance = 3;
    MakeCritter("Leader", {0, 0, 10}, pack);
    MakeCritter("Member", {1, 0, 10}, pack);
    engine::GameObject* copy = engine::Instantiate(pack);
    engine::DestroyImmediate(pack);
    auto* built = copy->GetComponent<PackCritterController>();
    Frames(1);
    CritterBehaviour* leader = built->PackLeader.Get();
    CritterBehaviour* member = built->CritterList[1].Get();
    // The two places lie 45 apart in x, far more than the range of 3, so a spot drawn around the
    // leader's former place would fail. Each draw therefore has to read where the leader is now.
    for (const Vector3& leaderAt : {Vector3(-20, 0.5f, -10), Vector3(25, 0.5f, 20)}) {
        leader->transform()->SetPosition(leaderAt);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(member->SetNewPosition());
            const Vector3 end = member->thisAgent->pathEndPosition();
            // The range holds for each axis by itself, with 0.5 of slack: for a leader at x = -20
            // the path may end between -23.5 and -16.5.
            EXPECT_LE(std::abs(end.x - leaderAt.x), 3.0f + 0.5f);
            EXPECT_LE(std::abs(end.z - leaderAt.z), 3.0f + 0.5f);
        }
    }
}

TEST_F(CritterGroupTest, FailedDrawsStopAtTheirBoundAndKeepThePresentPath) {
    Critter c = MakeCritter("Lost", {0, 0, 10});
    Frames(1);
    // The critter needs a path before the draws fail, otherwise there would be nothing to show
    // that a failed choice leaves the old one alone.
    ASSERT_TRUE(c.pacer->SetDestination({5, 0, 5}));
    const Vector3 end = c.pacer->pathEndPosition();
    // Home beyond the floor: every probe misses.
    c.behaviour->NavmeshTarget = Place("Void", {500, 0, 500});
    c.behaviour->MaxDistance = 5;
    // The state is taken right before the call. Anything drawn from the global generator between
    // here and the comparison would break the replay.
    const engine::Random::State before = engine::Random::Global().GetState();
    EXPECT_FALSE(c.behaviour->SetNewPosition());
    EXPECT_TRUE(c.pacer->hasPath());
    EXPECT_LT(glm::distance(c.pacer->pathEndPosition(), end), 1e-3f);
    engine::Random replay;
    // The replay starts from the same state and pulls two values for each permitted draw. Equal
    // states at the end mean that the call used up exactly that many, so it neither gave up early
    // nor went past its bound.
    replay.SetState(before);
    for (int i = 0; i < 2 * wander::kSpotDraws; ++i)
        replay.Range(0.0f, 1.0f);
    EXPECT_EQ(engine::Random::Global().GetState(), replay.GetState()) << "two values per draw, and no more draws";

    // A spot taken by another collider is drawn again, and the draw that finds a free one wins.
    c.behaviour->NavmeshTarget = Place("Home", {0, 0, 10});
    EXPECT_TRUE(c.behaviour->SetNewPosition());
}

TEST_F(CritterGroupTest, TheBodyStepsAfterAFarPacerAndOnlyTurnsToANearOne) {
    // One placing of the pacer relative to the critter's home, and whether the body is expected to
    // walk. At yaw 0 the visual's front looks along -z, so an offset of -6 in z is straight ahead.
    struct Case {
        const char* name;
        Vector3 pacerOffset;
        bool blocked;
        bool steps;
    };
    const Case cases[] = {
        {"pacer 6 ahead of the visual's front", {0, 0, -6}, false, true},
        {"pacer 2 to the side", {2, 0, 0}, false, false},
        {"pacer far ahead, a stone in front", {0, 0, -6}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 home(-15, 0, 15);
        Critter critter = MakeCritter("Critter", home);
        critter.behaviour->thisObstacle->SetEnabled(false);
        engine::GameObject* stone = c.blocked ? Box("Stone", home + Vector3(0, 0.5f, -0.8f), {0.3f, 1, 0.3f}) : nullptr;
        // Start-up gets its frame before the pacer is moved. The start position and yaw are read
        // after the warp but before the next frame, so they still show the critter unmoved.
        Frames(1);
        critter.pacer->Warp(home + c.pacerOffset);
        const Vector3 start = Flat(critter.behaviour->transform()->position());
        const float yaw = Yaw(critter.visual);
        // Two seconds at 60 frames each: long enough for a walking body to cover more than 0.5,
        // and for a standing one to show that it does not creep.
        Frames(120);
        const Vector3 now = Flat(critter.behaviour->transform()->position());
        if (c.steps) {
            EXPECT_GT(glm::distance(now, start), 0.5f);
            EXPECT_LT(now.z, start.z) << "towards the pacer";
        } else {
            EXPECT_LT(glm::distance(now, start), 1e-3f);
        }
        // Holds for the side case alone. At a yaw of -90 degrees -forward points along +x, hence
        // the negative turn.
        if (c.pacerOffset.x > 0) {
            // The visual's front (-forward) turns towards +x: the yaw goes negative.
            EXPECT_LT(engine::Mathf::DeltaAngle(yaw, Yaw(critter.visual)), -1.0f);
        }
        if (c.blocked) {
            // The blocked body takes a fixed turn of positive sign instead of a step, so the yaw
            // grows although the pacer is straight ahead.
            EXPECT_FLOAT_EQ(critter.behaviour->rotating, 0.1f);
            EXPECT_GT(engine::Mathf::DeltaAngle(yaw, Yaw(critter.visual)), 0.0f) << "it turns slowly one way";
        }
        // Body and pacer have no common parent here, so each is destroyed by itself; the visual
        // goes with the body. Every case uses the same home, and leftovers would stand in the next
        // critter's way.
        engine::DestroyImmediate(critter.behaviour->gameObject());
        engine::DestroyImmediate(critter.pacer->gameObject());
        if (stone)
            engine::DestroyImmediate(stone);
    }
}

TEST_F(CritterGroupTest, ReduzeStayingNearSwitchesTheObstacleOn) {
    Critter c = MakeCritter("Critter", {0, 0, 10});
    Frames(1);
    EXPECT_FALSE(c.behaviour->thisObstacle->enabled()) << "off from the first frame";
    // The messages are sent by hand in the order enter, stay, leave, and no frame runs between
    // them, so each check sees the effect of the handler alone.
    c.behaviour->SendMessage("TriggerEnter", engine::Value(reduze_));
    EXPECT_FALSE(c.behaviour->thisObstacle->enabled()) << "entering alone changes nothing";
    c.behaviour->SendMessage("Trigger");
    EXPECT_TRUE(c.behaviour->thisObstacle->enabled());
    c.behaviour->SendMessage("TriggerExit");
    EXPECT_FALSE(c.behaviour->thisObstacle->enabled());
}

TEST_F(CritterGroupTest, ACritterWithoutItsPartsSaysSoAndStaysStill) {
    engine::GameObject* body = Place("Broken", {0, 0.5f, 10});
    body->AddComponent<CritterBehaviour>();
    // Two frames and exactly one error: the missing parts are reported once, not again on each
    // update.
    Frames(2);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'Broken'"), 1);
}

} // namespace
} // namespace brisal::test
