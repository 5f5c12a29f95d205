// The bird race: the big bird's take-off, landing, return and the lost race at the times its two
// lengths give, the race started again after a loss, the win at the eggnut nest (also with the
// bird in the air), the scare-away before any race, and the wiring reported at load.

#include "encounters/engagements/Engagement_Race_Controller.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "characters/camera/CameraController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Runs the bird race in simulated time against a controller wired by hand, and judges it by its
// public flags, the birds' positions, the log and the saved flag. Race() builds everything around
// one noise marker, Start() sets it off through that marker, and a "TriggerEnter" message to the
// nest stands for Reduze's arrival there. What that arrival means depends on the race: a win while
// one runs, a scare before any has started. The tests let a frame pass between building and
// starting, and change fields before that frame when the check at load is to see them.
const std::vector<std::string> kBirdTriggers{"Trigger", "Land", "Fly", "TriggerOnce"};

// The four pointers at the end are null until Race() has filled them, so a test has to call it
// before Start() or any look at the nest.
class RaceTest : public AbilityMarkerTest {
protected:
    void SetUp() override {
        AbilityMarkerTest::SetUp();
        camera_->AddComponent<CameraController>();
    }
    // Passing false leaves the matching list empty, which is how the wiring test gets its reports;
    // the other fields are filled either way.
    Engagement_Race_Controller* Race(bool birds = true, bool cries = true) {
        marker_ = Marker("Race", E_ReduzeAbility::Noise, {-38, 0.5f, 0});
        marker_->AutoReset = false;
        collider_ = marker_->gameObject()->AddComponent<engine::SphereCollider>();
        auto* race = marker_->gameObject()->AddComponent<Engagement_Race_Controller>();
        if (birds)
            race->SmallBirds.emplace_back(TestAnimator(Place("Chick", {-38, 0.3f, 0}), kBirdTriggers));
        if (cries)
            race->PanicAudioClips.push_back(engine::AudioClip::Create("Cry", 0.5));
        race->ScareAwayClip = engine::AudioClip::Create("Scare", 0.5);
        race->FlapClip = engine::AudioClip::Create("Flap", 0.5);
        race->BigBirdStatic = TestAnimator(Place("BigBirdStatic", {-54, 0.3f, 0}), kBirdTriggers);
        race->BigBirdFlying = TestAnimator(Place("BigBirdFlying", {-54, 3, 0}), kBirdTriggers);
        // The big bird is two objects, one at rest and one in flight. The flying one starts hidden
        // and the tests follow the change from one to the other.
        race->BigBirdFlying->gameObject()->SetActive(false);
        race->NestEggNut = Place("NestEggNut", {-54, 0, 0});
        race->NestBabes = Place("NestBabes", {-38, 0, 0});
        race->ReduzeGoToLocation = Place("ScaredTo", {-46, 0, 0});
        race->CameraStaticLocation = Place("ViewNest", {-50, 5, -9});
        race->CameraStatic = Place("ViewTakeOff", {-46, 6, -12});
        race->CameraStatic2 = Place("ViewReturn", {-44, 6, -12});
        nest_ = Place("EggnutNest", {-54, 0.5f, 0});
        nestCollider_ = nest_->AddComponent<engine::SphereCollider>();
        // The link back from the nest to the race; the entry message goes to the nest object, not
        // to the controller. The field below links the other way.
        nest_->AddComponent<Engagement_Race_TriggerComponent>()->ThisController = race;
        race->EggnutNestTrigger = nest_;
        return race;
    }
    // The argument is not used: the start goes through marker_, so the race built last is the one
    // that starts.
    void Start(Engagement_Race_Controller*) { marker_->Activate(E_ReduzeAbility::Noise); }
    CameraController* Camera() const { return camera_->GetComponent<CameraController>(); }
    engine::Vector3 Flying(Engagement_Race_Controller* race) const {
        return race->BigBirdFlying->transform()->position();
    }

    ReduzeAbility_Object* marker_ = nullptr;
    engine::SphereCollider* collider_ = nullptr;
    engine::GameObject* nest_ = nullptr;
    engine::SphereCollider* nestCollider_ = nullptr;
};

TEST_F(RaceTest, TheBigBirdKeepsItsTimesAndALostRaceCanBeStartedAgain) {
    Engagement_Race_Controller* race = Race();
    Frames(1);
    camera_->transform()->SetPosition({-40, 3, -6});
    Start(race);
    Frames(1);
    EXPECT_FALSE(collider_->enabled()) << "the started race's marker can no longer be found";
    EXPECT_FALSE(race->BigBirdStatic->gameObject()->activeSelf());
    EXPECT_TRUE(race->SmallBirds[0]->GetBool("Trigger"));
    EXPECT_EQ(Playing(race->PanicAudioClips[0]), 1) << "the first cry comes with the race's first frame";

    // One row is a moment and the four flags expected then. A glide takes (120 - 90) / 2 = 15 s,
    // so the bird lands at 15 s, leaves at 15 + 90 = 105 s and is home at 120 s. The rows keep at
    // least half a second away from these changes, which also absorbs the single frame run before
    // the loop.
    struct Moment {
        float at;
        bool flying, inNest, panic, triggered;
    };
    // Seconds since the start (the take-off 1 s in); defaults 120 and 90 give glides of 15 s.
    const Moment moments[] = {
        {0.5f, true, false, true, true},     // waiting for the take-off
        {8.0f, true, false, true, true},     // gliding to the chicks
        {16.5f, false, true, true, true},    // landed at 15 s
        {104.0f, false, true, true, true},   // still with them
        {106.0f, true, false, false, true},  // flying back from 105 s
        {119.5f, true, false, false, true},  // nearly home
        {120.5f, true, false, false, false}, // lost past 120 s
    };
    float now = 0.0f;
    for (const Moment& m : moments) {
        // The times in the table count from the start, so only the difference is waited: the
        // second row adds 8.0 - 0.5 = 7.5 s. Rows must stay in rising order.
        Seconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(race->isFlying, m.flying);
        EXPECT_EQ(race->birdInNestBabes, m.inNest);
        EXPECT_EQ(race->isPanic, m.panic);
        EXPECT_EQ(race->isTriggered, m.triggered);
    }
    // The flying bird was placed 3 units above the nest, so this also shows that it has come down.
    EXPECT_LT(glm::distance(Flying(race), race->NestEggNut->transform()->position()), 0.1f);
    EXPECT_TRUE(log_.Contains("the big bird is back: the race is lost"));
    EXPECT_FALSE(race->BigBirdStatic->gameObject()->activeSelf()) << "the bird lands for a second first";
    Seconds(1.1f);
    EXPECT_TRUE(race->BigBirdStatic->gameObject()->activeSelf());
    EXPECT_FALSE(race->BigBirdFlying->gameObject()->activeSelf());
    EXPECT_TRUE(collider_->enabled());
    EXPECT_TRUE(marker_->IsReady);
    // A loss must leave nothing in the save, or a later load would take the race as won.
    EXPECT_FALSE(Serializer::OnLoadBool(UniqueID::GetUniqueString(race)));

    // Without this the first race's take-off line would satisfy the check after the second start.
    log_.Clear();
    Start(race);
    EXPECT_TRUE(race->isTriggered);
    Seconds(1.1f);
    EXPECT_TRUE(log_.Contains("the big bird takes off for its chicks"));
    // A timer carried over from the lost race would stand above 120 here.
    EXPECT_LT(race->timer, 2.0f) << "a new race counts from 0";
}

TEST_F(RaceTest, ReachingTheEggnutNestWhileTheBirdIsAwayWinsAndTheBirdTurnsBackToItsChicks) {
    Engagement_Race_Controller* race = Race();
    Frames(1);
    Start(race);
    Seconds(8.0f);
    nest_->SendMessage("TriggerEnter");
    EXPECT_TRUE(race->isComplete);
    EXPECT_FALSE(race->isTriggered);
    EXPECT_FALSE(nestCollider_->enabled());
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(race)));
    // Longer than a full 15 s glide, so the bird reaches the chicks from wherever the win caught
    // it.
    Seconds(16.0f);
    EXPECT_LT(glm::distance(Flying(race), race->NestBabes->transform()->position()), 0.1f);
    EXPECT_TRUE(race->BigBirdFlying->GetBool("Land"));
    EXPECT_TRUE(race->isPanic) << "a win does not calm the chicks";
}

TEST_F(RaceTest, TheNestBeforeAnyRaceScaresReduzeBackUnderAShot) {
    Engagement_Race_Controller* race = Race();
    Frames(1);
    // The same message that wins a running race; here no start came before it.
    nest_->SendMessage("TriggerEnter");
    EXPECT_TRUE(log_.Contains("the big bird scares Reduze away from its nest"));
    EXPECT_TRUE(race->BigBirdStatic->GetBool("TriggerOnce"));
    EXPECT_EQ(Camera()->FixedCinematicLookAt.Get(), race->CameraStaticLocation->transform());
    EXPECT_EQ(Playing(race->ScareAwayClip), 1);
    EXPECT_FALSE(race->isComplete);
    EXPECT_TRUE(nestCollider_->enabled()) << "the nest answers every entry";
}

TEST_F(RaceTest, AWonRaceAtLoadLeavesTheEggnutNestFree) {
    // Saved under the name and position that Race() gives its marker, and before the controller
    // exists, so that its first frame finds the race won.
    Serializer::OnSave(UniqueID::GetUniqueString(Place("Race", {-38, 0.5f, 0})), true);
    Engagement_Race_Controller* race = Race();
    Frames(1);
    EXPECT_TRUE(race->isComplete);
    EXPECT_FALSE(collider_->enabled());
    EXPECT_FALSE(race->BigBirdStatic->gameObject()->activeSelf());
    // The whole nest object is off here, whereas the win during play is checked by its collider
    // alone.
    EXPECT_FALSE(nest_->activeSelf());
}

TEST_F(RaceTest, AWaitAsLongAsTheRaceIsReportedAndTheGlidesAreInstant) {
    Engagement_Race_Controller* race = Race();
    // Set before the first frame, in which the lengths are checked. With both at 120 a glide gets
    // (120 - 120) / 2 = 0 s.
    race->waitTime = 120.0f;
    Frames(1);
    EXPECT_TRUE(log_.Contains("'waitTime' 120 is not below 'totalTime' 120; the big bird's glides are instant"));
    Start(race);
    // Just past the take-off at 1 s, which is enough when the glide takes no time.
    Seconds(1.1f);
    EXPECT_LT(glm::distance(Flying(race), race->NestBabes->transform()->position()), 0.01f);
}

TEST_F(RaceTest, NoChicksOrNoCriesAreReportedAndTheRaceStillRuns) {
    Engagement_Race_Controller* race = Race(false, false);
    Frames(1);
    EXPECT_TRUE(log_.Contains("field 'SmallBirds' is empty; no chick answers the race"));
    EXPECT_TRUE(log_.Contains("field 'PanicAudioClips' is empty; the chicks panic without a cry"));
    Start(race);
    // Past the landing at 15 s: the flight keeps its times without a chick or a cry.
    Seconds(16.5f);
    EXPECT_TRUE(race->birdInNestBabes);
}

} // namespace
} // namespace brisal::test
