// The capture engagements: the waypoint chase's pick, the spot table of both super spiders, a
// capture's sequence into the escape room (one at a time), the spider catch's trap saved under the
// key it had before it walked and replayed at load, the worm zone's count, and the wiring reported
// at load with the capture still reaching the escape room.

#include "abilities/scan/ScanableObject.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/engagements/CaptureSteps.h"
#include "encounters/engagements/Engagement_MonsterCatch.h"
#include "encounters/engagements/Engagement_SpiderCatch.h"
#include "encounters/engagements/Engagement_SuperSpider.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/rides/Lift_Controller.h"
#include "tests/puzzles/PuzzleCameraFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class CapturesTest : public PuzzleCameraTest {
protected:
    // The clip's name is what the narration's log line carries, so Remarks(name) can count how
    // often this one was started.
    static std::shared_ptr<AudioFileObjectClass> Remark(const std::string& name, double seconds) {
        auto asset = std::make_shared<AudioFileObjectClass>();
        asset->AudioClip = engine::AudioClip::Create(name, seconds);
        asset->SubtitlesMultilingualTextAssets = {std::make_shared<engine::TextAsset>(name)};
        return asset;
    }
    // Sets what Reduze wears as camouflage; an empty name means none. The UI is built on the first
    // call, or taken over if an instance already exists, and later calls change only the two
    // fields.
    void Camouflaged(const std::string& fabric) {
        if (!ui_) {
            ui_ = UIManager::Instance ? UIManager::Instance.Get() : Place("UI")->AddComponent<UIManager>();
            ui_->CamouflageUIController = Place("Badge")->AddComponent<CamouflageUIController>();
        }
        ui_->CamouflageUIController->isCamouflaged = !fabric.empty();
        ui_->CamouflageUIController->realFabricName = fabric;
    }
    // The cell lies 20 below the ground where the tests play out, so InRoom cannot be true by
    // chance before a capture has moved Reduze. The room has a single hatch, which leaves no
    // choice of way out.
    Puzzle_EscapeRoom* Room() {
        auto* room = Place("Room", {0, -20, 0})->AddComponent<Puzzle_EscapeRoom>();
        room->ReduzeCapturedLocation = Place("Cell", {0, -20, 0});
        engine::GameObject* hatch = Place("Hatch", {30, 0, 30});
        Child(hatch, "HatchShot", {0, 3, -3});
        room->ReduzeEscapeLocation.push_back(hatch);
        return room;
    }
    // The order is part of the contract: opening viewpoint, pounce viewpoint, mark, actor. Tests
    // read the actor as entry 3. It starts inactive so that a capture can be seen to switch it on.
    std::vector<engine::Ref<engine::GameObject>> Staging(const std::string& name) {
        engine::GameObject* actor = Place(name + "Actor", {0, 0, 3});
        TestAnimator(actor, {"Intimidate", "Pounce"});
        actor->SetActive(false);
        return {Place(name + "Opening", {0, 4, -6}), Place(name + "Pounce", {3, 2, -3}), Place(name + "Mark", {0, 0, 1}),
                actor};
    }
    ScanableObject* Fabric(E_AllFabrics fabric) {
        auto* scan = Place("FabricTarget", {40, 0, 40})->AddComponent<ScanableObject>();
        scan->FabricReward = fabric;
        return scan;
    }
    // Wires a complete spider. The attack remark's 2 s matter to the timings below, because the
    // capture waits for that remark before it goes on to the pounce.
    Engagement_SuperSpider* SuperSpider() {
        auto* spider = Place("Watch")->AddComponent<Engagement_SuperSpider>();
        spider->ThisEscapeRoom = Room();
        spider->CaptureLift = Place("Lift")->AddComponent<Lift_Controller>();
        engine::GameObject* body = Place("GiantSpider", {0, 0, 4});
        spider->SpiderAnimator = TestAnimator(body, {"Walk", "Observe"});
        spider->SpiderLocations = {Place("Way0", {0, 0, 5})};
        spider->SpiderAttack = {Remark("Attack", 2.0)};
        spider->PositiveFeedback = Remark("Positive", 1.0);
        spider->NegativeFeedback = Remark("Negative", 1.0);
        spider->Captured = Remark("Captured", 1.0);
        return spider;
    }
    bool InRoom() const {
        return engine::VectorMath::Distance(reduze_->transform()->position(), {0, -20, 0}) < 0.01f;
    }
    // Counts from the log, so the result covers everything since the log was last cleared,
    // whichever engagement made the capture.
    int Captures() const { return log_.Count(engine::LogLevel::Info, "captured; the escape leaves by hatch"); }
    int Remarks(const std::string& clip) const {
        return log_.Count(engine::LogLevel::Info, "OnStartNarration " + clip);
    }
    UIManager* ui_ = nullptr;
};

TEST_F(CapturesTest, TheChaseTakesTheLastWaypointNearerThanTheCurrentOne) {
    engine::GameObject* a = Place("A", {0, 0, 10});
    engine::GameObject* b = Place("B", {0, 0, 4});
    engine::GameObject* c = Place("C", {0, 0, 6});
    const std::vector<engine::Ref<engine::GameObject>> ways = {a, b, c};
    // The bar is the current target's distance, here 10, 4 or 6 from the origin, and it does not
    // drop while the list is walked. Each nearer waypoint therefore replaces the one picked
    // before, and the result depends on list order rather than on which is nearest.
    struct Case {
        engine::GameObject* current;
        engine::GameObject* expected;
        const char* why;
    } cases[] = {
        {nullptr, c, "no target: every waypoint is nearer than infinity, the last in list order wins"},
        {a, c, "the bar stays at A's 10 within the pass: B and C both qualify, C comes last"},
        {c, b, "only B is nearer than C"},
        {b, b, "nothing is nearer than B: the target holds"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CaptureSteps::NextWaypoint(ways, k.current, {0, 0, 0}), k.expected) << k.why;

    // The turn towards Reduze stays on the horizontal plane.
    engine::GameObject* spider = Place("Turner", {0, 0, 0});
    // The target stands 5 above the spider. Aimed straight at it, forward would be about (0.89,
    // 0.45, 0); with the height left out it is (1, 0, 0). The 1.0 completes the turn in a single
    // call.
    CaptureSteps::Face(*spider->transform(), {10, 5, 0}, 1.0f);
    const engine::Vector3 forward = spider->transform()->forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
}

TEST_F(CapturesTest, TheSpotTableOfBothSpiders) {
    Engagement_SuperSpider* hills = SuperSpider();
    auto* desert = Place("DesertWatch")->AddComponent<Engagement_SuperSpiderDesert>();
    // Both spiders deliver to the same room, so a capture by either one has to be over before the
    // next spot is tried.
    desert->ThisEscapeRoom = hills->ThisEscapeRoom;
    desert->SpiderAttack = {Remark("DesertAttack", 1.0)};
    Frames(1);
    // Camouflage in the right fabric prevents a capture in both. Where they differ is the
    // feedback: the hills spider comments on a spot that does not capture, the desert spider stays
    // silent.
    struct Case {
        bool camouflaged;
        bool capture;
        const char* hillsRemark; // "" none; "caught" a capture
        const char* desertRemark;
    } cases[] = {
        {true, true, "", ""},
        {true, false, "Positive", ""},
        {false, true, "caught", "caught"},
        {false, false, "Negative", ""},
    };
    const std::vector<engine::Ref<engine::GameObject>> staging = Staging("Spot");
    for (const Case& k : cases) {
        Camouflaged(k.camouflaged ? "Pattern3" : "");
        for (int which = 0; which < 2; ++which) {
            // Each spot is judged by its own log lines; without this, a remark from an earlier row
            // would satisfy the checks of a later one.
            log_.Clear();
            const std::string expected = which == 0 ? k.hillsRemark : k.desertRemark;
            if (which == 0)
                hills->OnTriggeredSpot(E_AllFabrics::Pattern3, k.capture, staging);
            else
                desert->OnTriggeredSpot(E_AllFabrics::Pattern3, k.capture, staging);
            const bool caught = log_.Contains("Reduze is caught");
            EXPECT_EQ(caught, expected == "caught") << which << " camouflaged " << k.camouflaged << " capture " << k.capture;
            // Looks for either remark, so it also fails when one is spoken where none belongs. The
            // check after it tells whether it was the right one.
            const bool remark = log_.Contains("OnStartNarration Positive") || log_.Contains("OnStartNarration Negative");
            EXPECT_EQ(remark, expected == "Positive" || expected == "Negative");
            if (!expected.empty() && expected != "caught") {
                EXPECT_TRUE(log_.Contains("OnStartNarration " + expected));
            }
            // The hills capture needs the longest, a little over 8 s with its 2 s attack remark. A
            // shorter wait would let the next row's spot fall into a running capture and be
            // ignored.
            Seconds(10.0f); // any capture plays out
        }
    }
    // Another fabric is no camouflage.
    Camouflaged("Knitted12");
    log_.Clear();
    hills->OnTriggeredSpot(E_AllFabrics::Pattern3, false, staging);
    EXPECT_TRUE(log_.Contains("OnStartNarration Negative"));
}

TEST_F(CapturesTest, ACaptureForcesTheLiftDownPutsReduzeInTheRoomOnceAndFadesBack) {
    Engagement_SuperSpider* spider = SuperSpider();
    const std::vector<engine::Ref<engine::GameObject>> staging = Staging("Capture");
    Frames(1);
    spider->OnTriggeredSpot(E_AllFabrics::Pattern3, true, staging);
    EXPECT_TRUE(log_.Contains("[Lift_Controller] 'Lift': forced down"));
    EXPECT_TRUE(staging[3]->activeSelf());
    EXPECT_TRUE(staging[3]->GetComponent<engine::Animator>()->GetBool("Intimidate"));
    // The walking spider is hidden while the staged actor plays its part, or two of them would be
    // in view. It comes back when the capture is over.
    EXPECT_FALSE(spider->SpiderAnimator->gameObject()->activeSelf());
    EXPECT_EQ(Viewpoint(), "CaptureOpening");

    // A second spot while this one plays is not a second capture.
    Seconds(1.0f);
    // One second in, the 2 s attack remark is still running. If this spot were accepted, the
    // capture count checked below would reach 2.
    spider->OnTriggeredSpot(E_AllFabrics::Pattern3, true, staging);
    Seconds(2.1f); // the remark's 2 s and the pounce's first
    EXPECT_EQ(Viewpoint(), "CapturePounce");
    EXPECT_FALSE(InRoom());
    // Brings the time since the first spot to 4.3 s, just past 2 + 1 + 0.7 + 0.5 = 4.2 s. Reduze
    // is moved under cover of the fade, which is why he was not yet in the room at 3.1 s.
    Seconds(1.2f); // 0.7 s and the 0.5 s fade
    EXPECT_TRUE(InRoom());
    EXPECT_EQ(Captures(), 1);
    Seconds(4.1f);
    EXPECT_EQ(Remarks("Captured"), 1);
    EXPECT_TRUE(spider->SpiderAnimator->gameObject()->activeSelf());
    EXPECT_FALSE(staging[3]->activeSelf());
    // This flag is what turns further spots away, so it must drop at the end or the spider could
    // not catch him again.
    EXPECT_FALSE(spider->isCapturing);

    // Armed again: the next capture plays, with its remark every time.
    spider->OnTriggeredSpot(E_AllFabrics::Pattern3, true, staging);
    Seconds(10.0f);
    EXPECT_EQ(Captures(), 2);
    EXPECT_EQ(Remarks("Captured"), 2);
}

class SpiderCatchTest : public CapturesTest {
protected:
    // Builds a fully wired spider at a given place. The place matters because the save key depends
    // on it: a second spider at the same spot finds the first one's flag.
    Engagement_SpiderCatch* Catch(const engine::Vector3& at = {10, 0, 10}) {
        engine::GameObject* object = Place("Spider", at);
        auto* spider = object->AddComponent<Engagement_SpiderCatch>();
        engine::GameObject* visual = Child(object, "Visual");
        spider->SpiderAnimator = TestAnimator(visual, {"Walk", "Observe"});
        spider->NavMeshObstacle = Place("Block", at);
        spider->NavMeshObstacle->SetActive(false);
        spider->SpiderCaptured = Place("Webbed", at);
        spider->SpiderCaptured->SetActive(false);
        spider->ReduzeTeleportLocation = Place("TrapTeleport", {10, 0, 5});
        spider->CorrectAreaCheck = Place("TrapArea")->AddComponent<Engagement_SpiderCorrectAreaTrigger>();
        // There are two stagings, told apart by the prefix of their objects: "Catch" for the
        // spider taking Reduze and "Trap" for the spider being taken itself.
        auto* capture = Place("CatchStaging")->AddComponent<Engagment_SuperSpider_Triggers>();
        capture->CameraSpots = Staging("Catch");
        auto* trap = Place("TrapStaging")->AddComponent<Engagment_SuperSpider_Triggers>();
        trap->CameraSpots = Staging("Trap");
        spider->CaptureSpot = capture;
        spider->CaptureSpiderSpot = trap;
        spider->ThisEscapeRoom = Room();
        spider->Captured = Remark("Dragged", 1.0);
        spider->TrappedSpider = Remark("Trapped", 2.0);
        return spider;
    }
    // Clears away what Catch placed, so that a second call can use the same names again. Names
    // that Find does not return are passed over. The spider goes last, and the caller's pointer to
    // it is dangling afterwards.
    void Forget(Engagement_SpiderCatch* spider) {
        for (const char* name : {"TrapArea", "CatchStaging", "TrapStaging", "Room", "Cell", "Hatch", "TrapTeleport",
                                 "Block", "Webbed", "CatchOpening", "CatchPounce", "CatchMark", "CatchActor",
                                 "TrapOpening", "TrapPounce", "TrapMark", "TrapActor"})
            if (engine::GameObject* object = engine::GameObject::Find(name))
                engine::DestroyImmediate(object);
        engine::DestroyImmediate(spider->gameObject());
    }
};

TEST_F(SpiderCatchTest, TheTrapIsSavedUnderTheKeyTheSpiderHadBeforeItWalkedAndReplaysAtLoad) {
    Engagement_SpiderCatch* spider = Catch({10, 0, 10});
    Frames(1);
    // Taken before the spider moves, as this is the key the next load will ask for.
    const std::string key = UniqueID::GetUniqueString(spider);
    EXPECT_EQ(spider->SaveKey(), key);
    // The chase walked it far from where it started before it met Reduze on its web.
    spider->transform()->SetPosition({3, 0, 2});
    spider->IsTriggered = true;
    // The order decides the outcome: with the trap area entered first, meeting the spider traps
    // it. Without this call the same meeting is a capture of Reduze, as the next test shows.
    spider->CorrectAreaCheck->TriggerEnter(nullptr);
    spider->TriggerEnter(nullptr);
    EXPECT_TRUE(spider->IsComplete);
    EXPECT_FALSE(spider->IsTriggered);
    // The flag does not wait for the sequence, so leaving the game halfway through still leaves
    // the spider trapped.
    EXPECT_TRUE(Serializer::OnLoadBool(key)) << "saved at once, while the trap sequence still plays";
    EXPECT_FALSE(Serializer::OnLoadBool(UniqueID::GetUniqueString(spider))) << "not where it was met";
    EXPECT_FALSE(music_->playingAction);
    // Adds up to 7.8 s, of which the last 0.1 s is margin.
    Seconds(4.0f + 1.0f + 0.7f + 2.0f + 0.1f);
    EXPECT_TRUE(log_.Contains("'Spider': the trapped spider stays"));
    EXPECT_TRUE(spider->NavMeshObstacle->activeSelf());
    EXPECT_FALSE(spider->SpiderAnimator->gameObject()->activeSelf());
    // The trap plays a sequence much like a capture, but Reduze must not end up in the escape
    // room.
    EXPECT_EQ(Captures(), 0);

    // The next load, with the spider back where the scene puts it: trapped at once.
    Forget(spider);
    // Placed at the starting point and not where the first spider was met, so it loads under the
    // saved key.
    Engagement_SpiderCatch* again = Catch({10, 0, 10});
    Frames(1);
    EXPECT_TRUE(again->IsComplete);
    EXPECT_TRUE(again->SpiderCaptured->activeSelf());
    EXPECT_TRUE(again->NavMeshObstacle->activeSelf());
    EXPECT_FALSE(again->SpiderAnimator->gameObject()->activeSelf());
    // Set by hand so that the spider looks as if it were chasing. Only its completed state is then
    // left to prevent a capture.
    again->IsTriggered = true;
    again->TriggerEnter(nullptr);
    Seconds(10.0f);
    EXPECT_EQ(Captures(), 0);
}

TEST_F(SpiderCatchTest, MetOutsideTheTrapItCatchesReduzeAndSpeaksItsRemarkOnlyTheFirstTime) {
    Engagement_SpiderCatch* spider = Catch();
    Frames(1);
    // Two meetings in each round make four in all, but the second of each pair falls into a
    // running capture, so two captures are expected. The 12 s let each one finish before the next
    // round.
    for (int round = 0; round < 2; ++round) {
        spider->IsTriggered = true;
        spider->TriggerEnter(nullptr);
        EXPECT_FALSE(spider->IsTriggered);
        spider->IsTriggered = true; // the domain entered anew while the capture plays
        spider->TriggerEnter(nullptr);
        Seconds(12.0f);
    }
    EXPECT_EQ(Captures(), 2);
    EXPECT_EQ(Remarks("Dragged"), 1);
    // Being caught does not settle the engagement; only the trap does, which is why the second
    // round can catch him again.
    EXPECT_FALSE(spider->IsComplete);
}

TEST_F(SpiderCatchTest, TheDomainWakesTheSpiderRemarksOnceAndLetsItForgetItsTargetOnLeaving) {
    Engagement_SpiderCatch* spider = Catch();
    auto* domain = Place("Domain")->AddComponent<Engagement_SpiderCatchArea>();
    domain->MainScript = spider;
    domain->SpiderAnimator = spider->SpiderAnimator;
    domain->CameraStatic = Place("DomainShot", {0, 6, -6});
    domain->EnterSpiderDomain = Remark("Hollow", 2.0);
    // The domain and the spider share one trap area, so entering it changes how both of them
    // react.
    domain->CorrectAreaCheck = spider->CorrectAreaCheck;
    spider->SpiderLocations = {Place("Way", {2, 0, 2})};
    Seconds(1.1f);
    EXPECT_FALSE(spider->SpiderAnimator->enabled()) << "put to rest 1 s after the first frame";

    domain->TriggerEnter(nullptr);
    EXPECT_TRUE(spider->SpiderAnimator->enabled());
    EXPECT_TRUE(spider->IsTriggered);
    EXPECT_TRUE(music_->playingAction);
    EXPECT_EQ(Remarks("Hollow"), 1);
    EXPECT_EQ(Viewpoint(), "DomainShot");
    // The target is picked in the spider's update and not on entry, so a frame has to pass before
    // it can be read.
    Frames(1);
    EXPECT_EQ(spider->CurrentSpiderLocation->name(), "Way");
    Seconds(2.1f);
    EXPECT_EQ(Viewpoint(), "") << "the shot lasts the remark";

    domain->TriggerExit(nullptr);
    EXPECT_FALSE(spider->IsTriggered);
    // With the target cleared, the next chase starts its choice afresh instead of measuring from
    // an old waypoint.
    EXPECT_EQ(spider->CurrentSpiderLocation.Get(), nullptr);
    EXPECT_FALSE(music_->playingAction);
    EXPECT_FALSE(spider->SpiderAnimator->enabled());

    // Later entries: a 3 s shot and no remark; from the trap area, neither music nor shot.
    domain->TriggerEnter(nullptr);
    EXPECT_EQ(Remarks("Hollow"), 1);
    EXPECT_EQ(Viewpoint(), "DomainShot");
    Seconds(3.1f);
    EXPECT_EQ(Viewpoint(), "");
    domain->TriggerExit(nullptr);
    // Entered between leaving the domain and coming back, so the domain already knows about it on
    // its next entry. The spider still wakes, or it could not be lured into the trap.
    spider->CorrectAreaCheck->TriggerEnter(nullptr);
    domain->TriggerEnter(nullptr);
    EXPECT_TRUE(spider->IsTriggered);
    EXPECT_FALSE(music_->playingAction);
    EXPECT_EQ(Viewpoint(), "");
}

TEST_F(CapturesTest, TheWormCountsFiveSecondsResetsOnLeavingAndCatchesOnceAtATime) {
    auto* worm = Place("WormZone", {0, 0, 0})->AddComponent<Engagement_MonsterCatch>();
    worm->ThisEscapeRoom = Room();
    worm->WormParent = Place("Worm", {5, -1, 5});
    worm->WormAnimator = TestAnimator(worm->WormParent.Get(), {"CaptureReduze"});
    worm->FeedbackParticleSystem = Place("Tremor")->AddComponent<engine::ParticleSystem>();
    worm->Eaten = {Remark("Rumble", 1.0)};
    worm->Captured = Remark("Swallowed", 1.0);
    // A second zone makes it possible to see whether the first-time remark is tracked per zone or
    // for all of them together.
    auto* other = Place("OtherZone", {50, 0, 50})->AddComponent<Engagement_MonsterCatch>();
    other->Eaten = worm->Eaten;
    Frames(1);
    EXPECT_FALSE(worm->WormParent->activeSelf());

    worm->TriggerEnter(nullptr);
    // At about 3.38 s the tremor must stand at scale 5, well before the count itself is through.
    Seconds(10.0f / 3.0f + 0.05f);
    EXPECT_NEAR(worm->FeedbackParticleSystem->transform()->localScale().x, 5.0f, 1e-3f);
    // Fills the stay up to 4.9 s in total, 0.1 s short of the five, so leaving now must still save
    // him.
    Seconds(4.9f - 10.0f / 3.0f - 0.05f);
    worm->TriggerExit(nullptr);
    EXPECT_EQ(worm->timer, 0.0f);
    EXPECT_FALSE(log_.Contains("the worm rises"));

    worm->TriggerEnter(nullptr);
    // A full five seconds are needed again, because the 4.9 s from before were dropped on leaving.
    Seconds(5.05f);
    EXPECT_TRUE(log_.Contains("'WormZone': the worm rises"));
    EXPECT_TRUE(worm->WormParent->activeSelf());
    worm->TriggerEnter(nullptr); // back in the zone while the worm has him: no second count
    // Long enough for the capture to finish and for a second count of 5 s to run out, so a count
    // wrongly started by the entry above would show up in the numbers below.
    Seconds(30.0f);
    EXPECT_EQ(Captures(), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the worm rises"), 1);
    EXPECT_EQ(Remarks("Swallowed"), 1);
    EXPECT_FALSE(worm->WormParent->activeSelf());
    EXPECT_FALSE(subtitles_->IsCinematicEnabled);

    // The second capture by any zone speaks no remark.
    worm->OnCapture();
    // Calling OnCapture directly skips the count, so this wait only has to cover the sequence
    // itself.
    Seconds(20.0f);
    EXPECT_EQ(Captures(), 2);
    EXPECT_EQ(Remarks("Swallowed"), 1);
}

TEST_F(CapturesTest, WiringThatWouldReadPastAListOrLockPlayIsReportedAtLoadAndTheCaptureStillEnds) {
    auto* spider = Place("ShortWatch")->AddComponent<Engagement_SuperSpider>();
    auto* desert = Place("ShortDesert")->AddComponent<Engagement_SuperSpiderDesert>();
    desert->SpiderLocations = {Place("D0"), Place("D1")};
    auto* spot = Place("ShortSpot")->AddComponent<Engagment_SuperSpider_Triggers>();
    spot->Capture = true;
    // Going by the order in Staging, the missing fourth entry is the actor; both viewpoints and
    // the mark are there.
    spot->CameraSpots = {Place("S0"), Place("S1"), Place("S2")};
    Place("ShortWorm")->AddComponent<Engagement_MonsterCatch>();
    Frames(1);
    const char* reports[] = {
        "[Engagement_SuperSpider] 'ShortWatch': field 'ThisEscapeRoom' is not set",
        "[Engagement_SuperSpider] 'ShortWatch': field 'CaptureLift' is not set",
        "[Engagement_SuperSpider] 'ShortWatch': field 'SpiderAttack' lists no remark",
        "[Engagement_SuperSpider] 'ShortWatch': field 'SpiderLocations' lists no waypoint",
        "[Engagement_SuperSpiderDesert] 'ShortDesert': field 'SpiderLocations' lists 2 waypoints, fewer than 3",
        "[Engagment_SuperSpider_Triggers] 'ShortSpot': field 'CameraSpots' has 3 of its 4 marks",
        "[Engagement_MonsterCatch] 'ShortWorm': field 'Eaten' lists no remark",
        "[Engagement_MonsterCatch] 'ShortWorm': field 'ThisEscapeRoom' is not set",
    };
    // Exactly one of each: a report repeated every frame would bury the others, and a missing one
    // would leave the gap in the scene data unnoticed.
    for (const char* report : reports)
        EXPECT_EQ(log_.Count(engine::LogLevel::Error, report), 1) << report;
    // With too few waypoints the desert spider takes no target at all, so it does not read past
    // the end of its list.
    EXPECT_EQ(desert->CurrentSpiderLocation.Get(), nullptr);

    // A capture wired short skips what is missing and still reaches the room and fades back.
    spider->ThisEscapeRoom = Room();
    spider->OnTriggeredSpot(E_AllFabrics::Simple1, true, spot->CameraSpots);
    // Without an attack remark its 2 s fall away, so the room is reached by 2.3 s instead of the
    // 4.3 s of the complete capture.
    Seconds(1.0f + 0.7f + 0.6f);
    EXPECT_TRUE(InRoom());
    Seconds(4.1f);
    // If the flag stayed set, the camera and controls could remain with a capture that has nothing
    // left to play, and later spots would be ignored.
    EXPECT_FALSE(spider->isCapturing);
    EXPECT_EQ(Captures(), 1);
}

} // namespace
} // namespace brisal::test
