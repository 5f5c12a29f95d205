// The chain: members save nothing until the member that ends the cinematic saves them all at once
// (also those skipped) with the player's location, a never-saving member stays unsaved, and the next
// load removes every saved member. A chain that no member closes is reported at load; Reduze's fall
// closes its chain by itself.

#include "encounters/cinematics/CinematicTrain.h"
#include "core/save/UniqueID.h"
#include "encounters/cinematics/CinematicTrigger.h"
#include "encounters/cinematics/CinematicTriggerNoSave.h"
#include "encounters/knitting/CinematicTriggerEnterKnittingMachine.h"
#include "encounters/knitting/CinematicTriggerInKnittingMachine.h"
#include "encounters/setpieces/CinematicTriggerReduzeRagDoll.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

namespace brisal::test {
namespace {

class CinematicTrainTest : public CinematicTest {
protected:
    /// The chain's object with its train; members are placed under it.
    void Chain(bool closed = true) {
        chain_ = Place("Chain", {0, 0, 20});
        chain_->AddComponent<CinematicTrain>();
        first_ = Volume<CinematicTrigger>("First", {20, 0, 20}, chain_);
        first_->AudioObject = Narration("FirstVoice", 1.0);
        first_->FixedCameraPosition = Place("FirstShot", {20, 3, 16});
        skipped_ = Volume<CinematicTrigger>("Skipped", {30, 0, 20}, chain_);
        unsaving_ = Volume<CinematicTriggerNoSave>("Unsaving", {40, 0, 20}, chain_);
        last_ = Volume<CinematicTrigger>("Last", {50, 0, 20}, chain_);
        last_->AudioObject = Narration("LastVoice", 1.0);
        last_->EndCinematic = closed;
    }
    std::vector<std::string> Keys() const {
        return {UniqueID::GetUniqueString(first_), UniqueID::GetUniqueString(skipped_),
                UniqueID::GetUniqueString(unsaving_), UniqueID::GetUniqueString(last_)};
    }
    static int SavedCount(const std::vector<std::string>& keys) {
        int saved = 0;
        for (const std::string& key : keys)
            saved += Serializer::OnLoadBool(key) ? 1 : 0;
        return saved;
    }

    engine::GameObject* chain_ = nullptr;
    CinematicTrigger* first_ = nullptr;
    CinematicTrigger* skipped_ = nullptr;
    CinematicTriggerNoSave* unsaving_ = nullptr;
    CinematicTrigger* last_ = nullptr;
};

TEST_F(CinematicTrainTest, TheClosingMemberSavesTheWholeChainAndTheNextLoadRemovesIt) {
    Chain();
    Frames(1);
    const std::vector<std::string> keys = Keys();
    Enter(first_);
    Seconds(2.1f);
    Enter(unsaving_);
    Seconds(1.0f);
    EXPECT_EQ(SavedCount(keys), 0); // nothing until a member ends the chain
    EXPECT_TRUE(Serializer::OnLoadString("PlayerLocation").empty());

    Enter(last_);
    Seconds(2.1f);
    EXPECT_TRUE(Serializer::OnLoadBool(keys[0]));
    EXPECT_TRUE(Serializer::OnLoadBool(keys[1])); // skipped, saved all the same
    EXPECT_FALSE(Serializer::OnLoadBool(keys[2]));
    EXPECT_TRUE(Serializer::OnLoadBool(keys[3]));
    EXPECT_FALSE(Serializer::OnLoadString("PlayerLocation").empty());
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[CinematicTrain] 'Chain': the chain is saved"), 1);

    // The next load of the region.
    engine::DestroyImmediate(chain_);
    Chain();
    Frames(2);
    EXPECT_TRUE(Removed("First"));
    EXPECT_TRUE(Removed("Skipped"));
    EXPECT_TRUE(Removed("Last"));
    EXPECT_FALSE(Removed("Unsaving")); // plays again
}

TEST_F(CinematicTrainTest, AChainThatNoMemberClosesIsReportedAtLoadAndNeverSaved) {
    Chain(false);
    Frames(1);
    EXPECT_TRUE(log_.Contains("[CinematicTrain] 'Chain': no member ends the chain"));
    const std::vector<std::string> keys = Keys();
    for (CinematicTrigger* member : {first_, skipped_, last_})
        Enter(member);
    Seconds(2.5f);
    EXPECT_EQ(SavedCount(keys), 0);
}

TEST_F(CinematicTrainTest, ReduzesFallClosesItsChain) {
    Chain(false);
    Volume<CinematicTriggerReduzeRagDoll>("Fall", {60, 0, 20}, chain_);
    Frames(1);
    EXPECT_FALSE(log_.Contains("no member ends the chain"));
}

// The knitting machine's volumes save their chain at their end: a chain they close is not reported,
// and one they are only members of still is.
TEST_F(CinematicTrainTest, AKnittingMachineVolumeWithEndCinematicClosesItsChain) {
    struct Case {
        const char* name;
        bool endCinematic;
        bool inMachine;
    };
    for (const Case& c : {Case{"EnterEnds", true, false}, Case{"InEnds", true, true},
                          Case{"EnterOnly", false, false}, Case{"InOnly", false, true}}) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        Chain(false);
        if (c.inMachine)
            Volume<CinematicTriggerInKnittingMachine>(c.name, {60, 0, 20}, chain_)->EndCinematic = c.endCinematic;
        else
            Volume<CinematicTriggerEnterKnittingMachine>(c.name, {60, 0, 20}, chain_)->EndCinematic = c.endCinematic;
        Frames(1);
        EXPECT_EQ(log_.Contains("no member ends the chain"), !c.endCinematic);
        engine::DestroyImmediate(chain_);
        Frames(1);
    }
}

} // namespace
} // namespace brisal::test
