// Swarms: the generator's timing and its templates, the swarm critter's life cycle, the timed
// removal, the random texture, and the random-spot wanderer.

#include "abilities/critters/Cri_ContinuousPrefabGenerator.h"
#include "abilities/critters/Cri_CritterBehavior.h"
#include "abilities/critters/Cri_DestroyThisTimed.h"
#include "abilities/critters/Cri_GetRandomTexture.h"
#include "abilities/critters/PickRandomNavMeshSpot.h"
#include "tests/abilities/critters/WanderFixture.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace brisal::test {
namespace {

using engine::Vector3;

// Runs the swarm scripts frame by frame and compares what they did with the seconds that have
// passed, at 60 frames each. The generator is judged by counting live objects by name, so every
// case has to clear its copies away before the next one starts. Critters are followed through
// their state number until they remove themselves, with an engine Ref telling whether the object
// still exists. Settings are changed before the frame in which they matter, and checks sit a few
// frames either side of a deadline, so rounding in the summed time cannot decide them.
class SwarmTest : public WanderTest {
protected:
    /// Copies of templates named `name` alive (the template itself left out).
    static int Copies(const std::string& name, const engine::GameObject* original) {
        // The name is matched by its beginning, so a suffix added to a copy does no harm, but
        // another object whose name starts the same would be counted too. Objects already marked
        // for destruction are left out.
        int count = 0;
        for (const engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
            if (t->gameObject() != original && t->gameObject()->name().starts_with(name) &&
                !t->gameObject()->IsDestroyRequested())
                ++count;
        return count;
    }
    Cri_ContinuousPrefabGenerator* Generator(engine::GameObject* templ, float interval) {
        // The component is returned before any frame has run, so a test can still change its list
        // and its limits before the first copy is due.
        auto* generator = Place("Generator", {0, 0, 10})->AddComponent<Cri_ContinuousPrefabGenerator>();
        generator->createThese = {templ};
        generator->createTimeIntervals = interval;
        return generator;
    }
};

TEST_F(SwarmTest, TheGeneratorMakesOneCopyPerIntervalAtMostOnePerFrame) {
    engine::GameObject* beetle = Place("Beetle", {0, 0, 0});
    beetle->SetActive(false);
    auto* generator = Generator(beetle, 0.5f);
    Frames(1);
    // One frame has run, and the interval of 0.5 s is far from over, so these values still hold
    // for the first copy.
    generator->x_rnd = 2;
    generator->z_rnd = 2;
    generator->y_rot_rnd = 180;
    generator->parentUnderCreator = true;
    Frames(60); // 1 s
    EXPECT_EQ(Copies("Beetle", beetle), 2) << "past 0.5 s and past 1 s";
    // With the first frame, 86 frames make about 1.43 s, just short of the third copy; six more
    // make about 1.53 s and bring it.
    Frames(25);
    EXPECT_EQ(Copies("Beetle", beetle), 2) << "1.5 s not yet passed";
    Frames(6);
    EXPECT_EQ(Copies("Beetle", beetle), 3);
    engine::GameObject* last = generator->justCreated.Get();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->activeSelf()) << "copies of a switched-off template are switched on";
    EXPECT_EQ(last->transform()->parent(), generator->transform());
    const Vector3 offset = last->transform()->position() - generator->transform()->position();
    EXPECT_LE(std::abs(offset.x), 2.0f + 1e-4f);
    EXPECT_LE(std::abs(offset.z), 2.0f + 1e-4f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-4f);

    // A long frame still makes one copy; the remainder carries over to the next frames.
    const int before = Copies("Beetle", beetle);
    // About 0.03 s is left over from before, so this frame brings the total to some 2.13 s. One
    // copy uses up 0.5 s of it, and the remaining 1.63 s makes the next short frame due at once.
    Eng().Clock().frameStep = 2.1;
    Frames(1);
    EXPECT_EQ(Copies("Beetle", beetle), before + 1);
    // The step goes back to normal before the next frame, so that the second copy can come only
    // from the carried time.
    Eng().Clock().frameStep = 1.0 / 60.0;
    Frames(1);
    EXPECT_EQ(Copies("Beetle", beetle), before + 2) << "the carried time is still over an interval";
}

TEST_F(SwarmTest, TheGeneratorStopsForGoodAfterItsTimeUnlessItIsZeroOrLess) {
    struct Case {
        float stopAfter;
        int copiesIn10s;
    };
    // At one copy per second, a limit of 3.2 s lets through those due after 1, 2 and 3 s. Limits
    // of -1 and 0 count as none, and the tenth copy is not yet due when the 600 frames end.
    for (const Case c : {Case{-1.0f, 9}, Case{0.0f, 9}, Case{3.2f, 3}}) {
        SCOPED_TRACE(c.stopAfter);
        engine::GameObject* ant = Place("Ant", {0, 0, 0});
        ant->SetActive(false);
        auto* generator = Generator(ant, 1.0f);
        generator->stopAfter = c.stopAfter;
        Frames(600);
        EXPECT_EQ(Copies("Ant", ant), c.copiesIn10s);
        // Passing true brings in the switched-off template as well. Destroy only marks the objects
        // while the loop runs, and the frame below removes them; otherwise the next case would
        // count these copies as its own.
        for (const engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name().starts_with("Ant") || t->gameObject()->name() == "Generator")
                engine::Destroy(t->gameObject());
        Frames(1);
    }
}

TEST_F(SwarmTest, EmptyOrBrokenTemplateListsMakeNothingAndSayNothing) {
    auto* empty = Generator(nullptr, 0.1f);
    // Generator(nullptr) has put one null entry in the list, so clearing it makes this the truly
    // empty case. The other generator keeps an entry whose object is destroyed before the first
    // frame.
    empty->createThese.clear();
    engine::GameObject* gone = Place("Gone", {0, 0, 0});
    auto* holey = Generator(gone, 0.1f);
    engine::DestroyImmediate(gone);
    Frames(60);
    EXPECT_EQ(empty->justCreated.Get(), nullptr);
    EXPECT_EQ(holey->justCreated.Get(), nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// Adds a critter with a short life, so that a whole life from first step to removal fits into
// about five seconds.
class SwarmCritterTest : public SwarmTest {
protected:
    Cri_CritterBehavior* Critter(bool idles, bool withClips) {
        engine::GameObject* object = Place("Beetle", {0, 0, 10});
        auto* player = object->AddComponent<engine::Animation>();
        auto* critter = object->AddComponent<Cri_CritterBehavior>();
        critter->idles = idles;
        // Four seconds of life and one of dying: state 3 is due at about 4 s and the removal at
        // about 5 s. The frame counts in the tests below rest on these two numbers.
        critter->lifeTime = 4;
        critter->timeToPerish = 1;
        critter->moveSpeed = 1;
        critter->turnSpeed = 20;
        if (withClips) {
            for (const char* name : {"Crawl", "Sit", "Die"}) {
                auto clip = engine::AnimationClip::Create(name, 1.0f);
                // Each clip goes to the player under its name and also into the one list that
                // matches it. The critter picks from the lists, and the test asks the player by
                // name.
                player->AddClip(clip, name);
                (std::string(name) == "Crawl" ? critter->moveAnims
                 : std::string(name) == "Sit" ? critter->idleAnims
                                               : critter->deathAnims)
                    .push_back(clip);
            }
        }
        return critter;
    }
};

TEST_F(SwarmCritterTest, ItWalksTurnsIdlesAndDies) {
    // Both passes expect the same states, movement and removal, so the life cycle must not depend
    // on a clip being there.
    for (bool withClips : {true, false}) {
        SCOPED_TRACE(withClips ? "with clips" : "with empty clip lists");
        Cri_CritterBehavior* critter = Critter(true, withClips);
        engine::GameObject* object = critter->gameObject();
        // The Ref turns empty when the object is destroyed, which the raw pointers cannot show. It
        // is tested after every frame, before the critter is read again.
        engine::Ref<engine::GameObject> ref(object);
        const Vector3 start = object->transform()->position();
        std::vector<int> states;
        float yawChange = 0;
        float lastYaw = object->transform()->eulerAngles().y;
        // 270 frames are 4.5 s, halfway through the dying second, so the object must still exist
        // when the loop ends.
        for (int f = 0; f < 60 * 4 + 30; ++f) {
            Frames(1);
            if (!ref)
                break;
            // Only changes are recorded. The shortest list that passes is 1, 2, 1, 3: moving,
            // idling, moving again, dying.
            if (states.empty() || states.back() != critter->myState)
                states.push_back(critter->myState);
            // Turns are summed without their sign, so left and right do not cancel out, and
            // DeltaAngle keeps a step from 359 to 1 degree at 2.
            yawChange += std::abs(engine::Mathf::DeltaAngle(lastYaw, object->transform()->eulerAngles().y));
            lastYaw = object->transform()->eulerAngles().y;
        }
        ASSERT_TRUE(ref) << "alive until the death clip has had its time";
        ASSERT_GE(states.size(), 4u);
        EXPECT_EQ(states[0], 1);
        EXPECT_EQ(states[1], 2);
        EXPECT_EQ(states[2], 1);
        EXPECT_EQ(states.back(), 3);
        EXPECT_GT(glm::distance(object->transform()->position(), start), 1.0f);
        EXPECT_GT(yawChange, 1.0f);
        if (withClips) {
            EXPECT_TRUE(object->GetComponent<engine::Animation>()->IsPlaying("Die"));
        }
        const Vector3 dyingAt = object->transform()->position();
        // This reaches about 4.83 s, still inside the dying second; the 30 frames further down
        // reach 5.33 s, past its end.
        Frames(20);
        ASSERT_TRUE(ref);
        EXPECT_EQ(object->transform()->position(), dyingAt) << "a dying critter stands";
        Frames(30);
        EXPECT_FALSE(ref) << "removed once the time to perish is over";
    }
}

TEST_F(SwarmCritterTest, WithoutIdlesItKeepsMovingUntilItDies) {
    Cri_CritterBehavior* critter = Critter(false, true);
    // 235 frames are about 3.92 s, just under the life of 4 s. Ten more reach 4.08 s, when the
    // critter is dying but not yet removed, so its pointer may still be read.
    for (int f = 0; f < 60 * 4 - 5; ++f) {
        Frames(1);
        ASSERT_EQ(critter->myState, 1) << "frame " << f;
    }
    Frames(10);
    EXPECT_EQ(critter->myState, 3);
}

TEST_F(SwarmTest, TimedRemovalAndRandomTexture) {
    engine::GameObject* timed = Place("Timed", {0, 0, 0});
    timed->AddComponent<Cri_DestroyThisTimed>()->destroyTime = 1.0f;
    engine::Ref<engine::GameObject> ref(timed);
    // 59 frames are about 0.98 s and 62 about 1.03 s, one on each side of the set second.
    Frames(59);
    EXPECT_TRUE(ref);
    Frames(3);
    EXPECT_FALSE(ref);

    auto red = std::make_shared<engine::Texture2D>(2, 2);
    auto blue = std::make_shared<engine::Texture2D>(2, 2);
    auto shared = std::make_shared<engine::Material>();
    engine::GameObject* a = Place("A", {0, 0, 0});
    engine::GameObject* b = Place("B", {0, 0, 0});
    // Both renderers start from one material. A script that wrote its texture into that material
    // would dress the other object too, and the check on `shared` would catch it.
    Drawn(a)->SetSharedMaterial(shared);
    Drawn(b)->SetSharedMaterial(shared);
    auto* dressA = a->AddComponent<Cri_GetRandomTexture>();
    dressA->textures = {red, blue};
    engine::GameObject* dresser = Place("Dresser", {0, 0, 0});
    auto* dressB = dresser->AddComponent<Cri_GetRandomTexture>();
    dressB->targetGameObject = b;
    // With a single texture in the list the random pick is certain, so the target's result can be
    // compared exactly.
    dressB->textures = {blue};
    auto* none = Place("Plain", {0, 0, 0})->AddComponent<Cri_GetRandomTexture>();
    Drawn(none->gameObject());
    Frames(1);
    const auto textureA = a->GetComponent<engine::Renderer>()->material()->mainTexture();
    EXPECT_TRUE(textureA == red || textureA == blue);
    EXPECT_EQ(b->GetComponent<engine::Renderer>()->material()->mainTexture(), blue) << "the target's renderer";
    EXPECT_EQ(shared->mainTexture(), nullptr) << "each renderer dresses its own copy";
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0) << "an empty list changes nothing";
}

TEST_F(SwarmTest, TheRandomSpotWandererMovesOverTheGroundButNotNearOtherThings) {
    engine::GameObject* home = Place("Home", {10, 0, 10});
    engine::GameObject* walker = Place("Wanderer", {10, 0, 10});
    auto* wanderer = walker->AddComponent<PickRandomNavMeshSpot>();
    wanderer->thisAgent = Agent(walker);
    wanderer->NavmeshTarget = home;
    wanderer->MaxDistance = 5;
    // Keeps the timer from choosing a spot in the first frame or later, so only the direct calls
    // to ChooseSpot change the path.
    wanderer->newPosTimer = 1e6f;
    Frames(1);
    int taken = 0;
    for (int i = 0; i < 10; ++i)
        taken += wanderer->ChooseSpot() ? 1 : 0;
    EXPECT_EQ(taken, 10) << "the ground under the spot does not make it taken";
    // The end of the last accepted path is kept, to be compared after the failed choices below.
    const Vector3 end = wanderer->thisAgent->pathEndPosition();
    EXPECT_LE(std::abs(end.x - 10), 5.5f);
    EXPECT_LE(std::abs(end.z - 10), 5.5f);

    // A rock in the middle lies within 5 of every spot now: each choice gives up, the path stays.
    Box("Rock", {10, 0.5f, 10}, {0.5f, 0.5f, 0.5f});
    // With a range of 3 on each axis the farthest spot is a corner, about 4.24 from the rock and
    // so within 5. At the earlier range of 5 a corner would be about 7.07 away and could still be
    // accepted.
    wanderer->MaxDistance = 3;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(wanderer->ChooseSpot());
    EXPECT_LT(glm::distance(wanderer->thisAgent->pathEndPosition(), end), 1e-3f);

    // Its timer: the first choice at the first frame, then every 5 to 14 s.
    EXPECT_EQ(Copies("nothing", nullptr), 0);
    // This one keeps its own timer value, so the first frame makes a choice and sets the timer
    // anew. The value is read before another frame can count it down, which is why it is still
    // whole.
    auto* timed = Place("Timed", {-10, 0, 10})->AddComponent<PickRandomNavMeshSpot>();
    timed->thisAgent = Agent(timed->gameObject());
    timed->NavmeshTarget = timed->gameObject();
    Frames(1);
    EXPECT_GE(timed->newPosTimer, 5.0f);
    EXPECT_LE(timed->newPosTimer, 14.0f);
    EXPECT_EQ(timed->newPosTimer, std::floor(timed->newPosTimer)) << "whole seconds";
}

} // namespace
} // namespace brisal::test
