// The train's side of a magnet visit: the first use ever is saved under its own key and narrated
// once, also across a reload.

#include "puzzles/train/Puzzle_TrainMovement.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "tests/support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

namespace brisal::test {
namespace {

// Runs a train over a scripted 40 s track and checks how magnet use, station calls and the board
// button drive it. SetUp gives the narration its audio manager; Train() then wires a whole train,
// wakes it and runs one frame, so each test starts from a loaded train. The tests call the public
// handlers, let engine time pass and read back the body's x, the animator's speed, the blockers
// and the log. CurrentStop ties the handlers together: -1 means no stop is called, any other value
// is an index into Stops and its parallel lists.
class Puzzle_TrainMovementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sound manager with the narration's source, as the persistent root carries them.
        engine::GameObject* audio = engine::GameObject::Create("Audio");
        auto* voice = audio->AddComponent<engine::AudioSource>();
        voice->playOnAwake = false;
        audio->AddComponent<AudioManager>()->NarrationSource = voice;
    }
    /// A train on a straight track along x: its body moves 10 units per second of clip time over a
    /// 40 s loop, past four stops at x = 0, 100, 200 and 300 (only the first `stops` listed).
    Puzzle_TrainMovement* Train(int stops = 4) {
        engine::GameObject* object = engine::GameObject::Create("Train");
        // The object stays inactive while its fields are filled, so that the component first wakes
        // with every list complete; its check of the list lengths at load would otherwise see them
        // empty.
        object->SetActive(false);
        auto* train = object->AddComponent<Puzzle_TrainMovement>();
        train->FirstTimeNarration = std::make_shared<AudioFileObjectClass>();
        train->FirstTimeNarration->AudioClip = engine::AudioClip::Create("FirstTime", 2.0);
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(object->transform(), false);
        train->TrainLocation = body;
        std::string error;
        // The curve path must match the child's name, "Body". Clip time t puts the body at x = -50
        // + 10t, so the stops at 0, 100, 200 and 300 are passed at 5, 15, 25 and 35 s. No
        // transition uses the four triggers, so setting one never interrupts the track.
        auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({"parameters": [
            {"name": "Boarding", "type": "Trigger"}, {"name": "NoBoarding", "type": "Trigger"},
            {"name": "Blockade", "type": "Trigger"}, {"name": "NoBlockade", "type": "Trigger"}],
          "clips": [{"name": "Track", "length": 40, "loop": true, "curves": [
            {"path": "Body", "property": "localPosition.x", "keys": [[0, -50], [40, 350]]}]}],
          "layers": [{"states": [{"name": "Track", "clip": "Track"}]}]})"), "track", error);
        // Ramps and blockades share this controller. Its one state has no clip, so they accept the
        // same triggers without moving anything.
        auto stations = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({"parameters": [
            {"name": "Boarding", "type": "Trigger"}, {"name": "NoBoarding", "type": "Trigger"},
            {"name": "Blockade", "type": "Trigger"}, {"name": "NoBlockade", "type": "Trigger"}],
          "layers": [{"states": [{"name": "Up"}]}]})"), "stations", error);
        auto* track = object->AddComponent<engine::Animator>();
        track->SetRuntimeAnimatorController(controller);
        train->TrackAnimation = track;
        for (int i = 0; i < stops; ++i) {
            engine::GameObject* stop = engine::GameObject::Create("Stop" + std::to_string(i));
            stop->transform()->SetPosition({100.0f * i, 0, 0});
            train->Stops.push_back(stop);
            auto* ramp = engine::GameObject::Create("Ramp")->AddComponent<engine::Animator>();
            ramp->SetRuntimeAnimatorController(stations);
            train->DockingStations.push_back(ramp);
            auto* blockade = engine::GameObject::Create("Blockade")->AddComponent<engine::Animator>();
            blockade->SetRuntimeAnimatorController(stations);
            train->Blockades.push_back(blockade);
            train->NavMeshObstacles.push_back(engine::GameObject::Create("Blocker"));
            // A null entry keeps this list as long as Stops, and the length check at load counts
            // it as an entry.
            train->MagnetMachines.push_back(nullptr);
        }
        train->TriggerScorpionActivate = engine::GameObject::Create("Activate");
        object->SetActive(true);
        Frames(1);
        return train;
    }
    static float X(const Puzzle_TrainMovement* t) { return t->TrainLocation->transform()->position().x; }
    // One flag per stop, in the order of Stops; true means the blocker standing there is active.
    static std::vector<bool> Blocked(const Puzzle_TrainMovement* t) {
        std::vector<bool> out;
        for (const auto& b : t->NavMeshObstacles)
            out.push_back(b->activeSelf());
        return out;
    }
    // Counts over the whole log of the test, so a second narration by a rebuilt train would show
    // as 2.
    int Narrated() const {
        return log_.Count(engine::LogLevel::Info, "[AudioManager] OnStartNarration FirstTime");
    }
};

TEST_F(Puzzle_TrainMovementTest, TheFirstUseEverIsSavedAndNarratedOnce) {
    Puzzle_TrainMovement* train = Train();
    EXPECT_FALSE(train->firstNarrationDone);
    train->OnActivateMagnetMachine();
    EXPECT_TRUE(train->firstNarrationDone);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(train)));
    train->TrainLocation->transform()->SetPosition({55, 0, 0}); // the body moves; the key does not
    EXPECT_EQ(Narrated(), 1);
    EXPECT_EQ(AudioManager::Instance->currentAudioClip, train->FirstTimeNarration->AudioClip);
    train->OnActivateMagnetMachine();
    EXPECT_EQ(Narrated(), 1);

    // Takes the train and its body away but leaves the save, which the next Train() finds again
    // under the same key.
    engine::DestroyImmediate(train->gameObject());
    Puzzle_TrainMovement* reloaded = Train();
    EXPECT_TRUE(reloaded->firstNarrationDone);
    reloaded->OnActivateMagnetMachine();
    EXPECT_EQ(Narrated(), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    reloaded->OnPressedLeft(); // no stop: ignored with a log
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "has no machine at stop -1"), 1);
}

TEST_F(Puzzle_TrainMovementTest, CalledItSlowsWithinAHundredUnitsStopsAndOpensBoardingOnlyThere) {
    Puzzle_TrainMovement* train = Train();
    EXPECT_EQ(train->CurrentStop, -1) << "a loaded train runs with no stop";
    EXPECT_EQ(Blocked(train), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(train->TriggerScorpionActivate->activeSelf());
    Eng().RunSeconds(1);
    EXPECT_NEAR(X(train), -40.0f, 1.0f) << "full speed from the start";

    train->OnSetTrainStopLocation(1); // 140 units ahead
    // At 10 units per second the train covers about 45 of the 140 units and is some 95 short of
    // the stop, just inside the slowing range. The expected speed is then about 0.95 + 0.01 =
    // 0.96.
    Eng().RunSeconds(4.5);
    const float d = 100.0f - X(train);
    ASSERT_LT(d, 100.0f);
    EXPECT_NEAR(train->TrackAnimation->speed, d / 100.0f + 0.01f, 0.02f) << "slowing d / 100 + 0.01";
    // The added 0.01 keeps the train creeping forward, where d / 100 alone would fade out before
    // the stop. At this rate d + 1 shrinks by a factor e every 10 s, so the last 95 units take
    // about 46 s, well within the 60.
    Eng().RunSeconds(60);
    EXPECT_TRUE(train->boardReady);
    EXPECT_EQ(train->TrackAnimation->speed, 0.0f);
    EXPECT_NEAR(X(train), 100.0f, 1.0f);
    EXPECT_EQ(Blocked(train), (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(train->TriggerScorpionActivate->activeSelf()) << "a stop without a solved machine opens";
    EXPECT_TRUE(log_.Contains("'Train': stands at stop 1"));

    // The same station again releases it: it starts from 0 and runs on past every stop.
    train->OnSetTrainStopLocation(1);
    EXPECT_EQ(train->CurrentStop, -1);
    EXPECT_FALSE(train->TriggerScorpionActivate->activeSelf());
    EXPECT_EQ(Blocked(train), (std::vector<bool>{true, true, true, true}));
    Eng().RunSeconds(1);
    EXPECT_NEAR(train->TrackAnimation->speed, 0.1f, 0.015f) << "ten ticks of 0.01";
    // With the first second this makes 13 s, or about 130 ticks of 0.01. The speed must still be
    // exactly 1, which shows that it is capped.
    Eng().RunSeconds(12);
    EXPECT_FLOAT_EQ(train->TrackAnimation->speed, 1.0f);
}

TEST_F(Puzzle_TrainMovementTest, TheBoardButtonRidesToTheNextStopWrappingByTheStopCount) {
    struct Case {
        int stops, from, to;
    };
    // The next stop is (from + 1) modulo the number of stops: -1 gives 0, and 3 of 4 gives 0. The
    // two-stop case wraps from 1 to 0, so a fixed count of four would fail it.
    const Case cases[] = {{4, -1, 0}, {4, 0, 1}, {4, 3, 0}, {2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stops << " stops, from " << c.from);
        Puzzle_TrainMovement* train = Train(c.stops);
        // A fresh train already has CurrentStop -1, so that case needs no call.
        if (c.from >= 0)
            train->OnSetTrainStopLocation(c.from);
        // No frame runs between the two calls: CurrentStop names the stop being headed for, and
        // changes at once rather than on arrival.
        train->OnSetNextTrainStopLocation();
        EXPECT_EQ(train->CurrentStop, c.to);
        EXPECT_TRUE(train->inCinematic);
        engine::DestroyImmediate(train->gameObject());
    }
}

TEST_F(Puzzle_TrainMovementTest, StopListsOfTheWrongLengthAreReportedAtLoad) {
    Puzzle_TrainMovement* train = Train(3);
    (void)train;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "for 3 stops"), 0);
    engine::GameObject* object = engine::GameObject::Create("Short");
    object->SetActive(false);
    auto* other = object->AddComponent<Puzzle_TrainMovement>();
    other->Stops.push_back(engine::GameObject::Create("Stop"));
    object->SetActive(true);
    Frames(1);
    // Only Stops was filled, so DockingStations, Blockades, NavMeshObstacles and MagnetMachines
    // are each empty against one stop.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "lists 0 entries for 1 stops"), 4);
}

} // namespace
} // namespace brisal::test
