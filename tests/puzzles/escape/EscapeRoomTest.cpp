// The escape room: doors held open by their openers and closed by the close rule, the noise
// wheel's levels, the lamps, the hatch a capture picks and its saved index, the escape sequence
// (once at a time, its fallbacks) and the presence volume's shadow fade.

#include "abilities/lights/EmissionLightComponent.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/escape/Puzzle_EscapeRoomDoor.h"
#include "tests/puzzles/PuzzleCameraFixture.h"

#include "engine/render/Light.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Exercises the escape room's parts separately, each built in code by the test that needs it.
// Door() and Room() supply the two larger pieces, and the tests attach a wheel, connector, lamp
// controller, exit or presence volume to them. The openers share one mechanism: each asks the door
// to open, a request restarts its close delay, and the door shuts once requests stop and Reduze is
// away. The room links capture to escape through a saved hatch index, so tests that start from a
// save write it before the first frame.
class EscapeRoomTest : public PuzzleCameraTest {
protected:
    Puzzle_EscapeRoomDoor* Door(const engine::Vector3& at = {20, 0, 0}) {
        auto* door = Place("Door", at)->AddComponent<Puzzle_EscapeRoomDoor>();
        door->NavMeshObstacle = Place("DoorBlock", at);
        door->DoorAnimation = TestAnimator(door->gameObject(), {"Open", "Close"});
        return door;
    }
    /// Frames for `seconds`, counting the door's close countdown restarts (its open requests).
    int Requests(Puzzle_EscapeRoomDoor* door, float seconds) {
        int requests = 0;
        float last = door->currentcloseDelay;
        // Counts frames as sixtieths of a second, so 2.0 s is 120 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frames(1);
            // A fall in the delay from one frame to the next is taken as a restart. At most one is
            // counted per frame, and the request that first opens the door is not among them, so
            // the caller adds 1.
            if (door->open && door->currentcloseDelay < last)
                ++requests;
            last = door->currentcloseDelay;
        }
        return requests;
    }
    Puzzle_EscapeRoom* Room(const std::vector<engine::Vector3>& hatches) {
        auto* room = Place("EscapeRoom", {0, -20, 0})->AddComponent<Puzzle_EscapeRoom>();
        room->ReduzeCapturedLocation = Place("Cell", {0, -20, 0});
        // A hatch, its animator and its camera shot share one index, so the name that Viewpoint()
        // returns tells which hatch is being shown.
        for (size_t i = 0; i < hatches.size(); ++i) {
            engine::GameObject* hatch = Place("Hatch" + std::to_string(i), hatches[i]);
            Child(hatch, "HatchShot" + std::to_string(i), {0, 3, -3});
            room->ReduzeEscapeLocation.push_back(hatch);
            room->EscapeHatchAnimation.push_back(TestAnimator(hatch, {"Open", "Close"}));
        }
        return room;
    }
};

TEST_F(EscapeRoomTest, NoiseToSeventyFiveNeverOpensAFullWheelAsksFifteenTicks) {
    Puzzle_EscapeRoomDoor* door = Door();
    auto* wheel = Place("Wheel", {18, 0, 0})->AddComponent<Puzzle_EscapeRoomNoise>();
    wheel->Door = door;
    // Far from the door at x = 20, so Reduze's presence cannot hold it open and only the wheel's
    // requests count.
    PutReduze({60, 0, 0});
    Frames(1);
    for (int i = 0; i < 3; ++i)
        wheel->OnActivateAbility(nullptr);
    // No frame has run since the three noises, so the level has had no time to decay: three steps
    // of 25 make 75.
    EXPECT_EQ(wheel->speed, 75.0f);
    EXPECT_EQ(Requests(door, 2.0f), 0);
    EXPECT_FALSE(door->open);

    // Back at 75 (it has decayed meanwhile), one more noise fills it.
    wheel->speed = 75.0f;
    wheel->OnActivateAbility(nullptr);
    EXPECT_EQ(wheel->speed, 100.0f);
    const int requests = Requests(door, 4.0f);
    EXPECT_EQ(requests + 1, 15) << "the first request opened the door";
    EXPECT_TRUE(door->open);
    // Closed 5 s after the last request, Reduze being far away.
    Eng().RunSeconds(4.5);
    // By now 4 + 4.5 = 8.5 s have passed since the filling noise. With the 5 s delay, the last of
    // the 15 requests must have come within the first 3.5 s.
    EXPECT_FALSE(door->open);
    EXPECT_TRUE(door->NavMeshObstacle->activeSelf());
}

TEST_F(EscapeRoomTest, ADoorStaysOpenWhileReduzeStandsInItsWay) {
    Puzzle_EscapeRoomDoor* door = Door();
    auto* connector = Place("Connector", {15, 0, 0})->AddComponent<Puzzle_EscapeRoomDoorConnector>();
    connector->MyDoor = door;
    PutReduze({21, 0, 0});
    Frames(1);
    connector->OnActivateAbility(nullptr);
    EXPECT_TRUE(door->open);
    EXPECT_FALSE(door->NavMeshObstacle->activeSelf());
    EXPECT_TRUE(door->DoorAnimation->GetBool("Open"));
    Eng().RunSeconds(20.0);
    EXPECT_TRUE(door->open) << "Reduze is in range";
    // He goes from 1 unit beside the door to 6 units away. The delay ran out long ago, so the door
    // shuts within two frames.
    PutReduze({26, 0, 0});
    Frames(2);
    EXPECT_FALSE(door->open);
    EXPECT_TRUE(door->DoorAnimation->GetBool("Close"));
}

TEST_F(EscapeRoomTest, TheLampsHoldTheirDoorsOpenWhileReduzeIsInTheVolume) {
    // The two doors differ only in their lamps: this one gets a lamp below, while the other keeps
    // an empty list and so has nothing to wait for.
    Puzzle_EscapeRoomDoor* unlit = Door({20, 0, 0});
    Puzzle_EscapeRoomDoor* free = Door({-20, 0, 0});
    auto* lamp = Place("Lamp", {20, 0, 2})->AddComponent<EmissionLightComponent>();
    lamp->SetEnabled(false); // its charge is the test's to set
    unlit->LightsNeeded.push_back(lamp);
    auto* lamps = Place("Lamps", {0, 0, 0})->AddComponent<Puzzle_EscapeRoom_Controller>();
    lamps->doors = {unlit, free};
    PutReduze({60, 0, 0});
    Frames(1);
    Eng().RunSeconds(1.0);
    EXPECT_FALSE(free->open) << "only while Reduze is in the volume";
    lamps->TriggerEnter(reduze_);
    Frames(1);
    EXPECT_TRUE(free->open) << "a door without lamps counts as lit";
    // The two charges bracket the threshold: 0.09 leaves the door shut and exactly 0.1 already
    // counts as lit.
    lamp->charge = 0.09f;
    Frames(2);
    EXPECT_FALSE(unlit->open);
    lamp->charge = 0.1f;
    Frames(2);
    EXPECT_TRUE(unlit->open);
    lamps->TriggerExit(reduze_);
    // Leaving ends the requests, so both doors run out their 5 s delay. Reduze himself still
    // stands at x = 60, too far to hold either open.
    Eng().RunSeconds(5.2);
    EXPECT_FALSE(unlit->open);
    EXPECT_FALSE(free->open);
}

TEST_F(EscapeRoomTest, ACapturePicksTheNearestHatchTheEarlierOfTwoAsNear) {
    Puzzle_EscapeRoom* room = Room({{10, 0, 0}, {-10, 0, 0}, {0, 0, 30}});
    Frames(1);
    struct Case {
        engine::Vector3 at;
        int hatch;
    };
    // From the origin the first two hatches are both 10 away, so the earlier wins. The second
    // point is about 2.2 from hatch 1, and the third is 5 from hatch 2 and about 27 from the
    // others.
    for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{-8, 0, 1}, 1}, Case{{0, 0, 25}, 2}}) {
        room->OnCaptured(c.at);
        EXPECT_EQ(room->ReduzeCurrentEscapeLocation.Get(),
                  room->ReduzeEscapeLocation[static_cast<size_t>(c.hatch)].Get());
        // Each capture overwrites the index saved under the room's key, so the latest hatch is the
        // one a later load finds.
        EXPECT_EQ(Serializer::OnLoadInt(UniqueID::GetUniqueString(room)), c.hatch);
    }
    Frames(2);
    EXPECT_NEAR(reduze_->transform()->position().y, -20.0f, 0.01f) << "put into the room";
    EXPECT_TRUE(Serializer::OnLoadVector3("PlayerLocation").y < -19.0f);
}

TEST_F(EscapeRoomTest, TheEscapeRunsOnceAndLeavesByTheSavedHatch) {
    Puzzle_EscapeRoom* room = Room({{10, 0, 0}, {-10, 0, 0}});
    // Saved before the first frame, in which the room reads it. Index 1 is the hatch at x = -10,
    // and the position check below relies on that.
    Serializer::OnSave(UniqueID::GetUniqueString(room), 1);
    auto* exit = Place("Exit", {0, -20, 3})->AddComponent<Puzzle_EscapeRoomExit>();
    exit->ThisEscapeRoom = room;
    Frames(1);
    EXPECT_EQ(room->ReduzeCurrentEscapeLocation.Get(), room->ReduzeEscapeLocation[1].Get());
    const float start = engine::Time::time();
    exit->TriggerEnter(reduze_);
    Eng().RunSeconds(2.0);
    // A second entry while the first escape is still running. It must be ignored, which the single
    // start and single end in the log confirm.
    exit->TriggerEnter(reduze_);
    EXPECT_TRUE(room->isLock);
    Until(start, 3.2f);
    EXPECT_NEAR(reduze_->transform()->position().x, -10.0f, 0.01f);
    EXPECT_TRUE(room->EscapeHatchAnimation[0]->GetBool("Open"));
    EXPECT_EQ(Viewpoint(), "HatchShot1");
    Until(start, 7.4f);
    EXPECT_TRUE(room->isLock);
    // The lock is still held at 7.4 s and gone at 7.6 s, so the sequence lasts about 7.5 s.
    Until(start, 7.6f);
    EXPECT_FALSE(room->isLock);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the escape starts"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "escaped"), 1);
    Frames(60);
    EXPECT_EQ(Viewpoint(), "");
}

TEST_F(EscapeRoomTest, ASavedHatchBeyondTheListFallsBackAndNoHatchFadesBack) {
    Puzzle_EscapeRoom* room = Room({{10, 0, 0}});
    // Index 4 does not exist in a list of one, so the room has to fall back to hatch 0 instead of
    // indexing past the end.
    Serializer::OnSave(UniqueID::GetUniqueString(room), 4);
    auto* empty = Place("EmptyRoom", {0, -40, 0})->AddComponent<Puzzle_EscapeRoom>();
    Frames(1);
    EXPECT_EQ(room->ReduzeCurrentEscapeLocation.Get(), room->ReduzeEscapeLocation[0].Get());
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "saved hatch 4 is beyond the 1 listed"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "lists no hatch"), 1);

    const engine::Vector3 before = reduze_->transform()->position();
    // Started directly, since no exit leads to this room. With no hatch the sequence must end by
    // itself, release the lock and leave Reduze where he was.
    empty->StartCoroutine(empty->OnEscaped());
    Eng().RunSeconds(1.2);
    EXPECT_FALSE(empty->isLock) << "the escape gives up and the screen comes back";
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "no hatch to escape by"), 1);
    EXPECT_EQ(reduze_->transform()->position(), before);
    EXPECT_EQ(Viewpoint(), "");
}

TEST_F(EscapeRoomTest, ThePresenceVolumeShowsTheRoomAndDeepensTheShadows) {
    // The test never hands this light to the presence volume, which has to find it in the scene
    // itself.
    auto* sun = Place("Directional Light", {0, 50, 0})->AddComponent<engine::Light>();
    sun->shadowStrength = 0.5f;
    auto* presence = Place("Presence", {0, -20, 0})->AddComponent<Puzzle_EscapeRoomLighting>();
    presence->ThisEscapeRoom = Place("RoomInside", {0, -20, 0});
    presence->LightsInEscapeRoom = {Place("RoomLamp", {0, -18, 0})};
    Frames(1);
    EXPECT_FALSE(presence->ThisEscapeRoom->activeSelf());
    EXPECT_FALSE(presence->LightsInEscapeRoom[0]->activeSelf());
    presence->TriggerEnter(reduze_);
    EXPECT_TRUE(hub_->InEscapeRoom);
    EXPECT_TRUE(presence->ThisEscapeRoom->activeSelf());
    Eng().RunSeconds(0.5);
    // Halfway from 0.5 to 1.0 after half a second, so the whole rise takes about 1 s. The next
    // check, at 1.5 s, shows that it stops at 1.0.
    EXPECT_NEAR(sun->shadowStrength, 0.75f, 0.02f);
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(sun->shadowStrength, 1.0f, 0.01f);
    presence->TriggerExit(reduze_);
    EXPECT_FALSE(hub_->InEscapeRoom);
    Eng().RunSeconds(2.0);
    // Leaving returns the light to the strength it had before, not to a fixed value.
    EXPECT_NEAR(sun->shadowStrength, 0.5f, 0.01f);
}

} // namespace
} // namespace brisal::test
