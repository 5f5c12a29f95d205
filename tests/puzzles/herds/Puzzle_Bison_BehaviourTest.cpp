// The bison pair: a bison walks its loop segment by segment to its next stop and stands there
// re-armed; the partner walks along only when the two are in step (the rule as a table), one stop
// further when it was walking already; the shot at the trigger waypoint only with the partner; a
// loop or stop list it could read past is reported at load and the bison stands still.

#include "puzzles/herds/Puzzle_Bison_Behaviour.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "tests/puzzles/PuzzleCameraFixture.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace brisal::test {
namespace {

class BisonTest : public PuzzleCameraTest {
protected:
    /// A bison on a loop of six marks 2 units apart along x at `z`, standing at the first.
    Puzzle_Bison_Behaviour* Bison(const std::string& name, float z, std::vector<int> stops, int next = 2) {
        engine::GameObject* body = Place(name, {0, 0, z});
        auto* bison = body->AddComponent<Puzzle_Bison_Behaviour>();
        bison->MyAnimator = TestAnimator(body, {"Idle", "Walk"});
        for (int k = 0; k < 6; ++k)
            bison->Waypoints.push_back(Place(name + "Mark" + std::to_string(k), {2.0f * float(k), 0, z}));
        bison->GotoWaypoints = std::move(stops);
        bison->GotoWaypoint = next;
        bison->MoveDuration = 1;
        bison->MoveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        auto* marker = body->AddComponent<ReduzeAbility_Object>();
        marker->AbilityNeeded = E_ReduzeAbility::Push;
        return bison;
    }
    void Pair(std::vector<int> stopsA, std::vector<int> stopsB, int nextA = 2, int nextB = 2) {
        a_ = Bison("BisonA", 10, std::move(stopsA), nextA);
        b_ = Bison("BisonB", 14, std::move(stopsB), nextB);
        a_->OtherBisonScript = b_;
        b_->OtherBisonScript = a_;
        Frames(1);
    }
    static float X(const Puzzle_Bison_Behaviour* bison) { return bison->transform()->position().x; }

    Puzzle_Bison_Behaviour* a_ = nullptr;
    Puzzle_Bison_Behaviour* b_ = nullptr;
};

TEST_F(BisonTest, WalksSegmentBySegmentToItsStopAndStandsThereReArmed) {
    Pair({1, 3, 5}, {0, 2, 4}, 1, 1);
    auto* marker = a_->GetComponent<ReduzeAbility_Object>();
    marker->IsReady = false;
    a_->OnActivateAbility(); // B's last stop is 0, not 3: A walks alone
    EXPECT_TRUE(a_->moving);
    EXPECT_FALSE(b_->moving);
    Until(engine::Time::time(), 1.5f);
    EXPECT_NEAR(X(a_), 3.0f, 0.1f); // halfway from the second mark to the third
    a_->OnActivateAbility();         // walking: nothing
    EXPECT_EQ(a_->GotoWaypoint, 1);
    Until(engine::Time::time(), 1.6f);
    EXPECT_FALSE(a_->moving);
    EXPECT_EQ(a_->CurrentPaypointId, 3);
    EXPECT_FLOAT_EQ(X(a_), 6.0f);
    EXPECT_EQ(a_->GotoWaypoint, 2);
    EXPECT_TRUE(marker->IsReady);
    EXPECT_TRUE(a_->MyAnimator->GetBool("Idle"));
    EXPECT_FLOAT_EQ(X(b_), 0.0f);
}

struct StepCase {
    const char* what;
    std::vector<int> partnerStops;
    int partnerNext;
    bool partnerWalking;
    int stop; // the activated bison's next stop
    bool along;
};

TEST_F(BisonTest, ThePartnerWalksAlongOnlyWhenInStep) {
    const StepCase cases[] = {
        {"partner at its first stop, same as its list's first", {1, 3, 5}, 0, false, 1, true},
        {"partner at its first stop, same as its list's last", {1, 3, 5}, 0, false, 5, true},
        {"partner at its first stop, a middle one", {1, 3, 5}, 0, false, 3, false},
        {"partner standing at the stop it last reached", {1, 3, 5}, 2, false, 3, true},
        {"partner standing, the stop it heads for", {1, 3, 5}, 2, false, 5, false},
        {"partner walking to that stop", {1, 3, 5}, 2, true, 5, true},
        {"partner walking, the stop it left", {1, 3, 5}, 2, true, 3, false},
    };
    for (const StepCase& c : cases) {
        Pair({c.stop, c.stop, c.stop}, c.partnerStops, 2, c.partnerNext);
        b_->moving = c.partnerWalking;
        b_->tweenValue = 0.5f;
        a_->OnActivateAbility();
        EXPECT_EQ(b_->moving, c.partnerWalking || c.along) << c.what;
        EXPECT_EQ(b_->tweenValue == 0.0f, c.along) << c.what; // carried along: its segment starts again
        // A walking partner carried along heads one stop further.
        const int further = (c.partnerNext + 1) % 3;
        EXPECT_EQ(b_->GotoWaypoint, c.along && c.partnerWalking ? further : c.partnerNext) << c.what;
        engine::DestroyImmediate(a_->gameObject());
        engine::DestroyImmediate(b_->gameObject());
    }
}

TEST_F(BisonTest, AWalkingPartnerCarriedAlongStartsItsSegmentAgainAndStandsOneStopFurther) {
    Pair({0, 5, 2}, {1, 2, 4}, 2, 1);
    b_->OnActivateAbility(); // B heads for 2, A last stood at 5: B walks alone
    EXPECT_FALSE(a_->moving);
    Until(engine::Time::time(), 0.5f);
    EXPECT_NEAR(X(b_), 1.0f, 0.1f);
    a_->OnActivateAbility(); // A heads for 2, which B heads for: B walks on to 4
    EXPECT_TRUE(b_->moving);
    Frames(1);
    EXPECT_LT(X(b_), 0.2f); // back at the segment's start
    Until(engine::Time::time(), 5.0f);
    EXPECT_FALSE(b_->moving);
    EXPECT_EQ(b_->CurrentPaypointId, 4);
    EXPECT_FALSE(a_->moving);
    EXPECT_EQ(a_->CurrentPaypointId, 2);
}

TEST_F(BisonTest, TheShotAtTheTriggerWaypointOnlyWithThePartner) {
    Pair({3, 3, 3}, {0, 2, 4}, 2, 1); // B's last stop 0: A walks alone
    a_->CinematicPosition = Place("BisonShot", {0, 6, 0});
    a_->TriggerWaypoint = 0;
    a_->OnActivateAbility();
    Frames(2);
    EXPECT_EQ(Viewpoint(), "");
    engine::DestroyImmediate(a_->gameObject());
    engine::DestroyImmediate(b_->gameObject());

    Pair({0, 0, 0}, {0, 2, 4}, 2, 1); // A heads for 0, B's last stop: in step
    a_->CinematicPosition = engine::GameObject::Find("BisonShot");
    a_->TriggerWaypoint = 0;
    a_->OnActivateAbility();
    Frames(2);
    EXPECT_EQ(Viewpoint(), "BisonShot");
}

struct BadLoop {
    int marks;
    std::vector<int> stops;
    int next;
    std::vector<std::string_view> error;
};

TEST_F(BisonTest, ALoopItCouldReadPastIsReportedAndTheBisonStandsStill) {
    const BadLoop cases[] = {
        {6, {1, 3}, 2, {"'GotoWaypoint' is 2", "holds 2 stops"}},
        {6, {}, 0, {"'GotoWaypoint' is 0", "holds 0 stops"}},
        {6, {1, 7, 3}, 2, {"'GotoWaypoints' entry 1 is waypoint 7"}},
        {0, {0, 0, 0}, 2, {"'Waypoints' is empty"}},
    };
    for (const BadLoop& c : cases) {
        a_ = Bison("BadBison", 10, c.stops, c.next);
        a_->Waypoints.resize(static_cast<size_t>(c.marks));
        b_ = Bison("GoodBison", 14, {0, 0, 0});
        a_->OtherBisonScript = b_;
        b_->OtherBisonScript = a_;
        engine::LogCapture log;
        Frames(1);
        std::vector<std::string_view> fragments = c.error;
        fragments.push_back("BadBison");
        int found = 0;
        for (const auto& line : log.Lines()) {
            bool all = line.level == engine::LogLevel::Error;
            for (std::string_view f : fragments)
                all = all && line.text.find(f) != std::string::npos;
            found += all;
        }
        EXPECT_EQ(found, 1) << c.error.front();
        a_->OnActivateAbility();
        b_->OnActivateAbility(); // never carries the bad one along
        Frames(2);
        EXPECT_FALSE(a_->moving) << c.error.front();
        EXPECT_FLOAT_EQ(X(a_), 0.0f);
        engine::DestroyImmediate(a_->gameObject());
        engine::DestroyImmediate(b_->gameObject());
    }
}

TEST_F(BisonTest, ASegmentOfNoDurationIsCrossedInOneFrame) {
    Pair({1, 3, 5}, {0, 2, 4}, 1, 1);
    a_->MoveDuration = 0;
    a_->OnActivateAbility();
    Frames(3);
    EXPECT_FALSE(a_->moving);
    EXPECT_EQ(a_->CurrentPaypointId, 3);
    EXPECT_FLOAT_EQ(X(a_), 6.0f);
}

} // namespace
} // namespace brisal::test
