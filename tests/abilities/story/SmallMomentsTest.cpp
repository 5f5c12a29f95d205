// The smaller moments: the memory-machine stamp and its restore, the spinning leg, and Rovuza's
// light returning with both of its flags saved only at the end of the flicker.

#include "abilities/story/ActivateMMByStamp.h"
#include "abilities/story/CinematicRovuzaSparkLight.h"
#include "abilities/story/RotateDeathLeg.h"
#include "tests/abilities/story/StoryFixture.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <array>

namespace brisal::test {
namespace {

using SmallMomentsTest = StoryTest;

// --- the stamp ---

struct Stamp {
    ReduzeAbility_Object* marker = nullptr;
    ActivateMMByStamp* stamp = nullptr;
    engine::SphereCollider* own = nullptr;
    engine::GameObject* machine = nullptr;
    engine::SphereCollider* trigger = nullptr;
    engine::GameObject* saveObject = nullptr;
};

// Wired as the shipped stamp is: the opening is saved under an object of its own (a child of the
// stamp), since the machine saves its own completion under its own key.
class StampTest : public SmallMomentsTest {
protected:
    Stamp Build(bool loadOpened) {
        Stamp s;
        s.machine = Place("MemoryMachine", {-20, 0, 0});
        s.trigger = s.machine->AddComponent<engine::SphereCollider>();
        s.marker = Marker("StampPlate", E_ReduzeAbility::Stamp, {-18, 0, 0});
        s.saveObject = Place("StampSave", {-18, 0, 0});
        s.saveObject->transform()->SetParent(s.marker->transform());
        if (loadOpened)
            Serializer::OnSave(UniqueID::GetUniqueString(s.saveObject), true);
        s.own = s.marker->gameObject()->AddComponent<engine::SphereCollider>();
        s.stamp = s.marker->gameObject()->AddComponent<ActivateMMByStamp>();
        s.stamp->MyAnimator = StoryAnimator(s.machine);
        s.stamp->MMTrigger = s.trigger;
        s.stamp->StaticGameObjectForSave = s.saveObject;
        Frames(1);
        return s;
    }
};

TEST_F(StampTest, TheStampOpensTheMachineAndSavesUnderItsSaveObjectsKeyOnly) {
    Stamp s = Build(false);
    EXPECT_FALSE(s.trigger->enabled());
    s.marker->Activate(E_ReduzeAbility::Stamp);
    EXPECT_TRUE(s.trigger->enabled());
    EXPECT_TRUE(s.stamp->MyAnimator->GetBool("Activate"));
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(s.saveObject)));
    // The machine's key stays its own: a machine that read the opening as its completion would
    // never play its memory.
    EXPECT_FALSE(Serializer::OnLoadBool(UniqueID::GetUniqueString(s.machine)));
    EXPECT_FALSE(Saved(s.stamp));
    EXPECT_TRUE(s.own->enabled()); // only the restore retires the stamp's own marker
}

TEST_F(StampTest, RestoredAtLoadTheTriggerIsOnAndTheStampUnreachableOneSecondAfterTheFirstFrame) {
    Stamp s = Build(true);
    Seconds(0.9f);
    EXPECT_FALSE(s.trigger->enabled());
    EXPECT_TRUE(s.own->enabled());
    Seconds(0.2f);
    EXPECT_TRUE(s.trigger->enabled());
    EXPECT_FALSE(s.own->enabled());
    EXPECT_TRUE(s.stamp->MyAnimator->GetBool("Activate"));
}

// --- the leg ---

TEST_F(SmallMomentsTest, WithItsDefaultsTheLegTakesRovuzaAfterTwoSecondsThenTurnsBackAboutZ) {
    engine::GameObject* leg = Place("DeathLeg", {-15, 2, 5});
    auto* spin = leg->AddComponent<RotateDeathLeg>();
    engine::GameObject* figure = Place("RovuzaFigure", {-15, 3, 6});
    spin->Rovuza = figure;
    Frames(1);
    Seconds(1.9f);
    EXPECT_FALSE(spin->ZComplete);
    EXPECT_EQ(figure->transform()->parent(), nullptr);
    EXPECT_NEAR(leg->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    Seconds(0.2f);
    EXPECT_TRUE(spin->ZComplete);
    EXPECT_EQ(figure->transform()->parent(), leg->transform());
    // From then on it also turns back about its own Z at 25 degrees a second (the turn about Y is
    // held still here so that the Z angle reads directly).
    spin->AxisY = false;
    const float before = leg->transform()->localEulerAngles().z;
    Seconds(1.0f);
    float turned = before - leg->transform()->localEulerAngles().z;
    if (turned < 0.0f)
        turned += 360.0f;
    EXPECT_NEAR(turned, 25.0f, 0.5f);
}

TEST_F(SmallMomentsTest, ALegWithoutRovuzaReportsItOnceAndKeepsTurning) {
    auto* spin = Place("DeathLeg")->AddComponent<RotateDeathLeg>();
    Frames(1);
    Seconds(4.0f);
    EXPECT_TRUE(spin->ZComplete);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'Rovuza'"), 1);
}

// --- the spark light ---

class SparkLightTest : public SmallMomentsTest {
protected:
    CinematicRovuzaSparkLight* Build() {
        engine::GameObject* object = Place("SparkLight", {-25, 0, -5});
        object->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        auto* spark = object->AddComponent<CinematicRovuzaSparkLight>();
        Frames(1);
        return spark;
    }
    bool LightOn() const { return rovuzaAnchors_->MainLight->activeSelf(); }
};

TEST_F(SparkLightTest, SevenSecondsAfterTheEntryTheLightFlickersFor1Point4SecondsAndStaysOn) {
    rovuzaAnchors_->MainLight->SetActive(false);
    CinematicRovuzaSparkLight* spark = Build();
    EXPECT_EQ(spark->gameObject()->layer(), 2);
    const float start = engine::Time::time();
    spark->gameObject()->SendMessage("TriggerEnter", engine::Value(reduze_));
    // The light's state in the middle of each step of the flicker.
    struct Step {
        float at;
        bool on;
    };
    const std::array<Step, 11> steps{{{6.9f, false},
                                      {7.05f, true},
                                      {7.15f, false},
                                      {7.25f, true},
                                      {7.35f, false},
                                      {7.5f, true},
                                      {7.7f, false},
                                      {7.95f, true},
                                      {8.25f, false},
                                      {8.38f, false},
                                      {8.45f, true}}};
    for (const Step& step : steps) {
        Until(start, step.at);
        SCOPED_TRACE(step.at);
        EXPECT_EQ(LightOn(), step.on);
        // Nothing is saved before the light is back: a reload in between replays the moment.
        if (step.at < 8.4f) {
            EXPECT_FALSE(Saved(spark));
            EXPECT_FALSE(Serializer::OnLoadBool("RovuzaLight"));
        }
    }
    EXPECT_TRUE(Saved(spark));
    EXPECT_TRUE(Serializer::OnLoadBool("RovuzaLight"));
    Seconds(10.0f);
    EXPECT_TRUE(LightOn());
}

TEST_F(SparkLightTest, AnEntryDuringTheFlickerDoesNotStartASecondOne) {
    rovuzaAnchors_->MainLight->SetActive(false);
    CinematicRovuzaSparkLight* spark = Build();
    const float start = engine::Time::time();
    spark->gameObject()->SendMessage("TriggerEnter", engine::Value(reduze_));
    Until(start, 5.0f);
    spark->gameObject()->SendMessage("TriggerEnter", engine::Value(reduze_));
    Until(start, 9.0f);
    EXPECT_TRUE(LightOn());
    Until(start, 12.05f); // a second flicker would have switched the light off here
    EXPECT_TRUE(LightOn());
}

TEST_F(SparkLightTest, LoadedWithItsFlagItMakesSureTheLightIsSetAndRemovesItself) {
    rovuzaAnchors_->MainLight->SetActive(false);
    Serializer::OnSave(UniqueID::Compose("Untitled", "SparkLight", {-25, 0, -5}), true);
    Build();
    EXPECT_FALSE(engine::GameObject::Find("SparkLight"));
    EXPECT_TRUE(Serializer::OnLoadBool("RovuzaLight"));
    EXPECT_TRUE(LightOn());
}

} // namespace
} // namespace brisal::test
