// The mole chain (one mole up at a time, the next rising 1.5 s after a retreat, solved and saved
// after the last, its eggnut thrown far; 20 s without progress start it over) and the passing
// moles' eggnut (taken only from its hole, at most every 4.5 s, thrown up 2 s later at another
// hole).

#include "puzzles/moles/Puzzle_Mole.h"
#include "abilities/animals/Mole_Component.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace brisal::test {
namespace {

// Drives the two mole puzzles by calling their trigger methods directly, letting engine time run,
// and then reading animator parameters, colliders, sounds and log lines. The chain fixture builds
// three moles around one controller, and the second fixture builds a chosen number of holes around
// another. Controller and moles are linked in both directions before the first frame. Checks sit
// just short of and just past a delay, such as 4.4 s and 4.6 s for a wait of 4.5 s, so a changed
// delay needs changed steps here.
class MoleChainTest : public AnimalTest {
protected:
    // One loop fills both lists, so index i names the same mole in moles_ and in MoleLocations.
    // The mole gets the controller and the controller gets the mole's body; they stand at x 20, 28
    // and 36.
    void MakeChain() {
        chain_ = Place("MoleChain", {20, 0, -10})->AddComponent<Puzzle_Mole>();
        chain_->RetreatClip = Clip("Retreat");
        chain_->AppearClip = Clip("Appear");
        chain_->EggNutScanObject = Place("Eggnut", {22, 0, -10});
        chain_->EggnutFar = Clip("EggnutFar");
        chain_->EggNutRewardAnimator = TestAnimator(Place("ThrownEggnut", {22, 0, -10}), {"ThrowFar"});
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* body =
                Place("Mole" + std::to_string(i), {20.0f + 8.0f * static_cast<float>(i), 0, -10});
            TestAnimator(body, {"Appear", "GoBack"});
            body->AddComponent<engine::SphereCollider>();
            auto* mole = body->AddComponent<Mole_Component>();
            mole->PuzzleController = chain_;
            moles_.push_back(mole);
            chain_->MoleLocations.push_back(body);
        }
    }
    engine::Animator* Anim(int mole) const {
        return moles_[static_cast<size_t>(mole)]->GetComponent<engine::Animator>();
    }
    // Reads the trigger without clearing it, so a true may stem from an earlier step; call Forget
    // first when a check must show something new.
    bool Up(int mole) const { return Anim(mole)->GetBool("Appear"); }
    bool Down(int mole) const { return Anim(mole)->GetBool("GoBack"); }
    void Forget() {
        for (size_t i = 0; i < moles_.size(); ++i) {
            Anim(static_cast<int>(i))->ResetTrigger("Appear");
            Anim(static_cast<int>(i))->ResetTrigger("GoBack");
        }
    }
    void Touch(int mole) { moles_[static_cast<size_t>(mole)]->TriggerEnter(reduze_); }

    Puzzle_Mole* chain_ = nullptr;
    std::vector<Mole_Component*> moles_;
};

TEST_F(MoleChainTest, OnlyTheMoleUpReactsTheNextRisesLaterAndTheLastSolvesTheChain) {
    MakeChain();
    Frames(1);
    EXPECT_TRUE(Up(0));
    EXPECT_TRUE(Down(1));
    EXPECT_TRUE(Down(2));
    EXPECT_FALSE(chain_->EggNutScanObject->activeSelf());
    // The first frame has already sent moles 1 and 2 down; without this, the check that touching
    // mole 1 does nothing would fail on the old trigger.
    Forget();

    Touch(1); // not up: nothing
    Frames(1);
    EXPECT_EQ(chain_->CurrentLocation, 0);
    EXPECT_FALSE(Down(1));

    Touch(0);
    EXPECT_TRUE(Down(0));
    EXPECT_EQ(Sounding("Retreat"), 1);
    EXPECT_EQ(chain_->CurrentLocation, 1);
    EXPECT_FALSE(chain_->EggNutRewardAnimator->enabled());
    // 0.6 s and 1.0 s make 1.6 s since the touch, just past the wait, while CurrentLocation moved
    // on at once.
    Eng().RunSeconds(0.6);
    EXPECT_FALSE(Up(1));
    Eng().RunSeconds(1.0);
    EXPECT_TRUE(Up(1)); // 1.5 s after the retreat
    EXPECT_EQ(Sounding("Appear"), 1);

    Touch(1);
    Eng().RunSeconds(1.0);
    Touch(2); // still on its way up, it is the current mole all the same
    EXPECT_TRUE(chain_->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(chain_)));
    EXPECT_TRUE(chain_->EggNutScanObject->activeSelf());
    EXPECT_TRUE(chain_->EggNutRewardAnimator->enabled());
    EXPECT_TRUE(chain_->EggNutRewardAnimator->GetBool("ThrowFar"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "solved"), 1);
    // A touch after the solution has to count for nothing: were it taken, the log would hold a
    // fourth retreat instead of the three counted below.
    Touch(0);
    Eng().RunSeconds(1.1);
    EXPECT_EQ(Sounding("EggnutFar"), 0);
    Eng().RunSeconds(0.2); // 1.2 s after the throw; then the chain is done with
    EXPECT_EQ(Sounding("EggnutFar"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "back in its hole"), 3);
    for (Mole_Component* mole : moles_)
        EXPECT_EQ(mole->GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Puzzle_Mole>().size(), 0u);
}

TEST_F(MoleChainTest, TwentySecondsWithoutProgressStartTheChainOverAndTheFirstMoleRises4sLater) {
    MakeChain();
    Eng().RunSeconds(25.0); // the timer does not run while the first mole is up
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "starts over"), 0);
    Touch(0);
    Eng().RunSeconds(10.0);
    Touch(1); // progress: the timer from 0 again
    // Had the touch not reset the timer, it would run out 10 s from here. With the reset, 19.9 s
    // pass quietly and the next 0.2 s cross the limit.
    Eng().RunSeconds(19.9);
    EXPECT_EQ(chain_->CurrentLocation, 2);
    Forget();
    Eng().RunSeconds(0.2);
    EXPECT_EQ(chain_->CurrentLocation, 0);
    EXPECT_TRUE(Down(1));
    EXPECT_TRUE(Down(2));
    // The restart came up to 0.1 s ago, so 3.8 s more still fall short of the 4 s rise and another
    // 0.2 s pass it. Until then the collider is off and mole 0 cannot be touched.
    EXPECT_FALSE(moles_[0]->GetComponent<engine::Collider>()->enabled());
    Eng().RunSeconds(3.8);
    EXPECT_FALSE(Up(0));
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(Up(0));
    EXPECT_TRUE(moles_[0]->GetComponent<engine::Collider>()->enabled());
}

TEST_F(MoleChainTest, AChainLoadedSolvedShowsItsRewardAndNoMoleReacts) {
    MakeChain();
    // Written before the first frame, because that is when the chain takes up its saved state.
    Serializer::OnSave(UniqueID::GetUniqueString(chain_), true);
    Frames(1);
    EXPECT_TRUE(chain_->isComplete);
    EXPECT_TRUE(chain_->EggNutScanObject->activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Down(i));
        EXPECT_FALSE(Up(i));
    }
    EXPECT_TRUE(chain_->EggNutRewardAnimator->GetBool("ThrowFar")); // thrown again at every load
    Touch(0);
    Frames(1);
    EXPECT_EQ(chain_->CurrentLocation, 0);
}

TEST_F(MoleChainTest, APuzzleRemovedWhileTheNextMoleRisesEndsTheMolesRoutine) {
    MakeChain();
    Frames(1);
    Touch(0);
    // Mole 1's 1.5 s wait is running and the moles outlive the controller, so the wait has to end
    // with it. 2.0 s is long enough for a leftover rise to show.
    engine::DestroyImmediate(chain_->gameObject());
    Eng().RunSeconds(2.0);
    EXPECT_FALSE(Up(1));
}

class PassingMolesTest : public AnimalTest {
protected:
    // The controller's list holds the hole components here, not their bodies as in the chain. The
    // collider doubles as ScanObject, which is on while the eggnut can be taken.
    void MakeHoles(int count) {
        puzzle_ = Place("PassingMoles", {20, 0, 10})->AddComponent<Puzzle_Mole_Advanced>();
        puzzle_->RetreatClip = Clip("Retreat");
        for (int i = 0; i < count; ++i) {
            engine::GameObject* body =
                Place("Hole" + std::to_string(i), {20.0f + 3.0f * static_cast<float>(i), 0, 10});
            TestAnimator(body, {"ThrowNut", "InHole", "TakeNut"});
            auto* hole = body->AddComponent<Mole_Advanced_Component>();
            hole->PuzzleAdvancedController = puzzle_;
            hole->ScanObject = body->AddComponent<engine::SphereCollider>();
            puzzle_->MoleLocations.push_back(hole);
        }
    }
    Mole_Advanced_Component* Hole(int i) const { return puzzle_->MoleLocations[static_cast<size_t>(i)]; }
    bool Shows(int i) const { return Hole(i)->ScanObject->enabled(); }
    int Showing() const {
        int count = 0;
        for (size_t i = 0; i < puzzle_->MoleLocations.size(); ++i)
            count += Shows(static_cast<int>(i)) ? 1 : 0;
        return count;
    }

    Puzzle_Mole_Advanced* puzzle_ = nullptr;
};

TEST_F(PassingMolesTest, TheEggnutIsTakenOnlyFromItsHoleAtMostEveryFourAndAHalfSecondsAndThrownUpElsewhere) {
    MakeHoles(3);
    Frames(1);
    // The starting hole is drawn, so the test works relative to it: (first + 1) % 3 is another
    // hole, for example 0 when first is 2.
    const int first = puzzle_->CurrentEggnutLocation;
    EXPECT_EQ(Showing(), 1);
    EXPECT_TRUE(Shows(first));
    EXPECT_TRUE(Hole(first)->GetComponent<engine::Animator>()->GetBool("ThrowNut"));
    EXPECT_TRUE(Hole((first + 1) % 3)->GetComponent<engine::Animator>()->GetBool("InHole"));

    Eng().RunSeconds(4.4);
    puzzle_->OnTriggerMole(Hole(first)); // too soon
    EXPECT_EQ(puzzle_->CurrentEggnutLocation, first);
    Eng().RunSeconds(0.2);
    // The wait of 4.5 s is over by now, so the refusal can come from the wrong hole alone.
    puzzle_->OnTriggerMole(Hole((first + 1) % 3)); // not its hole
    EXPECT_EQ(puzzle_->CurrentEggnutLocation, first);

    int from = first;
    for (int take = 0; take < 6; ++take) { // seeded: the draws are the same each run
        SCOPED_TRACE(take);
        puzzle_->OnTriggerMole(Hole(from));
        const int to = puzzle_->CurrentEggnutLocation;
        EXPECT_NE(to, from);
        EXPECT_TRUE(Hole(from)->GetComponent<engine::Animator>()->GetBool("TakeNut"));
        EXPECT_EQ(Showing(), 0);
        Eng().RunSeconds(1.9);
        EXPECT_EQ(Showing(), 0);
        Eng().RunSeconds(0.15);
        EXPECT_TRUE(Shows(to));
        EXPECT_EQ(Showing(), 1);
        puzzle_->OnTriggerMole(Hole(to)); // 2 s after the take: too soon
        EXPECT_EQ(puzzle_->CurrentEggnutLocation, to);
        // 2.05 s and 2.5 s make 4.55 s since the take, just over the wait. The refused try must
        // not restart the wait, or the next take would come after 2.5 s and fail.
        Eng().RunSeconds(2.5);
        from = to;
    }
    EXPECT_GE(Sounding("Retreat"), 1);
}

TEST_F(PassingMolesTest, ASingleHoleKeepsItsEggnut) {
    MakeHoles(1);
    Frames(1);
    Eng().RunSeconds(4.6);
    // With one hole there is no other to draw, so the location stays 0; the eggnut is still hidden
    // and comes back after the same 2 s.
    puzzle_->OnTriggerMole(Hole(0));
    EXPECT_EQ(puzzle_->CurrentEggnutLocation, 0);
    EXPECT_FALSE(Shows(0));
    Eng().RunSeconds(2.05);
    EXPECT_TRUE(Shows(0));
}

} // namespace
} // namespace brisal::test
