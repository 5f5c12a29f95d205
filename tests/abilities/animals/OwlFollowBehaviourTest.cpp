// The owl: its melody sung while Reduze is near and its silence after each sung note, the melody
// sung back that sends it above Reduze, the banana and the monkeys, the saved outcome and its
// replay at load, and the scene's arrays of different lengths.

#include "abilities/animals/OwlFollowBehaviour.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

class OwlTest : public AnimalTest {
protected:
    // The owl's home, the banana, the monkeys and the end of its path.
    const engine::Vector3 kHome{0, 3, 20};
    const engine::Vector3 kBanana{10, 3, 32}; // off the line from home to the monkeys
    const engine::Vector3 kMonkeys{20, 0, 20};
    const engine::Vector3 kEnd{0, 10, 60};
    const std::vector<int> kTune{2, 0, 1, 1, 0};

    /// The owl, wired as the scene wires it; Start has not run yet.
    OwlFollowBehaviour* MakeOwl() {
        home_ = Place("OwlHome", kHome);
        engine::GameObject* body = Place("Owl", kHome);
        auto* trigger = body->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(2.0f);
        trigger->SetIsTrigger(true);
        marker_ = body->AddComponent<ReduzeAbility_Object>();
        marker_->AbilityNeeded = E_ReduzeAbility::Sing;
        owl_ = body->AddComponent<OwlFollowBehaviour>();
        owl_->Owl = body;
        owl_->Trigger = trigger;
        owl_->animator = TestAnimator(body, {"Fly", "Wrong"});
        owl_->StartLocation = home_;
        owl_->OwlNoteHeadLocation = Place("NoteHead", kHome + engine::Vector3(0, 0.5f, 0), body);
        owl_->RotationGrab = Place("RotationGrab", kHome, body);
        owl_->GotBanana = Place("GotBanana", kHome - engine::Vector3(0, 0.3f, 0), body);
        owl_->FlyLocationHolder = Place("FlyHolder", kHome);
        owl_->FlyLocation = Place("FlyLocation", kHome, owl_->FlyLocationHolder);
        owl_->BananaPickupSpot = Place("Banana", kBanana);
        owl_->MonkeySpot = Place("Monkeys", kMonkeys);
        owl_->MonkeysLookAt = Place("MonkeysLookAt", kMonkeys);
        owl_->NavmeshObstacle = Place("MonkeyBlock", kMonkeys);
        owl_->EndPathObject = Place("OwlEnd", kEnd);
        for (int i = 0; i < 3; ++i) {
            owl_->OwlSounds.push_back(Clip("Hoot" + std::to_string(i)));
            owl_->OwlSoundsParticles.push_back(NoteEffect(i));
        }
        owl_->CorrectSound = Clip("Correct");
        owl_->WrongSound = Clip("Wrong");
        owl_->Melody = kTune;
        return owl_;
    }
    static std::shared_ptr<engine::Prefab> NoteEffect(int note) {
        return std::make_shared<engine::Prefab>(
            nlohmann::json{{"name", "Note" + std::to_string(note)}, {"tag", "Effect"}}, "note");
    }
    /// The notes the owl has sung so far, by their effects, in order.
    static std::vector<std::string> Heard() {
        std::vector<std::string> names;
        for (engine::GameObject* effect : Effects())
            names.push_back(effect->name());
        return names;
    }
    /// Reduze sings `note` at the owl's marker (re-armed first, as its short time-out would).
    void Sing(int note) {
        marker_->IsReady = true;
        marker_->ActivateSing(E_ReduzeAbility::Sing, note);
    }
    void SingTune() {
        for (int note : kTune)
            Sing(note);
    }
    engine::Vector3 OwlAt() const { return owl_->Owl->transform()->position(); }
    /// Sends the owl's goal to `point` and lets it fly there.
    void FlyTo(const engine::Vector3& point, double seconds = 6.0) {
        owl_->FlyLocationHolder->transform()->SetPosition(point);
        Eng().RunSeconds(seconds);
    }
    std::string SaveKey() const { return UniqueID::GetUniqueString(home_); }

    engine::GameObject* home_ = nullptr;
    ReduzeAbility_Object* marker_ = nullptr;
    OwlFollowBehaviour* owl_ = nullptr;
};

TEST_F(OwlTest, SingsItsMelodyANoteASecondWhileReduzeIsNearAndRepeatsItAfterAPause) {
    MakeOwl();
    Frames(1);
    ASSERT_EQ(owl_->Melody.size(), 10u); // the scene's five, then five drawn: only the first five are sung
    Eng().RunSeconds(3.0);
    EXPECT_TRUE(Heard().empty()); // Reduze is not near

    owl_->TriggerEnter(reduze_);
    Eng().RunSeconds(5.5);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Note2", "Note0", "Note1", "Note1", "Note0"}));
    EXPECT_EQ(Sounding("Hoot2"), 1);
    EXPECT_EQ(Sounding("Hoot1"), 2);
    Eng().RunSeconds(2.4); // 3 s after the last note, the melody starts over
    EXPECT_EQ(Heard().size(), 5u);
    Eng().RunSeconds(0.3);
    ASSERT_EQ(Heard().size(), 6u);
    EXPECT_EQ(Heard().back(), "Note2");

    owl_->TriggerExit();
    Eng().RunSeconds(3.0);
    EXPECT_EQ(Heard().size(), 6u);
}

TEST_F(OwlTest, EverySungNoteSilencesTheOwlThreeSecondsThenItStartsItsMelodyOver) {
    MakeOwl();
    Frames(1);
    owl_->TriggerEnter(reduze_);
    Eng().RunSeconds(2.5); // two notes heard, the third on its way
    ASSERT_EQ(Heard().size(), 2u);
    for (int sung : {kTune[0], 1}) { // right, then wrong: both silence it
        SCOPED_TRACE(sung);
        const size_t before = Heard().size();
        Sing(sung);
        EXPECT_TRUE(owl_->muteOwl);
        Eng().RunSeconds(2.95);
        EXPECT_EQ(Heard().size(), before);
        Eng().RunSeconds(1.1);
        ASSERT_EQ(Heard().size(), before + 1);
        EXPECT_EQ(Heard().back(), "Note2"); // the first note of the melody again
    }
}

TEST_F(OwlTest, TheMelodySungBackSendsTheOwlAboveReduzeAndAWrongNoteStartsTheCountOver) {
    MakeOwl();
    Frames(1);
    PutReduze({3, 0, 15});

    Sing(2);
    Sing(0);
    EXPECT_EQ(owl_->playerCurrentNote, 2);
    Sing(2); // wrong: the count starts over, the owl looks wrong and then flies on
    EXPECT_EQ(owl_->playerCurrentNote, 0);
    EXPECT_TRUE(owl_->animator->GetBool("Wrong"));
    owl_->animator->ResetTrigger("Fly");
    Eng().RunSeconds(0.35);
    EXPECT_EQ(Sounding("Wrong"), 1);
    Eng().RunSeconds(0.7);
    EXPECT_TRUE(owl_->animator->GetBool("Fly"));

    SingTune();
    EXPECT_EQ(owl_->playerCurrentNote, 0);
    EXPECT_EQ(owl_->FlyLocationHolder->transform()->position(), engine::Vector3(3, 3.3f, 15));
    EXPECT_EQ(Sounding("Correct"), 0);
    Eng().RunSeconds(0.35);
    EXPECT_EQ(Sounding("Correct"), 1);
    Eng().RunSeconds(8.0);
    EXPECT_LT(glm::distance(OwlAt(), engine::Vector3(3, 3.3f, 15)), 0.05f);

    // Sung again from elsewhere on the way: the goal follows Reduze.
    PutReduze({-4, 0, 10});
    SingTune();
    EXPECT_EQ(owl_->FlyLocationHolder->transform()->position(), engine::Vector3(-4, 3.3f, 10));
}

TEST_F(OwlTest, AGoalMoreThanTheRangeFromHomeSendsTheOwlHome) {
    MakeOwl();
    Frames(1);
    const struct {
        engine::Vector3 goal;
        bool kept;
    } cases[] = {{kHome + engine::Vector3(39.9f, 0, 0), true},
                 {kHome + engine::Vector3(0, 0, -40.1f), false}};
    for (const auto& c : cases) {
        owl_->FlyLocationHolder->transform()->SetPosition(c.goal);
        Frames(1);
        EXPECT_EQ(owl_->FlyLocationHolder->transform()->position(), c.kept ? c.goal : kHome);
    }
}

TEST_F(OwlTest, TheOwlTakesTheBananaToTheMonkeysAndIsDoneOnceItLeadsThemAway) {
    Ground();
    MakeOwl();
    engine::GameObject* monkey = Place("Monkey", kMonkeys + engine::Vector3(1, 0, 0));
    auto* agent = monkey->AddComponent<engine::NavMeshAgent>();
    owl_->MonkeyNavMesh.push_back(agent);
    owl_->MonkeyAnimations.push_back(TestAnimator(monkey, {"Idle", "Walk"}));
    Frames(1);
    EXPECT_FALSE(owl_->GotBanana->activeSelf());
    EXPECT_EQ(owl_->MonkeysLookAt->transform()->position(), kBanana);
    owl_->TriggerEnter(reduze_);

    FlyTo(kMonkeys + engine::Vector3(0, 3, 0)); // without the banana the monkeys stay
    EXPECT_FALSE(owl_->monkeyFollow);
    FlyTo(kBanana + engine::Vector3(0, 0.5f, 0));
    EXPECT_TRUE(owl_->gotBanana);
    EXPECT_FALSE(owl_->BananaPickupSpot->activeSelf());
    EXPECT_TRUE(owl_->GotBanana->activeSelf());
    FlyTo(kMonkeys + engine::Vector3(0, 3, 0));
    EXPECT_TRUE(owl_->monkeyFollow);
    EXPECT_FALSE(owl_->isComplete);
    // The look-at point follows the carried banana (a frame behind: the owl moves after it).
    EXPECT_LT(
        glm::distance(owl_->MonkeysLookAt->transform()->position(), owl_->GotBanana->transform()->position()),
        0.01f);
    EXPECT_FALSE(Serializer::OnLoadBool(SaveKey()));

    FlyTo(kMonkeys + engine::Vector3(-5.9f, 3, 0), 3.0); // 6.6 units from them, from the air
    EXPECT_TRUE(owl_->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(SaveKey()));
    EXPECT_FALSE(owl_->NavmeshObstacle->activeSelf());
    EXPECT_FALSE(owl_->Trigger->enabled());
    EXPECT_EQ(owl_->FlyLocationHolder->transform()->position(), kEnd);
    EXPECT_TRUE(owl_->MonkeyAnimations[0]->GetBool("Walk"));
    Eng().RunSeconds(3.0);
    EXPECT_GT(glm::distance(monkey->transform()->position(), kMonkeys), 3.0f);
    EXPECT_GT(OwlAt().z, kMonkeys.z + 5.0f); // on its way to the end of its path
}

TEST_F(OwlTest, AnOwlSavedDoneStartsDoneAndIgnoresSungNotes) {
    MakeOwl();
    Serializer::OnSave(SaveKey(), true);
    owl_->Melody.clear();
    Frames(1);
    EXPECT_TRUE(owl_->isComplete);
    EXPECT_TRUE(owl_->Melody.empty()); // no melody is drawn for a done owl
    EXPECT_TRUE(owl_->GotBanana->activeSelf());
    EXPECT_FALSE(owl_->BananaPickupSpot->activeSelf());
    EXPECT_FALSE(owl_->NavmeshObstacle->activeSelf());
    EXPECT_FALSE(owl_->Trigger->enabled());
    EXPECT_TRUE(owl_->monkeyFollow);
    EXPECT_TRUE(owl_->animator->GetBool("Fly"));

    owl_->TriggerEnter(reduze_);
    for (int note : {0, 1, 2}) {
        Sing(note);
        owl_->CheckNote(note);
    }
    EXPECT_FALSE(owl_->muteOwl);
    EXPECT_EQ(owl_->playerCurrentNote, 0);
    Eng().RunSeconds(2.0);
    EXPECT_TRUE(Heard().empty());
    EXPECT_GT(OwlAt().z, kHome.z + 1.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "complete: the monkeys"), 0); // not done (nor saved) again
}

TEST_F(OwlTest, ArraysOfDifferentLengthsAreUsedUpToTheShorter) {
    MakeOwl();
    owl_->OwlSoundsParticles.pop_back(); // note 2 has a voice but no effect
    engine::GameObject* lone = Place("LoneMonkey", kMonkeys);
    owl_->MonkeyNavMesh.push_back(lone->AddComponent<engine::NavMeshAgent>());
    owl_->MonkeyNavMesh.push_back(nullptr);
    owl_->MonkeyAnimations.push_back(TestAnimator(lone, {"Idle", "Walk"}));
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "'OwlSounds' has 3 entries and 'OwlSoundsParticles' 2"),
              1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "'MonkeyNavMesh' has 2 entries and 'MonkeyAnimations' 1"),
              1);

    owl_->TriggerEnter(reduze_);
    Eng().RunSeconds(2.5); // note 2 passes silently, note 0 follows a second later
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Note0"}));
    EXPECT_EQ(Sounding("Hoot2"), 0);
    EXPECT_EQ(Sounding("Hoot0"), 1);

    owl_->OnComplete();
    Frames(2);
    EXPECT_TRUE(owl_->MonkeyAnimations[0]->GetBool("Idle"));
}

TEST_F(OwlTest, AnOwlWithoutItsSceneWiringReportsItAndGoesOn) {
    engine::GameObject* bare = Place("BareOwl", kHome);
    auto* owl = bare->AddComponent<OwlFollowBehaviour>();
    bare->AddComponent<ReduzeAbility_Object>()->AbilityNeeded = E_ReduzeAbility::Sing;
    Frames(1);
    EXPECT_GE(log_.Count(engine::LogLevel::Error, "field 'Owl' is not set"), 1);
    EXPECT_GE(log_.Count(engine::LogLevel::Error, "'StartLocation'"), 1);
    owl->TriggerEnter(reduze_);
    for (int note : {0, 1, 2, 0, 1})
        owl->CheckNote(note);
    owl->Melody = {0};
    owl->MelodyLength = 1;
    bare->GetComponent<ReduzeAbility_Object>()->ActivateSing(E_ReduzeAbility::Sing, 0);
    Eng().RunSeconds(5.0);
    owl->OnComplete();
    Eng().RunSeconds(1.0);
    EXPECT_TRUE(owl->isComplete);
}

} // namespace
} // namespace brisal::test
