// The melody rule the singers share (a note a second, the repeat 3 s after the last, silence after
// a sung note, a wrong note after four right ones counting as no first note), the escape room's
// speaker (plays only while Reduze is in the room, opens its door again at each sung tune), and the
// owl and the moth (won once, saved, replayed at load; a won one ignores sung notes).

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/escape/Puzzle_EscapeRoomDoor.h"
#include "puzzles/escape/Puzzle_EscapeRoomSing.h"
#include "puzzles/melody/MelodyRule.h"
#include "puzzles/melody/Puzzle_OwlSing.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace brisal::test {
namespace {

/// Runs the rule frame by frame for `seconds` (60 frames a second); the notes it sounded.
std::vector<int> PlayFor(MelodyRule& rule, float seconds) {
    std::vector<int> notes;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
        if (int note = rule.Play(1.0f / 60.0f); note >= 0)
            notes.push_back(note);
    return notes;
}

TEST(MelodyRuleTest, PlaysANoteASecondThenRepeatsAfterThePause) {
    MelodyRule rule;
    rule.Melody = {0, 2, 1, 1, 0};
    EXPECT_EQ(PlayFor(rule, 0.98f), std::vector<int>{});
    EXPECT_EQ(PlayFor(rule, 4.1f), (std::vector<int>{0, 2, 1, 1, 0}));
    // The fifth note came at ~5 s; the first sounds again 3 s later, then a second on.
    EXPECT_EQ(PlayFor(rule, 2.8f), std::vector<int>{});
    EXPECT_EQ(PlayFor(rule, 1.3f), (std::vector<int>{0, 2}));
}

TEST(MelodyRuleTest, ASungNoteSilencesThreeSecondsAndStartsTheTuneOver) {
    MelodyRule rule;
    rule.Melody = {2, 1, 0, 0, 1};
    EXPECT_EQ(PlayFor(rule, 2.1f), (std::vector<int>{2, 1}));
    rule.Interrupt();
    EXPECT_EQ(PlayFor(rule, 2.9f), std::vector<int>{});
    // The silence ends past 3 s, then the first note comes a second later.
    EXPECT_EQ(PlayFor(rule, 1.3f), std::vector<int>{2});
}

TEST(MelodyRuleTest, AWrongNoteAfterFourRightCountsAsNoFirstNote) {
    MelodyRule rule;
    rule.Melody = {1, 0, 2, 2, 0};
    for (int note : {1, 0, 2, 2})
        EXPECT_EQ(rule.Check(note), MelodyRule::Verdict::Right);
    // The wrong note equals the tune's first one; it still does not count.
    EXPECT_EQ(rule.Check(1), MelodyRule::Verdict::Wrong);
    EXPECT_EQ(rule.playerCurrentNote, 0);
    for (int note : {1, 0, 2, 2})
        EXPECT_EQ(rule.Check(note), MelodyRule::Verdict::Right);
    EXPECT_EQ(rule.Check(0), MelodyRule::Verdict::Whole);
}

TEST(MelodyRuleTest, DrawsTheTuneFromTheThreeNotes) {
    MelodyRule rule;
    rule.MelodyLength = 40;
    rule.Draw();
    ASSERT_EQ(rule.Melody.size(), 40u);
    for (int note : rule.Melody)
        EXPECT_TRUE(note >= 0 && note <= 2);
    EXPECT_EQ(rule.Text().size(), 79u);
}

class SingersTest : public AnimalTest {
protected:
    template <class C>
    static void SingBack(C* singer, const std::vector<int>& notes) {
        for (int note : notes) {
            if (note == 0)
                singer->OnActivateAbilitySing1(nullptr);
            else if (note == 1)
                singer->OnActivateAbilitySing2(nullptr);
            else
                singer->OnActivateAbilitySing3(nullptr);
        }
    }
    static std::vector<std::shared_ptr<engine::AudioClip>> Notes() {
        return {Clip("Note0"), Clip("Note1"), Clip("Note2")};
    }
};

TEST_F(SingersTest, TheSpeakerSingsOnlyInTheRoomAndItsTuneOpensTheDoorEachTime) {
    auto* presence = Place("Presence", {0, 0, 0})->AddComponent<Puzzle_EscapeRoomLighting>();
    auto* door = Place("SongDoor", {30, 0, 0})->AddComponent<Puzzle_EscapeRoomDoor>();
    auto* speaker = Place("Speaker", {2, 0, 0})->AddComponent<Puzzle_EscapeRoomSing>();
    speaker->Door = door;
    speaker->Speaker = speaker->gameObject();
    speaker->SpeakerLocation = speaker->gameObject();
    speaker->SpeakerSounds = Notes();
    speaker->SpeakerSoundsParticles = {nullptr, nullptr, nullptr};
    speaker->CorrectSound = Clip("Correct");
    speaker->WrongSound = Clip("Wrong");
    speaker->escapeRoomInfo = presence;
    Frames(1);
    ASSERT_EQ(speaker->melody.Melody.size(), 5u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "melody " + speaker->melody.Text()), 1);

    Eng().RunSeconds(3.0);
    EXPECT_EQ(speaker->melody.currentNote, 0) << "silent while Reduze is away";
    presence->TriggerEnter(reduze_);
    Eng().RunSeconds(2.1);
    EXPECT_EQ(speaker->melody.currentNote, 2);
    presence->TriggerExit(reduze_);
    Eng().RunSeconds(3.0);
    EXPECT_EQ(speaker->melody.currentNote, 2) << "held where it was";
    presence->TriggerEnter(reduze_);

    SingBack(speaker, speaker->melody.Melody);
    EXPECT_TRUE(door->open);
    EXPECT_TRUE(speaker->reset);
    EXPECT_EQ(speaker->melody.playerCurrentNote, 0);
    Eng().RunSeconds(0.4);
    EXPECT_EQ(Sounding("Correct"), 1);
    // Held 8 s after the tune: the mute countdown does not run meanwhile either.
    Eng().RunSeconds(7.5);
    EXPECT_TRUE(speaker->reset);
    Eng().RunSeconds(0.3);
    EXPECT_FALSE(speaker->reset);

    PutReduze({60, 0, 0});
    Eng().RunSeconds(6.0);
    EXPECT_FALSE(door->open);
    SingBack(speaker, speaker->melody.Melody);
    EXPECT_TRUE(door->open) << "the tune opens the door again";
}

TEST_F(SingersTest, TheOwlIsWonSavedAndReplayedAndThenIgnoresNotes) {
    auto make = [&](bool fresh) {
        engine::GameObject* object = Place("SingingOwl", {10, 0, 10});
        auto* owl = object->AddComponent<Puzzle_OwlSing>();
        owl->Owl = Child(object, "Body");
        owl->OwlHead = Child(owl->Owl.Get(), "Head");
        owl->OwlNoteHeadLocation = Child(object, "Notes");
        owl->OwlForwardLocation = Child(object, "Forward", {0, 0, 5});
        owl->LookatObject = Child(object, "Look");
        owl->FlyLocation = Place("OwlSky", {10, 30, 10});
        auto* volume = Place("OwlVolume", {10, 0, 10})->AddComponent<engine::SphereCollider>();
        owl->Trigger = volume;
        auto* machine = Place("OwlMachine", {12, 0, 10})->AddComponent<engine::SphereCollider>();
        owl->BluePrintMachineTrigger = machine;
        owl->OwlSounds = Notes();
        owl->OwlSoundsParticles = {nullptr, nullptr, nullptr};
        owl->animator = TestAnimator(owl->Owl.Get(), {"Fly", "Wrong", "Idle"});
        (void)fresh;
        return owl;
    };
    Puzzle_OwlSing* owl = make(true);
    Frames(1);
    EXPECT_FALSE(owl->BluePrintMachineTrigger->enabled());
    // A right note while the owl is not listening still counts.
    const std::vector<int> tune = owl->melody.Melody;
    SingBack(owl, {tune[0]});
    EXPECT_EQ(owl->melody.playerCurrentNote, 1);
    owl->OnSetActive();
    SingBack(owl, {tune[1], tune[2], tune[3], tune[4]});
    EXPECT_TRUE(owl->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(owl)));
    EXPECT_TRUE(owl->BluePrintMachineTrigger->enabled());
    EXPECT_FALSE(owl->Trigger->enabled());
    EXPECT_TRUE(owl->animator->GetBool("Fly"));
    // Won: more notes neither count nor read past the tune.
    SingBack(owl, {0, 1, 2, 0});
    EXPECT_EQ(owl->melody.playerCurrentNote, 5);
    Eng().RunSeconds(10.0);
    EXPECT_GT(owl->Owl->transform()->position().y, 5.0f) << "flies off";

    // The next load: won at once.
    engine::DestroyImmediate(owl->gameObject());
    Puzzle_OwlSing* again = make(false);
    Frames(1);
    EXPECT_TRUE(again->isComplete);
    EXPECT_TRUE(again->BluePrintMachineTrigger->enabled());
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "loaded complete"), 1);
    SingBack(again, {0});
    EXPECT_EQ(again->melody.playerCurrentNote, 0);
}

TEST_F(SingersTest, TheMothFreesItsWayAndAWrongNoteSpasms) {
    engine::GameObject* object = Place("Moth", {-10, 0, 10});
    auto* moth = object->AddComponent<Puzzle_SingMoth>();
    moth->Moth = Child(object, "Body");
    moth->MothNoteHeadLocation = Child(object, "Notes");
    moth->ReduzeScaredObstacle = Place("MothBar", {-10, 0, 12});
    moth->MothFlyAudioLoop = Place("MothLoop", {-10, 0, 10});
    moth->MothFlyAudioLoop->SetActive(false);
    moth->FlyLocation = Place("MothSky", {-10, 20, 10});
    moth->OwlSounds = {Clip("MothNote0")};
    moth->WrongSound = Clip("MothWrong");
    moth->animator = TestAnimator(moth->Moth.Get(), {"Fly", "Spasm", "Idle"});
    Frames(1);
    // Short of three notes' clips and particles: reported, and the tune still plays and counts.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'OwlSounds' has 1 clip(s)"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'OwlSoundsParticles' has 0"), 1);
    log_.Clear();
    EXPECT_TRUE(moth->ReduzeScaredObstacle->activeSelf());
    moth->OnSetActive();
    Eng().RunSeconds(6.0);

    const std::vector<int> tune = moth->melody.Melody;
    SingBack(moth, {tune[0], (tune[1] + 1) % 3});
    EXPECT_EQ(moth->melody.playerCurrentNote, 0);
    EXPECT_TRUE(moth->animator->GetBool("Spasm"));
    Eng().RunSeconds(0.4);
    EXPECT_EQ(Sounding("MothWrong"), 1);
    SingBack(moth, tune);
    EXPECT_TRUE(moth->isComplete);
    EXPECT_FALSE(moth->ReduzeScaredObstacle->activeSelf());
    EXPECT_TRUE(moth->MothFlyAudioLoop->activeSelf());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
