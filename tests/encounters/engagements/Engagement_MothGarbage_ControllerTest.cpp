// The moths and the garbage can: one use plays the whole sequence (shots, the moths' flights, the
// third piece's drift) and saves it at the end; uses during it or after it change nothing; a later
// load shows the open can without moths or fluff and the panel spent.

#include "encounters/engagements/Engagement_MothGarbage_Controller.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "characters/camera/CameraController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Checks one moth and garbage can controller by playing it in simulated time and reading its
// public fields, the log and the saved flag. Task() builds the controller with the objects its
// fields point to, and the tests send it "OnUse" as a plain message instead of going through the
// panel's marker. The controller needs a frame to start up before the first use. Camera() reads
// back the component that SetUp adds, which is how the shots are followed.
class MothGarbageTest : public AbilityMarkerTest {
protected:
    void SetUp() override {
        AbilityMarkerTest::SetUp();
        camera_->AddComponent<CameraController>();
    }
    Engagement_MothGarbage_Controller* Task() {
        // The later-load test saves its flag under another object placed with this same name and
        // position, so change both places together.
        engine::GameObject* object = Place("Task", {0, 0, 44});
        auto* task = object->AddComponent<Engagement_MothGarbage_Controller>();
        task->Moth1 = TestAnimator(Place("Moth1", {-1, 1.5f, 44.5f}), {"Idle", "Fly"});
        task->Moth2 = TestAnimator(Place("Moth2", {1, 1.5f, 44.5f}), {"Idle", "Fly"});
        task->Moth1Parent = Child(task->Moth1->gameObject(), "Carrier");
        task->Moth2Parent = Child(task->Moth2->gameObject(), "Carrier");
        task->GarbageCan = TestAnimator(Place("GarbageCan", {0, 0, 44}), {"Open"});
        task->Interactable = Marker("Panel", E_ReduzeAbility::Use, {-3, 0.8f, 41});
        task->Fluff1 = Place("Fluff1", {-0.3f, 1.3f, 44});
        task->Fluff2 = Place("Fluff2", {0.3f, 1.3f, 44});
        task->Moth1End = Place("Moth1End", {-9, 7, 49});
        task->Moth2End = Place("Moth2End", {9, 7, 49});
        task->FakeFluff = Place("FakeFluff", {0, 1.3f, 43.8f});
        // Hidden at the outset, as is the audio object below, so that finding either active later
        // shows that the sequence switched it on.
        task->FakeFluff->SetActive(false);
        task->FakeFluffEndLocation = Place("FakeFluffEnd", {3, 0.2f, 39});
        task->MothFlyAudio = Place("MothFlyAudio");
        task->MothFlyAudio->SetActive(false);
        for (int k = 1; k <= 4; ++k) {
            // Addresses of the four view fields, so that the loop can fill them by number: k = 3
            // takes index 2 and puts "View3" into CameraLocation3.
            engine::Ref<engine::GameObject>* views[] = {&task->CameraLocation1, &task->CameraLocation2,
                                                        &task->CameraLocation3, &task->CameraLocation4};
            *views[k - 1] = Place("View" + std::to_string(k), {0, 3, 36});
        }
        return task;
    }
    CameraController* Camera() const { return camera_->GetComponent<CameraController>(); }
};

TEST_F(MothGarbageTest, OneUsePlaysTheSequenceAndSavesItAtTheEnd) {
    Engagement_MothGarbage_Controller* task = Task();
    Frames(1);
    EXPECT_FLOAT_EQ(task->Moth1->speed, 0.8f);
    EXPECT_FLOAT_EQ(task->Moth2->speed, 1.1f);
    // Fetched before the use, so the parent check further down does not depend on what the
    // sequence does with the field.
    engine::GameObject* fluff1 = task->Fluff1.Get();
    task->gameObject()->SendMessage("OnUse");
    EXPECT_EQ(Camera()->FixedCinematicLookAt.Get(), task->CameraLocation1->transform());
    // The waits add up from the use: the can is open by 2.1 s, the second shot is on by 5.2 s, the
    // flight is under way at 10.3 s, the moths are gone by 13.6 s and the drift is over by 16.7 s.
    Seconds(2.1f);
    EXPECT_TRUE(task->GarbageCan->GetBool("Open"));
    Seconds(3.1f);
    EXPECT_EQ(Camera()->FixedCinematicLookAt.Get(), task->CameraLocation2->transform());
    // Sent 5.2 s in, while the sequence runs. Its lack of effect shows only in the count of
    // opening lines at the end.
    task->gameObject()->SendMessage("OnUse");
    Seconds(1.0f + 4.1f);
    EXPECT_EQ(fluff1->transform()->parent(), task->Moth1Parent->transform()) << "the fluff rides along";
    EXPECT_TRUE(task->MothFlyAudio->activeSelf());
    EXPECT_FALSE(task->isComplete);
    Seconds(3.3f);
    EXPECT_FALSE(task->Moth1) << "the moths are gone from view at 0.8 of their flight";
    EXPECT_FALSE(task->MothFlyAudio->activeSelf());
    EXPECT_TRUE(task->FakeFluff->activeSelf());
    Seconds(3.1f);
    EXPECT_FALSE(task->FakeFluff->activeSelf());
    EXPECT_TRUE(task->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(task)));
    EXPECT_TRUE(log_.Contains("[CameraController] FixedCinematicPositionFade -> EndFixedCinematicPosition"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the garbage can opens"), 1) << "a use during the sequence is ignored";
    task->gameObject()->SendMessage("OnUse");
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the garbage can opens"), 1) << "and so is one after it";
}

TEST_F(MothGarbageTest, ADoneTaskAtLoadShowsTheOpenCanWithoutMothsOrFluff) {
    // The flag has to be stored before the new controller runs its first frames, since no use is
    // sent here and the finished state can come only from the save.
    Serializer::OnSave(UniqueID::GetUniqueString(Place("Task", {0, 0, 44})), true);
    Engagement_MothGarbage_Controller* task = Task();
    Frames(2);
    EXPECT_TRUE(task->isComplete);
    EXPECT_FALSE(task->Moth1);
    EXPECT_FALSE(task->Moth2);
    EXPECT_FALSE(task->Fluff1);
    EXPECT_FALSE(task->Fluff2);
    EXPECT_TRUE(task->GarbageCan->GetBool("Open"));
    EXPECT_FALSE(task->Interactable->IsReady);
    // An empty look-at means that the load went straight to the end state without playing a shot.
    EXPECT_FALSE(Camera()->FixedCinematicLookAt);
}

} // namespace
} // namespace brisal::test
