// The wind: the manager's dust and swarm switches and the zone it reads, streak counts that follow the
// wind's strength, the region's streak template (MachineWorld and the credits' 7 keep the one there is),
// and one streak's fade cycle, camera avoidance, escape-room stop, target search, heading and final removal.

#include "abilities/atmosphere/WindBehaviour.h"
#include "abilities/atmosphere/WindFXManager.h"
#include "abilities/atmosphere/WindFlyController.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WindZone.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace brisal::test {
namespace {

/// A streak template; its copies carry the tag of its region.
std::shared_ptr<engine::Prefab> Streak(const std::string& region) {
    // The trail and the particle system come before the behaviour that drives them, as in the
    // streak StreakTest builds by hand. The region goes into the tag, by which the tests tell one
    // region's streaks from another's.
    return std::make_shared<engine::Prefab>(
        nlohmann::json{{"name", region + "Streak"},
                       {"tag", region},
                       {"components",
                        {{{"type", "TrailRenderer"}},
                         {{"type", "ParticleSystem"}, {"emission", {{"rateOverTime", 40}}}},
                         {{"type", "WindBehaviour"}}}}},
        "streak");
}

// Puts a wind zone of strength 0.5 and the manager on one object, where the manager looks for its
// zone. No swarm exists until a test calls Swarm() or gives the manager a prefab to copy.
class WindTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::Random::InitState(11);
        engine::GameObject* object = Child(root_, "Wind");
        zone_ = object->AddComponent<engine::WindZone>();
        zone_->windMain = 0.5f;
        manager_ = object->AddComponent<WindFXManager>();
    }
    /// A swarm with a streak per region, handed to the manager as its copy.
    WindFlyController* Swarm() {
        // Sets windFlyFX directly, so the manager drives this swarm without a WindFlyFX prefab to
        // copy it from.
        engine::GameObject* object = engine::GameObject::Create("Swarm");
        object->transform()->SetParent(manager_->transform(), false);
        auto* swarm = object->AddComponent<WindFlyController>();
        swarm->MeadowsWindBehaviour = Streak("Meadows");
        // The tag is PinkHills although the field says RedHills; the step table for wind type 2
        // expects the tag.
        swarm->RedHillsWindBehaviour = Streak("PinkHills");
        swarm->BeachWindBehaviour = Streak("Beach");
        swarm->JungleWindBehaviour = Streak("Jungle");
        swarm->DesertWindBehaviour = Streak("Desert");
        manager_->windFlyFX = swarm;
        return swarm;
    }
    /// The tags of the live streaks (their region), as a set.
    static std::set<std::string> Regions(const WindFlyController& swarm) {
        // A set folds equal tags together, so a swarm of one region gives one entry and a streak
        // left over from an earlier look would show up as a second.
        std::set<std::string> regions;
        for (const auto& streak : swarm.childs)
            regions.insert(streak->tag());
        return regions;
    }

    engine::WindZone* zone_ = nullptr;
    WindFXManager* manager_ = nullptr;
};

TEST_F(WindTest, TheManagerMakesItsDustAndSwarmAndSwitchesThemOnceASecond) {
    manager_->DustFX = std::make_shared<engine::Prefab>(nlohmann::json{{"name", "Dust"}}, "dust");
    manager_->WindFlyFX = std::make_shared<engine::Prefab>(
        nlohmann::json{{"name", "Swarm"}, {"components", {{{"type", "WindFlyController"}}}}}, "swarm");
    // Both copies are made within the first frames, under the manager, and start switched off
    // because neither switch asks for them yet.
    Frames(2);
    ASSERT_TRUE(manager_->dustFX);
    ASSERT_TRUE(manager_->windFlyFX);
    EXPECT_EQ(manager_->dustFX->transform()->parent(), manager_->transform());
    EXPECT_EQ(manager_->windFlyFX->transform()->parent(), manager_->transform());
    EXPECT_FALSE(manager_->dustFX->activeSelf()) << "EnableDust is off";
    EXPECT_FALSE(manager_->windFlyFX->gameObject()->activeSelf()) << "no wind look yet";

    manager_->EnableDust = true;
    manager_->WindType = static_cast<WindTypes>(7); // the credits
    // The manager looks at its switches once a second, so a change needs a run of this length
    // before it shows.
    Eng().RunSeconds(1.0);
    EXPECT_TRUE(manager_->dustFX->activeSelf());
    EXPECT_TRUE(manager_->windFlyFX->gameObject()->activeSelf()) << "7 keeps the swarm on";
    EXPECT_EQ(static_cast<int>(manager_->windFlyFX->currentWindType), 7);

    manager_->WindType = WindTypes::none;
    Eng().RunSeconds(1.0);
    EXPECT_FALSE(manager_->windFlyFX->gameObject()->activeSelf());
}

// The strength is never stored: the first two reads differ with no frame between them. The rest
// follows which zone the manager uses when zones are added and removed.
TEST_F(WindTest, TheStrengthIsReadFromTheZoneThatIsThereNow) {
    EXPECT_EQ(manager_->WindStrength(), 0.5f);
    zone_->windMain = 0.25f;
    EXPECT_EQ(manager_->WindStrength(), 0.25f);
    engine::GameObject* object = manager_->gameObject();
    auto* second = object->AddComponent<engine::WindZone>();
    second->windMain = 0.75f;
    EXPECT_EQ(manager_->Zone(), zone_) << "the first zone on the object stays the one";

    // Destroy takes effect later, so the zone still exists on the next line; the manager has to
    // skip it from the moment it is asked to go.
    engine::Destroy(zone_);
    EXPECT_EQ(manager_->Zone(), second) << "a zone asked to go is looked past at once";
    Frames(1);
    EXPECT_EQ(manager_->WindStrength(), 0.75f);
    engine::Destroy(second);
    Frames(1);
    EXPECT_EQ(manager_->Zone(), nullptr);
    EXPECT_EQ(manager_->WindStrength(), 0.0f);

    // Finding no zone must not be remembered as a final answer: the manager searches again when it
    // is next asked.
    auto* late = object->AddComponent<engine::WindZone>();
    late->windMain = 0.1f;
    EXPECT_EQ(manager_->WindStrength(), 0.1f) << "a zone given to a manager without one is found";
}

// The count is the strength times 100. A weaker wind drops the whole swarm and builds a smaller
// one, while a stronger wind keeps the streaks it has and adds the difference at the end of the
// list.
TEST_F(WindTest, StreakCountsFollowTheWindStrength) {
    WindFlyController* swarm = Swarm();
    manager_->WindType = WindTypes::Meadows;
    // Clears what was logged so far, so the counts below start at the first change of the swarm.
    log_.Clear();
    Eng().RunSeconds(1.5);
    EXPECT_EQ(swarm->childs.size(), 50u) << "0.5 × 100";
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[WindFlyController] 50 streaks"), 1) << "once, on the change";

    zone_->windMain = 0.25f;
    // A copy, because the swarm replaces the contents of childs when the count falls.
    const std::vector<engine::Ref<engine::GameObject>> before = swarm->childs;
    Eng().RunSeconds(1.0);
    EXPECT_EQ(swarm->childs.size(), 25u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[WindFlyController] 25 streaks"), 1);
    for (const auto& streak : swarm->childs)
        EXPECT_EQ(std::count(before.begin(), before.end(), streak), 0) << "all 50 dropped, 25 new";
    // 50 dropped streaks still in the scene plus 25 new ones. Leaving the list does not remove a
    // streak's object; it goes later, after its fade.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Meadows").size(), 75u) << "the dropped ones fade first";

    const std::vector<engine::Ref<engine::GameObject>> kept = swarm->childs;
    zone_->windMain = 0.5f;
    Eng().RunSeconds(1.0);
    // This has to stop the test on a short list: std::equal below reads 25 entries from the swarm
    // whatever its length.
    ASSERT_EQ(swarm->childs.size(), 50u);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), swarm->childs.begin())) << "25 added to the 25";

    Eng().RunSeconds(3.0);
    // Three lines in all, for the changes to 50, to 25 and back to 50.
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[WindFlyController]"), 3) << "no trace without a change";
}

TEST_F(WindTest, EachRegionPicksItsStreakAndTheUnnamedLooksKeepThePreviousOne) {
    WindFlyController* swarm = Swarm();
    // 0.03 × 100 gives 3 streaks, enough to see which template was used.
    zone_->windMain = 0.03f;
    struct Step {
        int windType;
        const char* region;
    };
    // Types 6 and 7 have no template of their own, so each follows a different region: 6 keeps
    // Desert from 5, and 7 keeps Beach from 3.
    const Step steps[] = {
        {1, "Meadows"}, {2, "PinkHills"}, {3, "Beach"},  {4, "Jungle"},
        {5, "Desert"},  {6, "Desert"},    {3, "Beach"},  {7, "Beach"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.windType);
        manager_->WindType = static_cast<WindTypes>(s.windType);
        const std::vector<engine::Ref<engine::GameObject>> before = swarm->childs;
        Eng().RunSeconds(1.0);
        EXPECT_EQ(Regions(*swarm), std::set<std::string>{s.region});
        ASSERT_EQ(swarm->childs.size(), 3u);
        // Even when 6 or 7 keeps the template, the streaks themselves must be new ones. Before the
        // first step the list is empty, so the comparison is with an empty reference.
        EXPECT_NE(swarm->childs.front(), before.empty() ? engine::Ref<engine::GameObject>() : before.front())
            << "a new look rebuilds the swarm";
    }
    // The same look again changes nothing.
    const std::vector<engine::Ref<engine::GameObject>> before = swarm->childs;
    // 7 is already the current look after the last step, so this call must not rebuild the swarm.
    swarm->OnSetWindBehaviour(static_cast<WindTypes>(7));
    Eng().RunSeconds(2.0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), swarm->childs.begin()));
}

TEST_F(WindTest, ASwarmWithoutATemplateAddsNothing) {
    WindFlyController* swarm = Swarm();
    swarm->MeadowsWindBehaviour.reset();
    manager_->WindType = WindTypes::Meadows;
    Eng().RunSeconds(2.0);
    EXPECT_TRUE(swarm->childs.empty());
}

// Tests one streak by itself, under a swarm without templates or a manager, so nothing adds or
// drops streaks unless a test does. The seed fixes the hiding times, targets and speeds it draws.
class StreakTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::Random::InitState(5);
        // Streaks are moved by the swarm they sit under.
        swarm_ = engine::GameObject::Create("Swarm")->AddComponent<WindFlyController>();
        engine::GameObject* object = engine::GameObject::Create("MeadowsStreak");
        object->transform()->SetParent(swarm_->transform(), false);
        object->AddComponent<engine::TrailRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
        object->AddComponent<engine::ParticleSystem>()->emission.rateOverTime = 40.0f;
        // Added after the trail: the next line reads thisTrail before any frame has run, so the
        // behaviour must find its trail while it is being added.
        streak_ = object->AddComponent<WindBehaviour>();
        // The material the trail draws with. Tests set the alpha through it and read back what the
        // streak writes.
        tint_ = streak_->thisTrail->material();
    }
    float Alpha() const { return tint_->GetColor("_TintColor").a; }
    // This is the switch of the emission, separate from the enabled state of the particle system
    // component, which a sleeping streak also turns off.
    bool Emitting() const { return streak_->thisEmitter->enabled; }
    void Tint(float alpha) { tint_->SetColor("_TintColor", engine::Color(1, 1, 1, alpha)); }

    WindFlyController* swarm_ = nullptr;
    WindBehaviour* streak_ = nullptr;
    std::shared_ptr<engine::Material> tint_;
};

TEST_F(StreakTest, TheFadeCycleHidesShowsAndHoldsTheStreak) {
    engine::Destroy(camera_); // no camera: the streak stays put and only fades
    Frames(1);
    EXPECT_EQ(Alpha(), 0.0f) << "an untinted trail starts hidden";
    EXPECT_FALSE(Emitting());
    // Hidden for 1 to 10 s, then it fades in to a peak of at most 0.1 and emits.
    float peak = 0.0f;
    bool emitted = false;
    // 14 s at 60 frames a second: the longest hiding time of 10 s plus 4 s for the fade in.
    for (int frame = 0; frame < 60 * 14; ++frame) {
        Frames(1);
        peak = std::max(peak, Alpha());
        emitted = emitted || Emitting();
    }
    EXPECT_TRUE(emitted);
    EXPECT_GT(peak, 0.0f);
    // The fade moves in steps of a frame and may pass its peak by one of them: at 0.1 a second
    // that is about 0.0017.
    EXPECT_LE(peak, 0.1f + 0.1f / 60.0f);
    // The emission follows the alpha, from nothing up to the authored rate × the peak.
    EXPECT_GE(streak_->thisEmitter->rateOverTime, 0.0f);
    // With an authored rate of 40 and a peak of 0.1 the rate stays at about 4 or below.
    EXPECT_LE(streak_->thisEmitter->rateOverTime, 40.0f * peak + 1e-3f);
}

TEST_F(StreakTest, ADroppedStreakFadesOutAndRemovesItself20SecondsLater) {
    engine::Destroy(camera_);
    Tint(0.05f);
    Frames(1);
    // Set again because the frame in between may have changed the alpha, and the drop should start
    // from 0.05.
    Tint(0.05f);
    streak_->OnDestroyList();
    EXPECT_FALSE(Emitting());
    engine::GameObject* object = streak_->gameObject();
    Eng().RunSeconds(0.5);
    EXPECT_LT(Alpha(), 0.05f);
    Eng().RunSeconds(1.5); // at 0.05 a second or faster the alpha is gone within a second
    EXPECT_LE(Alpha(), 0.0f);
    Eng().RunSeconds(18.0);
    // 20.0 s have passed since the drop and the object must still be there. The next check is at
    // 21.5 s and looks it up by a literal name, because the pointer is no longer valid by then.
    EXPECT_NE(engine::GameObject::Find(object->name()), nullptr);
    Eng().RunSeconds(1.5);
    EXPECT_EQ(engine::GameObject::Find("MeadowsStreak"), nullptr);
}

TEST_F(StreakTest, ADroppedStreakFliesUntilFadedThenStaysPutButKeepsDrawingTargets) {
    Frames(1);
    streak_->transform()->SetPosition({30, 0, 30});
    Tint(0.05f);
    streak_->OnDestroyList();
    ASSERT_FALSE(streak_->Done()) << "still visible";
    Frames(2);
    EXPECT_NE(streak_->transform()->position(), engine::Vector3(30, 0, 30)) << "it flies while it fades";

    Eng().RunSeconds(2.0); // faded out within a second at 0.05 a second or faster
    ASSERT_TRUE(streak_->Done());
    // Pose and target are taken only after Done(), since until then the streak still flies.
    const engine::Vector3 resting = streak_->transform()->position();
    const engine::Quaternion facing = streak_->transform()->rotation();
    const engine::Vector3 target = streak_->target;
    Eng().RunSeconds(3.0);
    EXPECT_EQ(streak_->transform()->position(), resting);
    EXPECT_EQ(streak_->transform()->rotation(), facing);
    // The random numbers come from one shared sequence, so a streak that stopped drawing would
    // change what others draw after it.
    EXPECT_NE(streak_->target, target) << "new targets every 2 s or sooner: the shared draws go on";
}

// A sleeping streak gets no tick, yet must give the same results as one that does. The test
// repeats the tick's sums beside it and compares the frame of each new target, then the timers
// once the streak wakes.
TEST_F(StreakTest, AFadedDroppedStreakSleepsYetDrawsEachCourseOnTheFrameItsTicksWould) {
    Frames(1);
    Tint(0.05f);
    streak_->OnDestroyList();
    Eng().RunSeconds(2.0);
    ASSERT_TRUE(streak_->Done());
    ASSERT_EQ(swarm_->Sleepers(), std::vector<WindBehaviour*>{streak_});
    EXPECT_TRUE(swarm_->Streaks().empty()) << "a sleeper is out of the pass";
    // Switched off and on, it wakes with its timers up to date and sleeps again after a tick.
    streak_->SetEnabled(false);
    streak_->SetEnabled(true);
    ASSERT_EQ(swarm_->Streaks(), std::vector<WindBehaviour*>{streak_});
    // The ticks' own sums, frame by frame: the course is due when the float sum reaches the
    // interval, and the speed steps by one towards the course's speed every frame.
    float course = streak_->posTimer;
    // Read after the wake above, when the fields are up to date; during sleep they lag behind.
    float speed = streak_->currentSpeed;
    int courses = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const engine::Vector3 target = streak_->target;
        // Target and interval are read before the frame, because a course drawn on that frame
        // replaces the target.
        const float interval = streak_->UpdatePosTimer;
        Frames(1);
        // Added frame by frame on purpose: a single multiplication would round differently, and
        // the final comparison is exact.
        course += engine::Time::deltaTime();
        const bool due = course >= interval;
        ASSERT_EQ(streak_->target != target, due) << "frame " << frame;
        if (due) {
            ++courses;
            course = 0.0f;
            EXPECT_EQ(streak_->posTimer, 0.0f);
        }
        // Uses newSpeed as it stands after the frame, so a new course counts at once. The speed
        // never settles: with newSpeed 5 it goes 3, 4, 5, 4, 5, because equal speeds step down.
        speed += streak_->newSpeed > speed ? 1.0f : -1.0f;
    }
    EXPECT_GE(courses, 4) << "a course every 2 s or sooner";
    // Leaving, the sleeper brings its timers up to the frames it slept through.
    streak_->SetEnabled(false);
    // Disabling takes the streak off the sleepers' list too, and is what writes the slept time
    // back into its fields for the checks below.
    EXPECT_TRUE(swarm_->Sleepers().empty());
    EXPECT_EQ(streak_->posTimer, course);
    EXPECT_EQ(streak_->currentSpeed, speed);
}

// Parking waits until the trail has no points left, because switching it off earlier would cut a
// tail that is still visible.
TEST_F(StreakTest, AFadedDroppedStreakSwitchesOffItsEmptyTrailAndEmitterUntilItsSwarmMoves) {
    auto* trail = streak_->thisTrail.Get();
    auto* particles = streak_->gameObject()->GetComponent<engine::ParticleSystem>();
    Frames(1);
    Tint(0.05f);
    streak_->OnDestroyList();
    Eng().RunSeconds(2.0);
    ASSERT_TRUE(streak_->Done());
    EXPECT_TRUE(trail->enabled()) << "points are left on the trail";
    Eng().RunSeconds(trail->time + 3.0); // the points age out; the next sleep parks it
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_FALSE(trail->enabled());
    EXPECT_FALSE(particles->enabled());

    // Moved with its swarm, the streak's trail records again where a stepped one would.
    swarm_->transform()->SetPosition({5, 0, 0});
    // The streak's local pose is unchanged, but as a child of the swarm it has moved 5 units in
    // the world. That alone must switch both components on again, with one fresh point on the
    // trail.
    Frames(1);
    EXPECT_TRUE(trail->enabled());
    EXPECT_TRUE(particles->enabled());
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(StreakTest, NearTheCameraTheStreakStopsEmittingAndFades) {
    Frames(1);
    streak_->fadeSpeed = 0.1f;
    streak_->transform()->SetPosition({0, 0, 5});
    // Starts the streak emitting and visible, so the checks below can only pass if this one frame
    // turns the emission off and lowers the alpha.
    streak_->thisEmitter->enabled = true;
    streak_->color.a = 0.08f;
    streak_->minSpeed = streak_->maxSpeed = 0.0f; // stays where it is
    // The limits bound the speeds drawn for a course, so the current speed is cleared separately.
    streak_->currentSpeed = 0.0f;
    Frames(1);
    EXPECT_LT(streak_->distanceToCam, 20.0f);
    EXPECT_FALSE(Emitting());
    EXPECT_LT(Alpha(), 0.08f);
}

TEST_F(StreakTest, InTheEscapeRoomTheStreakStaysWhereItIs) {
    // Set before the first frame, so the streak is held from its start. Once the flag is cleared
    // it flies again without being restarted.
    hub_->InEscapeRoom = true;
    streak_->transform()->SetPosition({30, 0, 30});
    Eng().RunSeconds(2.0);
    EXPECT_EQ(streak_->transform()->position(), engine::Vector3(30, 0, 30));
    hub_->InEscapeRoom = false;
    Eng().RunSeconds(1.0);
    EXPECT_NE(streak_->transform()->position(), engine::Vector3(30, 0, 30));
}

TEST_F(StreakTest, TheSwarmMovesItsStartedStreaksInTheOrderTheyJoined) {
    EXPECT_TRUE(swarm_->Streaks().empty()) << "a streak joins once started";
    Frames(1);
    ASSERT_EQ(swarm_->Streaks().size(), 1u);
    engine::GameObject* second = engine::GameObject::Create("Second");
    // Parented before the behaviour is added, so the streak has its swarm above it when it starts
    // and joins.
    second->transform()->SetParent(swarm_->transform(), false);
    WindBehaviour* other = second->AddComponent<WindBehaviour>();
    Frames(1);
    EXPECT_EQ(swarm_->Streaks(), (std::vector<WindBehaviour*>{streak_, other}));

    streak_->SetEnabled(false);
    // Leaving the list takes effect at once, with no frame in between, and so does joining it
    // again below.
    EXPECT_EQ(swarm_->Streaks(), std::vector<WindBehaviour*>{other}) << "a disabled streak leaves";
    const engine::Vector3 resting = streak_->transform()->position();
    Frames(3);
    EXPECT_EQ(streak_->transform()->position(), resting);
    streak_->SetEnabled(true);
    // The list keeps the order of joining, not of creation: the first streak now comes after the
    // second.
    EXPECT_EQ(swarm_->Streaks(), (std::vector<WindBehaviour*>{other, streak_})) << "and joins the end again";
    engine::Destroy(second);
    Frames(1);
    EXPECT_EQ(swarm_->Streaks(), std::vector<WindBehaviour*>{streak_});
}

TEST_F(StreakTest, TargetsLieAwayFromTheCameraAndAnImpossibleBoxStillGivesAPoint) {
    const engine::Vector3 camera(10, 2, -4);
    // Away from the origin, so a point measured from the origin instead of the camera would break
    // the limits below.
    for (int i = 0; i < 200; ++i) {
        const engine::Vector3 p = streak_->RandomPointAround(camera);
        EXPECT_GE(glm::distance(p, camera), streak_->minimumDistance);
        EXPECT_LE(std::abs(p.x - camera.x), 50.0f);
        EXPECT_LE(p.y - camera.y, 50.0f);
        // The box reaches 50 up but only 25 down from the camera.
        EXPECT_GE(p.y - camera.y, -25.0f);
    }
    // The farthest corner of a box of half-width 1 lies 1.7 away: no draw can reach 20.
    streak_->positionSphere = 1.0f;
    // The search must give up after a limited number of draws: waiting for a point that is far
    // enough would never end here.
    const engine::Vector3 p = streak_->RandomPointAround(camera);
    // The corner lies at the square root of 3, about 1.73, so 1.8 leaves a little for rounding.
    EXPECT_LE(glm::distance(p, camera), 1.8f) << "the last draw is kept";
    EXPECT_NE(p, camera);
}

} // namespace
} // namespace brisal::test
