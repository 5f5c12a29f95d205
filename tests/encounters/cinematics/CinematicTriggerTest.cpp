// The story volume: its entry paths (narrated or silent, mark or none, fixed or dynamic shot, run or
// walk), the real-time narration wait, the removal at the next load, Repeat, the volume that never
// saves and the Meadows-to-Beach variant, and the glide of its viewpoint.

#include "encounters/cinematics/CinematicTrigger.h"
#include "encounters/cinematics/CinematicTriggerEnterMeadowsBeach.h"
#include "encounters/cinematics/CinematicTriggerNoSave.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "core/save/UniqueID.h"

#include "engine/math/QuaternionMath.h"

#include <cmath>

namespace brisal::test {
namespace {

// The tests set a volume's fields right after placing it and only then run a frame, because the
// volume looks at its fields and at its saved flag when it loads. Entering it comes after that
// frame.
class CinematicTriggerTest : public CinematicTest {
protected:
    /// A narrated volume with a fixed viewpoint.
    template <class T = CinematicTrigger>
    T* Narrated(const std::string& name, double seconds, bool end) {
        T* volume = Volume<T>(name);
        volume->AudioObject = Narration(name + "Voice", seconds);
        volume->FixedCameraPosition = Place(name + "Shot", {24, 3, 20});
        volume->EndCinematic = end;
        return volume;
    }
    // Asks under the key the volume has at this moment, and that key changes when the volume
    // moves. The answer holds for a volume still standing where it was loaded; the drifting test
    // keeps the loaded key itself.
    bool Saved(const engine::Component* volume) const {
        return Serializer::OnLoadBool(UniqueID::GetUniqueString(volume));
    }
};

TEST_F(CinematicTriggerTest, ANarratedEndGivesTheCameraBackOneSecondAfterTheNarrationInRealTime) {
    // A scale of 0 freezes game time, so the second pass can end only if the wait counts real
    // time. The names come out as "Story1" and "Story0", which keeps the flag saved in the first
    // pass from answering for the second.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        auto* volume = Narrated("Story" + std::to_string(static_cast<int>(scale)), 2.0, true);
        Frames(1);
        Enter(volume);
        EXPECT_TRUE(log_.Contains("OnStartNarration " + volume->gameObject()->name() + "Voice"));
        EXPECT_EQ(CameraState(), E_CameraStates::FixedCinematicPositionFade);
        EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition->transform());
        engine::Time::SetTimeScale(scale);
        // The end is due at 2 s of narration plus 1 s, so at 3 s. The two waits look at both sides
        // of it: at 2.9 s the shot still stands and nothing is saved, at 3.1 s both have changed.
        RealSeconds(2.9f);
        EXPECT_TRUE(InShot());
        EXPECT_FALSE(Saved(volume));
        RealSeconds(0.2f);
        EXPECT_EQ(CameraState(), E_CameraStates::EndFixedCinematicPosition);
        EXPECT_FALSE(InShot());
        EXPECT_TRUE(Saved(volume));
        engine::Time::SetTimeScale(1.0f);
        engine::DestroyImmediate(volume->gameObject());
    }
}

TEST_F(CinematicTriggerTest, ANarratedVolumeWithoutEndHandsItsShotOnAndASilentEndEndsItAtEntry) {
    auto* first = Narrated("First", 1.0, false);
    auto* closing = Volume<CinematicTrigger>("Closing", {30, 0, 20});
    closing->EndCinematic = true;
    closing->FixedCameraPosition = Place("ClosingShot", {30, 3, 24});
    Frames(1);
    Enter(first);
    // 1 s of narration and the second after it make 2 s, so at 2.1 s the volume is done. Being
    // done saves it, but without EndCinematic it leaves the camera for a later volume to release.
    Seconds(2.1f);
    EXPECT_TRUE(Saved(first));
    EXPECT_TRUE(InShot()); // nothing ended it
    EXPECT_EQ(ShotViewpoint(), first->FixedCameraPosition->transform());

    // Relies on the first volume's shot still being up: the silent end closes a shot that another
    // volume opened, even though it has a viewpoint set itself.
    Enter(closing);
    EXPECT_TRUE(Saved(closing)); // silent, outside a chain: at once
    EXPECT_EQ(CameraState(), E_CameraStates::EndFixedCinematicPosition);
    EXPECT_NE(ShotViewpoint(), closing->FixedCameraPosition->transform()); // no shot of its own
}

TEST_F(CinematicTriggerTest, EntryPathsWalkOrRunAfterTheDelayOrStopAndShootAtOnce) {
    struct Case {
        const char* name;
        bool mark;
        bool run;
        float delay;
        bool fixed;
    };
    const Case cases[] = {
        {"RunToMarkAfterASecond", true, true, 1.0f, true},
        {"WalkToMark", true, false, 0.0f, true},
        {"StopHere", false, true, 0.0f, true},
        {"DynamicShot", false, true, 0.0f, false},
    };
    // DynamicShot gives its volume neither a fixed viewpoint nor look-at targets, so the camera
    // has to fall back on these two. They must be in place before that volume is entered.
    Camera()->CinematicStaticLookat = {Place("DefaultTarget1"), Place("DefaultTarget2")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* volume = Volume<CinematicTrigger>(c.name);
        if (c.mark)
            volume->ReduzePosition = Place(std::string(c.name) + "Mark", {5, 0, 5});
        volume->IsRun = c.run;
        volume->MovementDelay = c.delay;
        if (c.fixed)
            volume->FixedCameraPosition = Place(std::string(c.name) + "Shot", {0, 3, -6});
        Frames(1);
        // Starts from the opposite gait, so the check below passes only if the volume itself has
        // set it.
        movement_->isRunning = !c.run;
        Enter(volume);
        if (c.delay > 0.0f) {
            EXPECT_FALSE(InShot()); // the shot waits for the walk
            Seconds(c.delay);
        }
        Frames(1);
        EXPECT_TRUE(InShot());
        // The gait is compared only in the two cases with a mark; the others give him nowhere to
        // go.
        if (c.mark) {
            EXPECT_EQ(movement_->isRunning, c.run);
        }
        if (c.fixed) {
            EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition->transform());
        } else {
            EXPECT_EQ(CameraState(), E_CameraStates::CinematicDynamic);
            ASSERT_EQ(Camera()->CinematicDynamicLookAt.size(), 2u); // the empty list frames the defaults
            EXPECT_EQ(Camera()->CinematicDynamicLookAt[0].Get(), Camera()->CinematicStaticLookat[0].Get());
        }
        // These volumes do not have EndCinematic set here, so the shot is ended by hand and the
        // next case starts outside one.
        volume->EndOfCinematic();
        Frames(2);
    }
}

TEST_F(CinematicTriggerTest, TwoReportsInOnePulseStartTheVolumeOnce) {
    auto* volume = Narrated("Twice", 1.0, true);
    Frames(1);
    Enter(volume);
    // No frame runs between the two calls, so the volume must turn the second away by something it
    // already changed during the first. Otherwise both counts below would be 2.
    Enter(volume);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnStartNarration TwiceVoice"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "'Twice': entered"), 1);
}

TEST_F(CinematicTriggerTest, AVolumeMovedBeforeItSavesSavesUnderTheKeyItWasLoadedWith) {
    auto* volume = Narrated("Drifting", 1.0, false);
    Frames(1);
    // Read before the move, because the key depends on where the volume stands.
    const std::string loadedWith = UniqueID::GetUniqueString(volume);
    volume->transform()->SetPosition({25, 0, 25}); // carried off by something before its narration ends
    Enter(volume);
    Seconds(2.1f);
    EXPECT_TRUE(Serializer::OnLoadBool(loadedWith));
    // A flag under the new place would be lost: at the next load the volume stands where the scene
    // puts it and asks under the old key.
    EXPECT_FALSE(Serializer::OnLoadBool(UniqueID::GetUniqueString(volume)));
}

TEST_F(CinematicTriggerTest, ANarrationWithoutSubtitlesForTheLanguagePlaysWithoutThem) {
    auto* volume = Narrated("Untitled", 1.0, true);
    volume->AudioObject->SubtitlesMultilingualTextAssets.clear();
    Frames(1);
    Enter(volume);
    EXPECT_TRUE(log_.Contains("OnStartNarration UntitledVoice"));
    EXPECT_FALSE(log_.Contains("OnAddSubtitles 1 block"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "has no subtitles"), 1); // and play goes on
    // The missing subtitles must not change the timing: 1 s of narration plus 1 s still ends the
    // shot at 2 s.
    Seconds(2.1f);
    EXPECT_EQ(CameraState(), E_CameraStates::EndFixedCinematicPosition);
}

TEST_F(CinematicTriggerTest, ADoneVolumeIsRemovedAtTheNextLoadUnlessItRepeats) {
    auto* done = Volume<CinematicTrigger>("Done");
    auto* repeating = Volume<CinematicTrigger>("Repeating", {30, 0, 30});
    repeating->Repeat = true;
    auto* unsaving = Volume<CinematicTriggerNoSave>("Unsaving", {40, 0, 40});
    // The flags are written by hand in place of an earlier play, and before the first frame, so
    // that the volumes find them when they load.
    for (engine::Component* volume : std::initializer_list<engine::Component*>{done, repeating, unsaving})
        Serializer::OnSave(UniqueID::GetUniqueString(volume), true);
    Frames(2);
    EXPECT_TRUE(Removed("Done"));
    EXPECT_TRUE(Removed("Unsaving")); // another component's flag on its object removes it too
    // Stops the test here on failure, since the next line uses the volume and a removed one would
    // leave a dangling pointer.
    ASSERT_FALSE(Removed("Repeating"));
    Enter(repeating);
    EXPECT_TRUE(log_.Contains("'Repeating': entered"));
}

TEST_F(CinematicTriggerTest, TheVolumeThatNeverSavesWritesNoFlagOnAnyPath) {
    auto* narrated = Narrated<CinematicTriggerNoSave>("NarratedNoSave", 1.0, true);
    auto* silent = Volume<CinematicTriggerNoSave>("SilentNoSave", {30, 0, 30});
    Frames(1);
    Enter(narrated);
    Enter(silent);
    // Covers both moments at which a saving volume would write its flag: at entry for the silent
    // one, and after 1 s + 1 s for the narrated one. The camera check shows that the end was
    // really reached, so the missing flag is not just a wait still running.
    Seconds(2.5f);
    EXPECT_EQ(CameraState(), E_CameraStates::EndFixedCinematicPosition);
    EXPECT_FALSE(Saved(narrated));
    EXPECT_FALSE(Saved(silent));
}

TEST_F(CinematicTriggerTest, TheMeadowsBeachVolumeOpensItsNarrationOnlyAfterANarratedEndAndAtEveryLoad) {
    auto* narrated = Narrated<CinematicTriggerEnterMeadowsBeach>("ToTheBeach", 1.0, true);
    narrated->NarrationTriggerObject = Place("BeachNarration");
    narrated->NarrationTriggerObject->SetActive(false);
    auto* silent = Volume<CinematicTriggerEnterMeadowsBeach>("SilentToTheBeach", {30, 0, 30});
    // Both volumes end the cinematic, so the narration is the only thing that can explain why one
    // object is switched on and the other is not.
    silent->EndCinematic = true;
    silent->NarrationTriggerObject = Place("SilentNarration");
    silent->NarrationTriggerObject->SetActive(false);
    Frames(1);
    hub_->CurrentCharacterState = E_CharacterStates::Moving;
    Enter(narrated);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Moving); // no mark: he walks on
    Enter(silent);
    Seconds(2.1f);
    EXPECT_TRUE(narrated->NarrationTriggerObject->activeSelf());
    EXPECT_FALSE(silent->NarrationTriggerObject->activeSelf());

    // The next load: the saved volume switches its narration on before it goes.
    engine::GameObject* narration = narrated->NarrationTriggerObject.Get();
    // Switched off again so that only the new volume can account for it being on. The pointer was
    // taken from the field first, because the field goes with its volume.
    narration->SetActive(false);
    engine::DestroyImmediate(narrated->gameObject());
    // The same name at the same place gives the same key, so this volume finds the flag its
    // predecessor saved.
    auto* again = Volume<CinematicTriggerEnterMeadowsBeach>("ToTheBeach");
    again->NarrationTriggerObject = narration;
    Frames(2);
    EXPECT_TRUE(Removed("ToTheBeach"));
    EXPECT_TRUE(narration->activeSelf());
}

class CinematicGlideTest : public CinematicTriggerTest {
protected:
    // Sets up a glide from x = 0 to x = 10 at constant height, with a quarter turn on the way, so
    // x alone tells how far it has come. A null narration leaves the duration to set its length.
    CinematicTrigger* Glider(std::shared_ptr<AudioFileObjectClass> narration, float duration) {
        // A volume of its own each time: a saved one would be gone at its first frame.
        auto* volume = Volume<CinematicTrigger>("Glider" + std::to_string(++made_));
        volume->AudioObject = std::move(narration);
        volume->duration = duration;
        volume->FixedCameraPosition = Place("GliderShot", {0, 2, 0});
        volume->LerpLocation = Place("GliderEnd", {10, 2, 0});
        volume->LerpLocation->transform()->SetEulerAngles({0, 90, 0});
        Frames(1);
        return volume;
    }
    float ShotX(const CinematicTrigger* volume) const {
        return volume->FixedCameraPosition->transform()->position().x;
    }
    // Numbers the volumes "Glider1", "Glider2" and so on, which gives each its own save key.
    int made_ = 0;
};

TEST_F(CinematicGlideTest, TheViewpointGlidesOverTheNarrationOrTheDurationAndStaysOnTheEnd) {
    struct Case {
        const char* name;
        double narration; // 0: none
        float duration;
        float length;
    };
    // The first case sets both times, and the narration's 2 s must win over the duration's 5 s;
    // the second has only the duration.
    for (const Case c :
         {Case{"OverTheNarration", 2.0, 5.0f, 2.0f}, Case{"OverTheDuration", 0.0, 5.0f, 5.0f}}) {
        SCOPED_TRACE(c.name);
        CinematicTrigger* volume =
            Glider(c.narration > 0 ? Narration("GlideVoice", c.narration) : nullptr, c.duration);
        Enter(volume);
        Seconds(c.length / 2.0f);
        EXPECT_NEAR(ShotX(volume), 5.0f, 0.4f); // half way on the eased curve
        // The extra 0.05 s carries the glide past its last frame, so the end must be met exactly
        // and not just approached.
        Seconds(c.length / 2.0f + 0.05f);
        EXPECT_NEAR(ShotX(volume), 10.0f, 1e-3f);
        EXPECT_NEAR(engine::QuaternionMath::Angle(volume->FixedCameraPosition->transform()->rotation(),
                                                  volume->LerpLocation->transform()->rotation()),
                    0.0f, 0.1f);
        Seconds(1.0f);
        EXPECT_NEAR(ShotX(volume), 10.0f, 1e-3f);
        engine::DestroyImmediate(volume->gameObject());
        // The next case places objects under the same names, and these have already been moved to
        // the end of their glide.
        for (const char* name : {"GliderShot", "GliderEnd"})
            engine::DestroyImmediate(engine::GameObject::Find(name));
        Frames(1);
    }
}

TEST_F(CinematicGlideTest, AGlideOfNoLengthEndsAtOnceAndAPausedOneHolds) {
    CinematicTrigger* zero = Glider(nullptr, 0.0f);
    Enter(zero);
    Frames(1);
    const engine::Vector3 at = zero->FixedCameraPosition->transform()->position();
    // A length of 0 invites a division of 0 by 0, which would put NaN into the position; the glide
    // has to land on its end instead.
    EXPECT_FALSE(std::isnan(at.x));
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    engine::DestroyImmediate(zero->gameObject());
    for (const char* name : {"GliderShot", "GliderEnd"})
        engine::DestroyImmediate(engine::GameObject::Find(name));

    CinematicTrigger* paused = Glider(nullptr, 5.0f);
    // Unlike the wait after a narration, the glide follows game time: 2 s of a 5 s glide pass here
    // without moving it.
    engine::Time::SetTimeScale(0.0f);
    Enter(paused);
    Seconds(2.0f);
    EXPECT_NEAR(ShotX(paused), 0.0f, 1e-4f);
}

TEST_F(CinematicGlideTest, AGlideWithoutItsViewpointIsReportedAtLoad) {
    auto* volume = Volume<CinematicTrigger>("NoViewpoint");
    volume->LerpLocation = Place("NowhereEnd");
    Frames(1);
    EXPECT_TRUE(log_.Contains("[CinematicTrigger] 'NoViewpoint': field 'LerpLocation' is set without "
                              "'FixedCameraPosition'"));
    Enter(volume);
    Frames(2); // plays on, without a glide
    // The report at load stays the only error, so entering the volume adds none.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
}

} // namespace
} // namespace brisal::test
