// The auto-saved position and the hub's saving of the player location.

#include "core/save/AutoSaveLocation.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/save/SaveFeedback.h"
#include "core/save/Serializer.h"
#include "tests/support/EngineFixture.h"
#include "tests/core/save/SaveStoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// OnLoadVector3 gives this back for a key that holds nothing, so the tests below read it as "no
// save happened".
const engine::Vector3 kNoLocation(-9999, -9999, -9999);

// Compares each component within 0.001, because an angle set through a quaternion need not come
// back as exactly 90. All three checks run even when the first one fails.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class AutoSaveLocationTest : public EngineTest {
protected:
    // The fake file system and the save root go in before any component exists, so the components
    // start up against the in-memory store. The hub's fields are then wired by hand, as a scene
    // would do it.
    void SetUp() override {
        EngineTest::SetUp();
        SerializerAPI::SetFileSystemForTests(&files_);
        engine::Platform::SetPersistentDataPath(kSaveRoot.string());

        indicator_ = engine::GameObject::Create("SaveIndicator");
        // Starts hidden, so that an active indicator after a save can only mean that the save
        // showed it.
        indicator_->SetActive(false);
        indicator_->AddComponent<engine::CanvasGroup>();
        SaveFeedback* feedback = indicator_->AddComponent<SaveFeedback>();
        feedback->thisGroup = indicator_->GetComponent<engine::CanvasGroup>();

        reduze_ = engine::GameObject::Create("Reduze");
        reduze_->transform()->SetPosition({1, 2, 3});
        reduze_->transform()->SetRotation(engine::QuaternionMath::Euler(0, 90, 0));

        hub_ = engine::GameObject::Create("DontDestroyOnLoad")->AddComponent<CharactersManager>();
        hub_->ReduzeLocation = reduze_->AddComponent<ReduzeLocations>();
        movement_ = reduze_->AddComponent<PlayerMovementController>();
        hub_->ThisSaveFeedBack = feedback;

        trigger_ = engine::GameObject::Create("AutoSave")->AddComponent<AutoSaveLocation>();
        // Runs after the wiring, so the first frame already sees a complete hub.
        Frames(1);
    }
    // Delivers the trigger message by name with Reduze as its argument, so no colliders or physics
    // step are needed.
    void Enter() { trigger_->gameObject()->SendMessage("TriggerEnter", engine::Value(reduze_)); }

    FakeFileSystem files_; // outlives the stores' timers, which the reset stops
    // Members are destroyed in reverse order of declaration, so this one goes before files_.
    // Swapping the two would take the file system away first.
    SaveStoreReset reset_;
    engine::GameObject* indicator_ = nullptr;
    engine::GameObject* reduze_ = nullptr;
    CharactersManager* hub_ = nullptr;
    PlayerMovementController* movement_ = nullptr;
    AutoSaveLocation* trigger_ = nullptr;
};

TEST_F(AutoSaveLocationTest, SavesThePositionOncePerLoad) {
    EXPECT_EQ(trigger_->gameObject()->layer(), 2);
    Enter();
    ExpectNear(Serializer::OnLoadVector3("PlayerLocation"), {1, 2, 3});
    ExpectNear(Serializer::OnLoadVector3("PlayerRotation"), {0, 90, 0});
    EXPECT_TRUE(indicator_->activeSelf());
    EXPECT_FALSE(trigger_->enabled());

    // A new position makes a second save visible: the store would then hold {7, 8, 9} instead of
    // {1, 2, 3}.
    reduze_->transform()->SetPosition({7, 8, 9});
    Enter();
    ExpectNear(Serializer::OnLoadVector3("PlayerLocation"), {1, 2, 3});
}

// Calls the hub directly, so the refusal to save in flight has to come from the hub's own path and
// not from the trigger.
TEST_F(AutoSaveLocationTest, NothingIsSavedNorShownWhileReduzeFlies) {
    movement_->isFlying = true;
    hub_->OnSavePlayerLocation();
    EXPECT_EQ(Serializer::OnLoadVector3("PlayerLocation"), kNoLocation);
    EXPECT_FALSE(indicator_->activeSelf());
}

TEST_F(AutoSaveLocationTest, WithoutAHubItLogsAndStaysArmed) {
    // Destroyed at once rather than at the end of a frame, so Instance is already null when the
    // trigger fires.
    engine::DestroyImmediate(hub_->gameObject());
    EXPECT_EQ(CharactersManager::Instance.Get(), nullptr);
    Enter();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "[AutoSaveLocation] 'AutoSave': no CharactersManager"), 1);
    // The trigger disables itself only after a save, so a failed attempt leaves it able to save on
    // a later entry.
    EXPECT_TRUE(trigger_->enabled());
    EXPECT_EQ(Serializer::OnLoadVector3("PlayerLocation"), kNoLocation);
}

// Covers both ways a duplicate could disturb the instance: by taking it over when created, and by
// clearing it when destroyed.
TEST_F(AutoSaveLocationTest, TheFirstHubStaysTheInstance) {
    EXPECT_EQ(CharactersManager::Instance.Get(), hub_);
    CharactersManager* second = engine::GameObject::Create("Second")->AddComponent<CharactersManager>();
    EXPECT_EQ(CharactersManager::Instance.Get(), hub_);
    engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(CharactersManager::Instance.Get(), hub_);
}

TEST_F(AutoSaveLocationTest, AHubWithoutReduzeSavesNothing) {
    // The scene loader reports the unset field; the save itself stays quiet.
    hub_->ReduzeLocation = nullptr;
    hub_->OnSavePlayerLocation();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "ReduzeLocation"), 0);
    EXPECT_EQ(Serializer::OnLoadVector3("PlayerLocation"), kNoLocation);
}

} // namespace
} // namespace brisal::test
