// The region's ends: the volume before the end with its second act and the door that stays shut,
// the level end 7.5 s after its narration (once), and the end of the game's ten steps and its fade.

#include "core/save/UniqueID.h"
#include "encounters/levelends/CinematicEndLevelTrigger.h"
#include "encounters/levelends/CinematicTriggerEndGame.h"
#include "encounters/levelends/CinematicTriggerJustBeforeEnd.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "engine/animation/Animator.h"
#include "engine/math/VectorMath.h"

namespace brisal::test {
namespace {

// Drives three level-ending volumes through the shared cinematic fixture: each test wires a
// volume, runs a frame so that its load-time work happens, enters it, then advances time in steps
// that stop just short of and just past an expected moment. Results are read from object state,
// the camera's viewpoint, the save flags and the log. A later load is imitated inside one test by
// destroying the volume and its props and building them again under the same names, while the
// saved flag stays.
class LevelEndsTest : public CinematicTest {
protected:
    // The key is derived from the live component, so ask before the volume is destroyed.
    bool Saved(const engine::Component* volume) const {
        return Serializer::OnLoadBool(UniqueID::GetUniqueString(volume));
    }
    // Starts inactive, so that a later activeSelf() of true shows that the volume switched the
    // object on.
    engine::GameObject* Hidden(const std::string& name, const engine::Vector3& at = {0, 0, 0}) {
        engine::GameObject* object = Place(name, at);
        object->SetActive(false);
        return object;
    }
    // Names and positions are the same on each call, which lets a second build find the flag saved
    // by the first. Door and end mark differ in x alone, 20 against 24, so DoorX() is enough to
    // measure the slide.
    CinematicTriggerJustBeforeEnd* BeforeTheEnd() {
        auto* volume = Volume<CinematicTriggerJustBeforeEnd>("BeforeTheEnd");
        volume->AudioObject = Narration("FirstAct", 1.0);
        volume->AudioObject2 = Narration("SecondAct", 2.0);
        volume->FixedCameraPosition = Place("FirstActShot", {20, 3, 14});
        volume->FixedCameraPosition2 = Place("SecondActShot", {14, 3, 20});
        volume->Spiders1 = Hidden("Spiders1");
        volume->Spiders2 = Hidden("Spiders2");
        volume->Door = Place("Door", {20, 0, 30});
        volume->DoorEnd = Place("DoorShut", {24, 0, 30});
        volume->NavMeshObstacleDoor = Hidden("DoorObstacle");
        volume->DoorSFX = engine::AudioClip::Create("DoorSlide", 1.0);
        return volume;
    }
    // Looks the door up by name because the last check comes after the volume has been removed. A
    // door must exist, since the result is used without a null check.
    float DoorX() const { return engine::GameObject::Find("Door")->transform()->position().x; }
    // Counts Info lines only and leaves out the level's name, so a change to any level is counted.
    int LevelChanges() const { return log_.Count(engine::LogLevel::Info, "[GameManager] OnLoadNextLevel()"); }
};

TEST_F(LevelEndsTest, TheSecondActComesAfterTheNarrationAndTheDoorShutsForGood) {
    CinematicTriggerJustBeforeEnd* volume = BeforeTheEnd();
    Frames(1);
    Enter(volume);
    EXPECT_TRUE(volume->Spiders1->activeSelf());
    EXPECT_TRUE(music_->playingAction);
    EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition->transform());

    RealSeconds(2.05f); // the narration's second and one
    EXPECT_TRUE(log_.Contains("OnStartNarration SecondAct"));
    EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition2->transform());
    EXPECT_TRUE(volume->Spiders2->activeSelf());
    EXPECT_FLOAT_EQ(DoorX(), 20.0f);

    Seconds(4.0f);
    EXPECT_TRUE(log_.Contains("'BeforeTheEnd': the door shuts"));
    EXPECT_GT(Playing(volume->DoorSFX), 0);
    // The slide is fast at first and slow at the end: half a second on, x lies between 23.9 and
    // 24. The obstacle must still be off here and comes on once the door rests at exactly 24.
    Seconds(0.5f);
    EXPECT_GT(DoorX(), 23.9f); // most of the way at once
    EXPECT_LT(DoorX(), 24.0f);
    EXPECT_FALSE(volume->NavMeshObstacleDoor->activeSelf());
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(DoorX(), 24.0f);
    EXPECT_TRUE(volume->NavMeshObstacleDoor->activeSelf());
    EXPECT_TRUE(InShot());
    // A shut door does not yet count as done: the flag is still unset while the shot lasts, and is
    // found set after the shot has ended.
    EXPECT_FALSE(Saved(volume));

    Seconds(12.0f);
    EXPECT_FALSE(InShot());
    EXPECT_FALSE(music_->playingAction);
    EXPECT_TRUE(Saved(volume));

    // The next load: the door is shut at once and the volume gone.
    engine::DestroyImmediate(volume->gameObject());
    // The old props must go before the rebuild. A leftover door already stands at 24, and finding
    // that one by name would let the last check pass even if the new door had stayed at 20.
    for (const char* name :
         {"Door", "DoorShut", "DoorObstacle", "Spiders1", "Spiders2", "FirstActShot", "SecondActShot"})
        if (engine::GameObject* object = engine::GameObject::Find(name))
            engine::DestroyImmediate(object);
    BeforeTheEnd();
    // Nothing enters the volume this time, so the new door's move from 20 to 24 comes from the
    // saved flag alone.
    Frames(2);
    EXPECT_TRUE(Removed("BeforeTheEnd"));
    EXPECT_FLOAT_EQ(DoorX(), 24.0f);
}

TEST_F(LevelEndsTest, WithoutItsNarrationTheVolumeBeforeTheEndIsReportedAtLoad) {
    CinematicTriggerJustBeforeEnd* volume = BeforeTheEnd();
    // Cleared before the first frame, because the report is expected at load, without an entry.
    volume->AudioObject = nullptr;
    Frames(1);
    EXPECT_TRUE(
        log_.Contains("[CinematicTriggerJustBeforeEnd] 'BeforeTheEnd': field 'AudioObject' is not set"));
}

TEST_F(LevelEndsTest, TheLevelEndsOnceSevenAndAHalfSecondsAfterItsNarration) {
    auto* end = Volume<CinematicEndLevelTrigger>("EndOfMeadows");
    end->AudioObject = Narration("Farewell", 2.0);
    end->EndCinematic = true;
    end->FixedCameraPosition = Place("FarewellShot", {20, 3, 14});
    end->LerpLocation = Place("FarewellGlide", {26, 3, 14});
    end->ReduzePosition = Place("FarewellMark", {22, 0, 22});
    end->ReduzePosition2 = Place("FarewellWalk", {28, 0, 22});
    end->SpiderObject = Hidden("FarewellSpider");
    Frames(1);
    Enter(end);
    // The second entry must not start a second run; the count of one level change at the end would
    // expose it.
    Enter(end);
    EXPECT_EQ(ShotViewpoint(), end->FixedCameraPosition->transform());
    RealSeconds(1.9f);
    EXPECT_FALSE(end->SpiderObject->activeSelf());
    EXPECT_FLOAT_EQ(end->FixedCameraPosition->transform()->position().x, 20.0f); // the glide waits
    RealSeconds(0.2f);
    EXPECT_TRUE(end->SpiderObject->activeSelf());
    EXPECT_TRUE(end->isTriggered);
    // Brackets the moment: the change is due at 2 + 7.5 = 9.5 s, and the checks fall at 1.9 + 0.2
    // + 7.3 = 9.4 s and at 9.6 s.
    RealSeconds(7.3f);
    EXPECT_EQ(LevelChanges(), 0);
    EXPECT_FALSE(Saved(end));
    RealSeconds(0.2f);
    EXPECT_EQ(LevelChanges(), 1);
    EXPECT_TRUE(log_.Contains("[GameManager] OnLoadNextLevel() PinkHills"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "OnLoadNextLevel"), 0);
}

TEST_F(LevelEndsTest, ALevelEndWithoutEndCinematicIsReportedAndNeverChangesTheLevel) {
    auto* end = Volume<CinematicEndLevelTrigger>("NoEnd");
    end->AudioObject = Narration("Farewell", 1.0);
    Frames(1);
    EXPECT_TRUE(log_.Contains("[CinematicEndLevelTrigger] 'NoEnd': field 'EndCinematic' is not set"));
    Enter(end);
    // Past the 1 + 7.5 = 8.5 s at which a level end with the field set would change the level. The
    // volume is still saved as played.
    RealSeconds(9.0f);
    EXPECT_EQ(LevelChanges(), 0);
    EXPECT_TRUE(Saved(end));
}

TEST_F(LevelEndsTest, TheEndOfTheGameRunsItsTenStepsFadesAndLoadsTheNextStep) {
    // The level asked for at the end follows from this state: from MachineWorld the next step is
    // Credits.
    game_->CurrentProgressionState = ProgressionState::MachineWorld;
    auto* finale = Volume<CinematicTriggerEndGame>("Finale");
    finale->AudioObject = Narration("Finale1", 3.0);
    finale->AudioObject2 = Narration("Finale2", 2.0);
    finale->AudioObject3 = Narration("Finale3", 4.0);
    finale->FixedCameraPosition = Place("FinaleShot", {0, 3, 0});
    finale->FixedCameraPosition2 = Place("FinaleShot2", {5, 3, 0});
    finale->FixedCameraPosition3 = Place("FinaleShot3", {10, 3, 0});
    finale->LerpLocation = Place("FinaleGlide", {0, 3, 6});
    finale->LerpLocation3 = Place("FinaleGlide3", {10, 3, 6});
    finale->Spiders = Hidden("FinaleSpiders");
    finale->FakeRovuza1 = Hidden("FakeRovuza1");
    finale->FakeRovuza2 = Hidden("FakeRovuza2");
    finale->CinematicAnimator1 = TestAnimator(Place("Gate"), {"On"});
    finale->CinematicAnimator2 = TestAnimator(Place("Hatch"), {"Open"});
    Frames(1);
    // Both animators are already switched on at load, before the volume is entered.
    EXPECT_TRUE(finale->CinematicAnimator1->GetBool("On"));
    EXPECT_TRUE(finale->CinematicAnimator2->GetBool("Open"));
    Enter(finale);
    EXPECT_EQ(ShotViewpoint(), finale->FixedCameraPosition->transform());
    Seconds(1.5f);
    // The glide's target differs from the shot in z alone, 6 against 0, so any z above 0 shows
    // that it is moving.
    EXPECT_GT(finale->FixedCameraPosition->transform()->position().z, 0.0f); // gliding over narration 1
    Seconds(0.6f);                                                           // L1 − 1 and a frame
    EXPECT_EQ(ShotViewpoint(), finale->FixedCameraPosition2->transform());
    EXPECT_TRUE(finale->FakeRovuza1->activeSelf());
    EXPECT_FALSE(rovuzaAnchors_->MainLight->activeSelf()); // Rovuza hidden
    Seconds(13.2f);                                        // steps 4 to 6: 1 + 1.5 + 5.5 + 5.15
    EXPECT_TRUE(finale->FakeRovuza2->activeSelf());
    EXPECT_EQ(ShotViewpoint(), finale->FixedCameraPosition->transform());
    EXPECT_TRUE(log_.Contains("OnStartNarration Finale3"));
    // Elapsed time is now 1.5 + 0.6 + 13.2 + 5.4 = 20.7 s, just past the fade, due at 2 + 13.15 +
    // 5.5 = 20.65 s. The level change is then due at 23.65 s, between the checks at 23.6 s and
    // 23.8 s.
    Seconds(5.4f); // L3 + 1.5
    EXPECT_TRUE(log_.Contains("'Finale': the screen fades to black"));
    EXPECT_EQ(LevelChanges(), 0);
    Seconds(2.9f);
    EXPECT_EQ(LevelChanges(), 0);
    Seconds(0.2f); // 3 s after the fade: L1 + L3 + 16.65 in all
    EXPECT_TRUE(log_.Contains("[GameManager] OnLoadNextLevel() Credits"));
    // Rovuza, hidden since the second shot, must be shown again by the time the level changes.
    EXPECT_TRUE(rovuzaAnchors_->MainLight->activeSelf());
}

} // namespace
} // namespace brisal::test
