// The first encounter: coming near scares Reduze back (and again at every approach); the ability sends
// the blocking aphid wandering and is saved, so that after a load the aphid wanders from its first
// frame and the encounter answers neither its volume nor its ability.

#include "puzzles/wool/AphidWoolTransport.h"
#include "puzzles/wool/Puzzle_AphidFirstEncounter.h"
#include "tests/characters/hub/HubFixture.h"

#include "characters/camera/CameraController.h"
#include "core/save/UniqueID.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class AphidFirstEncounterTest : public HubTest {
protected:
    Puzzle_AphidFirstEncounter* Encounter() {
        auto* aphid = Place("BlockingAphid", {0, 0, 30})->AddComponent<AphidWoolTransport>();
        aphid->StartWandering = false;
        engine::GameObject* object = Place("FirstEncounter", {0, 0, 28});
        auto* encounter = object->AddComponent<Puzzle_AphidFirstEncounter>();
        encounter->AphidBlockingWay = aphid;
        encounter->ReduzeGoToLocationScared = Place("Scared", {0, 0, 20});
        encounter->ReduzeGoToLocationSucces = Place("Success", {0, 0, 26});
        encounter->CameraStaticLocation = Place("ScareShot", {4, 3, 24});
        encounter->CameraStaticLocation_Succes = Place("SuccessShot", {4, 3, 26});
        return encounter;
    }
};

TEST_F(AphidFirstEncounterTest, TheAbilitySendsTheAphidOffForGoodAndALoadKeepsItSolved) {
    camera_->AddComponent<CameraController>();
    Puzzle_AphidFirstEncounter* encounter = Encounter();
    Frames(1);
    AphidWoolTransport* aphid = encounter->AphidBlockingWay.Get();
    EXPECT_TRUE(aphid->startWaiting);
    encounter->TriggerEnter(nullptr);
    encounter->TriggerEnter(nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the aphid scares Reduze back"), 2);
    EXPECT_FALSE(aphid->idling);

    encounter->OnActivateAbility();
    EXPECT_TRUE(aphid->idling);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(encounter)));

    engine::DestroyImmediate(encounter->gameObject());
    engine::DestroyImmediate(aphid->gameObject());
    for (const char* mark : {"Scared", "Success", "ScareShot", "SuccessShot"})
        engine::DestroyImmediate(engine::GameObject::Find(mark));
    log_.Clear();
    encounter = Encounter();
    Frames(1);
    EXPECT_TRUE(encounter->AphidBlockingWay->idling);
    EXPECT_FALSE(encounter->AphidBlockingWay->startWaiting);
    encounter->TriggerEnter(nullptr);
    encounter->OnActivateAbility();
    EXPECT_FALSE(log_.Contains("the aphid scares Reduze back"));
    EXPECT_FALSE(log_.Contains("the aphid makes way"));
}

} // namespace
} // namespace brisal::test
