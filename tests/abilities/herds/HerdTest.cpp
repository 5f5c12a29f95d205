// Herds: ranges around the leader and the controller, the herds without a leader, the rule that
// keeps animals still while Reduze is far, culling, the beaver's shout and turn, the lizard's stun,
// and the general herd's clips by speed and by Reduze's presence.

#include "abilities/herds/Beaver_Behaviour.h"
#include "abilities/herds/Beaver_Controller.h"
#include "abilities/herds/Critter_Lizard.h"
#include "abilities/herds/GeneralCritter_Behaviour.h"
#include "abilities/herds/GeneralCritter_Controller.h"
#include "abilities/herds/GeneralCritter_Trigger.h"
#include "abilities/herds/Lizard_Controller.h"
#include "abilities/herds/Sheep_Behaviour.h"
#include "abilities/herds/Sheep_Controller.h"
#include "tests/abilities/critters/WanderFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"

namespace brisal::test {
namespace {

using engine::Vector3;

// Helpers for setting up a herd in a fixed order: Animals builds the members, Controller makes an
// inactive object with the controller on it, the test fills the lists and distances, and Wake
// activates it. The controller takes in its members on waking, so anything it needs then has to be
// set before Wake.
class HerdTest : public WanderTest {
protected:
    /// `count` animals with behaviour B and an agent, in a row from `first`.
    template <class B>
    std::vector<engine::Ref<engine::GameObject>> Animals(const std::string& name, int count, const Vector3& first) {
        std::vector<engine::Ref<engine::GameObject>> animals;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* animal = Place(name + std::to_string(i), first + Vector3(float(i), 0, 0));
            // Agents begin switched off, so an enabled agent later on shows that the herd's set-up
            // turned it on.
            Agent(animal)->SetEnabled(false);
            Animated(animal);
            auto* behaviour = animal->AddComponent<B>();
            // The check is made at compile time for each B: a behaviour without an `animator`
            // member drops this branch instead of failing to build.
            if constexpr (requires { behaviour->animator; })
                behaviour->animator = animal->GetComponent<engine::Animator>();
            animals.emplace_back(animal);
        }
        return animals;
    }
    template <class C>
    C* Controller(const std::string& name, const Vector3& at) {
        // The object is switched off before the component is added; the other way round the
        // controller could wake with empty lists.
        engine::GameObject* object = Place(name, at);
        object->SetActive(false); // woken once its lists are filled, as a loaded scene is
        return object->AddComponent<C>();
    }
    static void Wake(engine::Component* controller) { controller->gameObject()->SetActive(true); }
    static Vector3 Destination(const engine::Component* animal) {
        return animal->GetComponent<engine::NavMeshAgent>()->destination();
    }
    // Tests a square, not a circle, and ignores height: with range 4 a point 3.9 away on both axes
    // passes although it is about 5.5 away. The 0.01 absorbs rounding.
    static bool Within(const Vector3& point, const Vector3& centre, float range) {
        return std::abs(point.x - centre.x) <= range + 0.01f && std::abs(point.z - centre.z) <= range + 0.01f;
    }
};

TEST_F(HerdTest, SheepRoamAroundADrawnLeaderAndTheLeaderAroundTheController) {
    auto* herd = Controller<Sheep_Controller>("Herd", {0, 0, 10});
    herd->AllowedPackDistance = 4;
    herd->AllowedLeaderDistance = 12;
    herd->SheepList = Animals<Sheep_Behaviour>("Sheep", 4, {0, 0, 12});
    Wake(herd);
    ASSERT_EQ(herd->finalSheepList.size(), 4u);
    // The test names no leader, so the one found here was drawn from the list by the controller
    // itself.
    ASSERT_TRUE(herd->GroupLeader);
    EXPECT_EQ(herd->GroupLeader->GetComponent<Sheep_Behaviour>()->myController.Get(), herd);
    for (const auto& sheep : herd->finalSheepList) {
        // The sheep were placed without a parent, so this link too comes from the set-up.
        EXPECT_EQ(sheep->transform()->parent(), herd->transform());
        EXPECT_TRUE(sheep->agent->enabled());
    }
    Frames(1);
    // Destinations are random, so one draw could fall in range by luck; 20 rounds give each sheep
    // many. No frame runs inside the loop, so leader and controller stay where they are while the
    // ranges are measured.
    for (int round = 0; round < 20; ++round) {
        for (const auto& sheep : herd->finalSheepList) {
            sheep->SetNavMesh();
            const bool leader = sheep->gameObject() == herd->GroupLeader.Get();
            const Vector3 centre = leader ? herd->transform()->position() : herd->GroupLeader->transform()->position();
            EXPECT_TRUE(Within(Destination(sheep.Get()), centre, leader ? 12.0f : 4.0f)) << sheep->gameObject()->name();
        }
    }
}

TEST_F(HerdTest, HerdsWithoutAnyAnimalSetUpHaveNoLeaderAndRoamAroundTheController) {
    // No terrain under the beavers' layer: every placing probe misses.
    auto* colony = Controller<Beaver_Controller>("Colony", {0, 0, 10});
    // No collider stands on layer 20, so this mask finds nothing below any beaver.
    colony->TerrainLayer = 1 << 20;
    colony->BeaverList = Animals<Beaver_Behaviour>("Beaver", 3, {0, 0, 12});
    auto* empty = Controller<Sheep_Controller>("Empty", {5, 0, 10});
    Wake(colony);
    Wake(empty);
    EXPECT_TRUE(colony->finalSheepList.empty());
    EXPECT_FALSE(colony->GroupLeader);
    EXPECT_FALSE(empty->GroupLeader);
    for (const auto& beaver : colony->BeaverList) {
        // A beaver that could not be placed is left out entirely: no controller, no new parent and
        // no entry in the final list.
        EXPECT_FALSE(beaver->GetComponent<Beaver_Behaviour>()->myController) << "left where it stands";
        EXPECT_NE(beaver->transform()->parent(), colony->transform());
    }
    // Gives the beavers without a controller, and the empty herd, time to run their updates; a
    // missing leader or controller must not log an error.
    Seconds(2);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);

    // A herd whose leader is gone: everyone roams around the controller.
    auto* herd = Controller<Sheep_Controller>("Herd", {-10, 0, 10});
    herd->AllowedLeaderDistance = 3;
    herd->AllowedPackDistance = 1;
    herd->SheepList = Animals<Sheep_Behaviour>("Sheep", 2, {-10, 0, 12});
    Wake(herd);
    // Destroyed after the set-up, so the herd has already stored this sheep both as leader and as
    // a member.
    engine::DestroyImmediate(herd->GroupLeader.Get());
    Frames(1);
    for (const auto& sheep : herd->finalSheepList) {
        // The destroyed leader's own entry now tests false and has to be passed over.
        if (!sheep)
            continue;
        sheep->SetNavMesh();
        // The range allowed here is the leader's distance of 3 around the controller, not the pack
        // distance of 1 around a leader who is gone.
        EXPECT_TRUE(Within(Destination(sheep.Get()), herd->transform()->position(), 3.0f));
    }
}

TEST_F(HerdTest, BeaversArePlacedOnOneSideOfTheirControllerOnTheTerrain) {
    auto* colony = Controller<Beaver_Controller>("Colony", {0, 0, 10});
    colony->AllowedPackDistance = 8;
    // The beavers start about 36 units away from the colony and 3 above the ground, so they can
    // meet the bounds below only by being moved on waking; no frame runs in between.
    colony->BeaverList = Animals<Beaver_Behaviour>("Beaver", 5, {30, 3, 30});
    Wake(colony);
    ASSERT_EQ(colony->finalSheepList.size(), 5u);
    ASSERT_TRUE(colony->GroupLeader);
    for (const auto& beaver : colony->finalSheepList) {
        const Vector3 at = beaver->transform()->position();
        // The offsets run from 0 to half the pack distance, in the positive direction on both
        // axes: with 8 that is x 0 to 4, and z 10 to 14 around a controller at z 10.
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, 4.0f);
        EXPECT_GE(at.z, 10.0f);
        EXPECT_LE(at.z, 14.0f);
        EXPECT_NEAR(at.y, 0.0f, 0.3f) << "on the ground";
    }
}

TEST_F(HerdTest, NoNewDestinationsWhileReduzeIsFarAway) {
    auto* herd = Controller<Sheep_Controller>("Herd", {0, 0, 10});
    herd->SheepList = Animals<Sheep_Behaviour>("Sheep", 1, {0, 0, 10});
    herd->AllowedLeaderDistance = 10;
    auto* bison = Controller<GeneralCritter_Controller>("Bison", {0, 0, -10});
    engine::GameObject* animal = Place("Bison_generic123", {0, 0, -10});
    Agent(animal)->SetEnabled(false);
    animal->AddComponent<GeneralCritter_Behaviour>();
    bison->CritterList = {animal};
    Wake(herd);
    Wake(bison);
    Frames(1);
    Sheep_Behaviour* sheep = herd->finalSheepList[0].Get();
    GeneralCritter_Behaviour* member = bison->finalCritterList[0].Get();
    // One distance on each side of the 200 limit. The two herds stand 20 apart in z, which changes
    // their distance to Reduze by less than 2 units, so both fall on the same side.
    for (float away : {150.0f, 250.0f}) {
        SCOPED_TRACE(away);
        reduze_->transform()->SetPosition({away, 0, 10});
        // Both get a known destination first, so that a fresh random choice shows up as a
        // difference.
        sheep->GetComponent<engine::NavMeshAgent>()->SetDestination({3, 0, 3});
        member->ThisAgent->SetDestination({3, 0, 3});
        const Vector3 sheepBefore = Destination(sheep);
        const Vector3 memberBefore = Destination(member);
        // Waking the herd may have logged destinations already; clearing the log leaves those of
        // the next two calls.
        log_.Clear();
        sheep->SetNavMesh();
        member->OnSetNavMesh();
        const bool far = away > 200.0f;
        // Comparing with `far` checks both directions: at 250 the destination has to stay, at 150
        // it has to change.
        EXPECT_EQ(glm::distance(Destination(sheep), sheepBefore) < 1e-4f, far);
        EXPECT_EQ(glm::distance(Destination(member), memberBefore) < 1e-4f, far);
        EXPECT_EQ(log_.Contains("[GeneralCritter_Behaviour] Bison_generic123 destination"), !far);
    }
}

TEST_F(HerdTest, OutOfViewSheepAndHerdAnimalsSwitchOffAndBackOn) {
    auto* herd = Controller<Sheep_Controller>("Herd", {0, 0, 10});
    herd->SheepList = Animals<Sheep_Behaviour>("Sheep", 1, {0, 0, 10});
    // Drawn before waking, because an animal without a renderer reports no change of visibility
    // and would not be culled.
    Drawn(herd->SheepList[0].Get());
    auto* bisons = Controller<GeneralCritter_Controller>("Bisons", {10, 0, 10});
    bisons->CritterList = Animals<GeneralCritter_Behaviour>("Bison", 1, {10, 0, 10});
    Drawn(bisons->CritterList[0].Get());
    Wake(herd);
    Wake(bisons);
    auto* sheepAnimator = herd->SheepList[0]->GetComponent<engine::Animator>();
    auto* bisonAnimator = bisons->CritterList[0]->GetComponent<engine::Animator>();
    LookAway();
    Frames(1);
    EXPECT_TRUE(sheepAnimator->enabled()) << "a sheep culls only once it has had a destination";
    Seconds(0.2f);
    EXPECT_FALSE(sheepAnimator->enabled());
    EXPECT_FALSE(herd->SheepList[0]->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(bisonAnimator->enabled());
    auto* bison = bisons->finalCritterList[0].Get();
    const float waited = bison->currentChangeFreq;
    Seconds(1);
    // Exact equality is intended: the waiting timer must stand still while the animal is out of
    // view, not merely run slower.
    EXPECT_EQ(bison->currentChangeFreq, waited) << "out of view it chooses nothing";
    // Aims midway between the sheep near x 0 and the bison near x 10, so that both come back into
    // view.
    Film({5, 0, 10});
    Frames(2);
    EXPECT_TRUE(sheepAnimator->enabled());
    EXPECT_TRUE(herd->SheepList[0]->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_TRUE(bisonAnimator->enabled());
    EXPECT_TRUE(bison->ThisAgent->enabled());
}

TEST_F(HerdTest, ARestingBeaverShoutsOnceAndTurnsToReduze) {
    auto* colony = Controller<Beaver_Controller>("Colony", {0, 0, 0});
    colony->AllowedPackDistance = 2;
    colony->BeaverList = Animals<Beaver_Behaviour>("Beaver", 1, {0, 0, 0});
    Beaver_Behaviour* beaver = colony->BeaverList[0]->GetComponent<Beaver_Behaviour>();
    beaver->BeaverShout = AddClip("Critters/BeaverShout", 1.0);
    beaver->RotationGrab = Place("Grab", {0, 0, 0});
    beaver->MaxChangeFreq = 1000; // no change of mind while the test looks
    Wake(colony);
    reduze_->transform()->SetPosition({6, 0, 0});
    Frames(1);

    // A speed other than 0 stands for a walking beaver, which Trigger has to leave silent.
    beaver->randomSpeed = 3;
    beaver->Trigger();
    EXPECT_EQ(Playing(beaver->BeaverShout), 0) << "a walking beaver does not shout";
    // At rest: speed 0 and no path, so its agent does not turn it.
    beaver->randomSpeed = 0;
    beaver->agent->speed = 0;
    beaver->agent->ResetPath();
    beaver->Trigger();
    EXPECT_EQ(Playing(beaver->BeaverShout), 1);
    // Trigger sets the turn time back to 0, and the turn counts up from there.
    EXPECT_EQ(beaver->rotatetoReduzetime, 0.0f);
    // The trigger is set but the animator has not yet updated, so the old clip still plays; the
    // frame below brings the change.
    EXPECT_EQ(Clip(beaver->animator.Get()), "Idle");
    beaver->Trigger();
    Frames(1);
    EXPECT_EQ(Playing(beaver->BeaverShout), 1) << "no second shout while it turns";
    EXPECT_EQ(Clip(beaver->animator.Get()), "ScareAway");
    // Measured from the beaver itself, since waking the colony moved it a little way from the
    // controller.
    const Vector3 toReduze = glm::normalize(Vector3(6, 0, 0) - beaver->transform()->position());
    // The turn time grows by the frame time on each 0.02 s tick, every second frame here.
    Seconds(2.1f);
    // At half speed 2.1 s add about 1.05 to the turn time, still under the 2 that end the turn;
    // another 2.1 s bring it to about 2.1.
    EXPECT_LT(beaver->rotatetoReduzetime, 2.0f);
    Seconds(2.1f);
    EXPECT_GE(beaver->rotatetoReduzetime, 2.0f);
    EXPECT_GT(glm::dot(beaver->transform()->forward(), toReduze), 0.95f) << "it has turned to face Reduze";
    beaver->randomSpeed = 0;
    beaver->Trigger();
    EXPECT_EQ(beaver->rotatetoReduzetime, 0.0f) << "after the turn, a resting beaver shouts again";
    // The first shout lasts 1 s and ended during the turn, so the one playing now is new.
    EXPECT_EQ(Playing(beaver->BeaverShout), 1);
}

// Times from the first stun: the second follows at 2 s, the lizard is still held at 4.9 s and free
// at 5.1 s. Each stun therefore lasts 5 s by its own count, and the second one's Continue falls at
// 7 s, before the last checks at 7.2 s.
TEST_F(HerdTest, AStunnedLizardStandsAndResumesAtTheFirstContinue) {
    auto* group = Controller<Lizard_Controller>("Lizards", {0, 0, 10});
    group->AllowedPackDistance = 5;
    group->LiardList = Animals<Critter_Lizard>("Lizard", 1, {0, 0, 10});
    Wake(group);
    Critter_Lizard* lizard = group->finalLizardList[0].Get();
    // Walk is playing when the stun begins, so the return to Walk can be told apart from the
    // default Idle.
    lizard->animator->Play("Walk");
    Seconds(1);
    EXPECT_GE(lizard->agent->speed, 4.0f) << "a lizard never rests";
    // The first stun arrives as a message with a value, the second as a direct call without one;
    // both have to work.
    lizard->SendMessage("OnActivateAbility", engine::Value(3));
    EXPECT_TRUE(lizard->stunned);
    EXPECT_EQ(lizard->agent->speed, 0.0f);
    Seconds(2);
    lizard->OnActivateAbility();
    Seconds(2.9f);
    EXPECT_TRUE(lizard->stunned);
    EXPECT_EQ(lizard->agent->speed, 0.0f);
    EXPECT_EQ(Clip(lizard->animator.Get()), "Idle");
    Seconds(0.2f);
    EXPECT_FALSE(lizard->stunned) << "the first stun's Continue";
    EXPECT_GE(lizard->agent->speed, 4.0f);
    EXPECT_EQ(Clip(lizard->animator.Get()), "Walk");
    Seconds(2.1f);
    EXPECT_FALSE(lizard->stunned) << "the second Continue changes nothing but the speed";
    EXPECT_GE(lizard->agent->speed, 4.0f);
    // The second stun began while Idle was playing. Had it stored that clip and restored it at its
    // end, the walking lizard would drop back to Idle here.
    EXPECT_EQ(Clip(lizard->animator.Get()), "Walk") << "the second stun's idle does not come back";
    EXPECT_TRUE(Within(lizard->agent->destination(), {0, 0, 10}, 5.0f));
}

// Both distances are full widths, so animals stray by half of them: 24 gives 12 around the
// controller, and 6 gives 3 around the leader. Without a leader every animal uses the controller's
// 12.
TEST_F(HerdTest, GeneralHerdRangesWithAndWithoutLeader) {
    for (bool withLeader : {false, true}) {
        SCOPED_TRACE(withLeader ? "leader" : "no leader");
        auto* herd = Controller<GeneralCritter_Controller>("Herd", {0, 0, 10});
        herd->CritterList = Animals<GeneralCritter_Behaviour>("Bison", 3, {0, 0, 10});
        herd->AllowedLeaderDistance = 24;
        herd->AllowedPackDistance = 6;
        // The leader has to be set before waking. Unlike the sheep, this herd draws none, and the
        // first round relies on that.
        if (withLeader)
            herd->GroupLeader = herd->CritterList[0];
        Wake(herd);
        Frames(1);
        // Objects start on layer 0, so the creatures' layer comes from the herd's set-up.
        for (const auto& animal : herd->finalCritterList)
            EXPECT_EQ(animal->gameObject()->layer(), kCreatures);
        for (int round = 0; round < 20; ++round)
            for (const auto& animal : herd->finalCritterList) {
                animal->OnSetNavMesh();
                // The leader itself counts as no member here: it roams around the controller with
                // the wider range.
                const bool member = withLeader && animal->gameObject() != herd->GroupLeader.Get();
                const Vector3 centre = member ? herd->GroupLeader->transform()->position() : herd->transform()->position();
                EXPECT_TRUE(Within(Destination(animal.Get()), centre, member ? 3.0f : 12.0f));
                EXPECT_GE(animal->ThisAgent->speed, 1.0f);
                EXPECT_LE(animal->ThisAgent->speed, 2.0f);
            }
        engine::DestroyImmediate(herd->gameObject());
    }
}

TEST_F(HerdTest, AGeneralHerdAnimalWithoutGroundTriesAgainSoon) {
    auto* herd = Controller<GeneralCritter_Controller>("Herd", {0, 0, 10});
    herd->CritterList = Animals<GeneralCritter_Behaviour>("Bison", 1, {0, 0, 10});
    Wake(herd);
    GeneralCritter_Behaviour* bison = herd->finalCritterList[0].Get();
    // 7 is a marker unlike the retry time of 0.1, so it shows whether SetDestination touched the
    // wait.
    bison->randomChangeFreq = 7;
    // This point is far beyond the floor's edge at 40, so no ground is found: the wait drops to
    // 0.1 and the animal soon picks again. A point on the floor leaves the wait alone.
    bison->SetDestination({300, 0, 300});
    EXPECT_FLOAT_EQ(bison->randomChangeFreq, 0.1f);
    bison->randomChangeFreq = 7;
    bison->SetDestination({5, 0, 12});
    EXPECT_FLOAT_EQ(bison->randomChangeFreq, 7.0f);
    EXPECT_TRUE(bison->ThisAgent->hasPath());
}

TEST_F(HerdTest, GeneralHerdClipsFollowSpeedAndReduze) {
    struct Case {
        const char* name;
        float speed; // 0: standing
        bool triggered;
        const char* playing;
        const char* expected;
    };
    // The second and third idles count as standing already, so they must not be cut off by a
    // return to Idle. In the same way Triggered must not start TriggerEnter over again.
    const Case cases[] = {
        {"walking slowly", 1.2f, false, "Idle", "Walk"},
        {"walking fast", 3.0f, false, "Walk", "Run"},
        {"running already", 3.0f, false, "Run", "Run"},
        {"standing after a walk", 0.0f, false, "Walk", "Idle"},
        {"standing in a second idle", 0.0f, false, "Idle2", "Idle2"},
        {"standing in a third idle", 0.0f, false, "Idle3", "Idle3"},
        {"Reduze near", 0.0f, true, "Idle", "TriggerEnter"},
        {"Reduze near, already facing him", 0.0f, true, "Triggered", "Triggered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* herd = Controller<GeneralCritter_Controller>("Herd", {0, 0, 10});
        herd->CritterList = Animals<GeneralCritter_Behaviour>("Bison", 1, {0, 0, 10});
        engine::GameObject* animal = herd->CritterList[0].Get();
        animal->AddComponent<GeneralCritter_Trigger>();
        Wake(herd);
        auto* bison = animal->GetComponent<GeneralCritter_Behaviour>();
        // Such a long wait keeps the animal from choosing a destination of its own, which would
        // override the speed and path set below.
        bison->randomChangeFreq = 1e6f;
        bison->ThisAnimator->Play(c.playing);
        Frames(1);
        // Drops the path chosen on waking, so that the rows with speed 0 really stand still.
        bison->ThisAgent->ResetPath();
        if (c.speed > 0.0f) {
            // 25 units ahead of the herd and still on the floor, so the animal is under way for
            // all 20 frames.
            bison->ThisAgent->SetDestination({0, 0, 35});
            bison->ThisAgent->speed = c.speed;
        }
        if (c.triggered)
            animal->SendMessage("TriggerEnter", engine::Value(reduze_));
        Frames(20);
        EXPECT_EQ(Clip(bison->ThisAnimator.Get()), c.expected);
        if (c.speed > 0.0f) {
            // Compared with the actual velocity and not with c.speed, because the agent may still
            // be speeding up.
            EXPECT_NEAR(bison->ThisAnimator->speed, glm::length(bison->ThisAgent->velocity()), 0.2f)
                << "playback follows the velocity";
        }
        // All rows share one scene, so each herd is removed, and a frame passes, before the next
        // is built.
        engine::DestroyImmediate(herd->gameObject());
        Frames(1);
    }
}

TEST_F(HerdTest, AHerdAnimalStopsAndFacesReduzeWhileHeIsNear) {
    auto* herd = Controller<GeneralCritter_Controller>("Herd", {0, 0, 10});
    herd->CritterList = Animals<GeneralCritter_Behaviour>("Bison", 1, {0, 0, 10});
    engine::GameObject* animal = herd->CritterList[0].Get();
    auto* trigger = animal->AddComponent<GeneralCritter_Trigger>();
    Wake(herd);
    Frames(1);
    auto* bison = animal->GetComponent<GeneralCritter_Behaviour>();
    bison->randomChangeFreq = 1e6f;
    // Reduze stands 3 higher and 8 to the side. Looking straight at him would tilt the animal and
    // give a dot product of about 0.94, under the 0.95 asked below, so the height has to be left
    // out of the turn.
    reduze_->transform()->SetPosition({-8, 3, 10});
    animal->SendMessage("TriggerEnter", engine::Value(reduze_));
    // Checked without a frame in between: the message itself sets the flag and stops the agent.
    EXPECT_TRUE(bison->isTriggered);
    EXPECT_TRUE(bison->ThisAgent->isStopped());
    Seconds(3);
    const Vector3 facing = animal->transform()->forward();
    EXPECT_GT(glm::dot(facing, Vector3(-1, 0, 0)), 0.95f) << "facing Reduze, level";
    EXPECT_NEAR(facing.y, 0.0f, 1e-3f);
    // Leaving undoes both at once, again before any frame runs.
    animal->SendMessage("TriggerExit");
    EXPECT_FALSE(bison->isTriggered);
    EXPECT_FALSE(bison->ThisAgent->isStopped());
    (void)trigger;
}

} // namespace
} // namespace brisal::test
