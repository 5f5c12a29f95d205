// The collection popup: each find counted and saved for the current region, its panel lines, and
// finds outside the five regions shown but not counted; the find and completion sounds and the
// achievements of a region and of the whole game.

#include "creature/feedback/FeedbackUIController.h"
#include "core/flow/GameManager.h"
#include "core/platform/AchievementsAPI.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioManager.h"
#include "creature/fabrics/Fabric.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <vector>

namespace brisal::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Id = achievementIDs;

// The game services as the popup sees them: every achievement submitted, in order.
class RecordedAchievements : public IPlatformAchievements {
public:
    // Reports success at once and ends without waiting for a frame; the co_return is what makes
    // the body a coroutine, as the return type needs.
    engine::Routine Initialize(std::function<void(bool)> onDone) override {
        onDone(true);
        co_return;
    }
    void UnlockAchievement(achievementIDs id) override { unlocked.push_back(id); }
    void Shutdown() override {}
    std::vector<achievementIDs> unlocked;
};

// Sets up the popup with the neighbours it works through: an audio source whose voices can be read
// back, a game manager that holds the current region, and a recorder in place of the achievement
// service. The popup's counters are open fields, so a test can put a region just below its total
// instead of collecting dozens of fabrics.
class FeedbackUIControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        achievements_ = std::make_shared<RecordedAchievements>();
        // The achievement service is static state that outlives the fixture, so TearDown has to
        // reset it or the next test would submit to this recorder.
        AchievementsAPI::platformAchievementManager = achievements_;
        AchievementsAPI::IsReady = true;
        engine::GameObject* sound = engine::GameObject::Create("Sound");
        sfx_ = sound->AddComponent<engine::AudioSource>();
        // Keeps the source silent by itself, so that the voices read later come from finds.
        sfx_->playOnAwake = false;
        sound->AddComponent<AudioManager>()->SoundFXSource = sfx_;
        sound->AddComponent<engine::AudioListener>();
        game_ = engine::GameObject::Create("Game")->AddComponent<GameManager>();
        // Switched off before any frame, as the tests set CurrentProgressionState by hand and use
        // the manager just to hold it.
        game_->SetEnabled(false);
        engine::GameObject* popup = engine::GameObject::Create("Popup");
        // The popup is wired by hand and no frame runs in here, so a test can still store counts
        // for the popup to read on its first frame.
        popup_ = popup->AddComponent<FeedbackUIController>();
        popup_->CollectableImage = Child(popup, "Image")->AddComponent<engine::RawImage>();
        popup_->CollectableName = Child(popup, "Name")->AddComponent<engine::Text>();
        popup_->CollectableCount = Child(popup, "Count")->AddComponent<engine::Text>();
        popup_->TextDrop = Child(popup, "TextDrop")->AddComponent<engine::Image>();
        popup_->ImageDrop = Child(popup, "ImageDrop")->AddComponent<engine::Image>();
        popup_->MemoryTexture = std::make_shared<engine::Texture2D>(4, 4);
        fabric_ = engine::GameObject::Create("Leather27")->AddComponent<Fabric>();
        fabric_->Name = "Leather";
        fabric_->Albedo = std::make_shared<engine::Texture2D>(4, 4);
        popup_->CollectableFabricsSFX = engine::AudioClip::Create("FoundFabric", 1.0);
        popup_->CollectableCompleteFabricsSFX = engine::AudioClip::Create("CompleteFabric", 1.0);
        popup_->CollectableMemoriesSFX = engine::AudioClip::Create("FoundMemory", 1.0);
        popup_->CollectableCompleteMemoriesSFX = engine::AudioClip::Create("CompleteMemory", 1.0);
    }
    void TearDown() override {
        // Done before the base fixture is torn down, so the static service is let go first.
        AchievementsAPI::ResetForTests();
        EngineTest::TearDown();
    }
    /// The one-shots the last find started (each at 0.6), then stopped for the next find.
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const engine::AudioVoice& voice : engine::AudioMixer::Current()->VoicesOf(*sfx_)) {
            EXPECT_FLOAT_EQ(voice.volume, 0.6f) << voice.clip;
            names.push_back(voice.clip);
        }
        // Without the stop, a clip of one second would still be sounding at the next find and be
        // listed again, since no frames pass between the finds.
        sfx_->Stop();
        return names;
    }
    /// Every region's fabric counter at its total but the Meadows'.
    void OtherRegionsFull() {
        // Each value is the region's own total. The Meadows are left out because the cases vary
        // that counter around its total of 30.
        popup_->fabricsFoundPinkHills = 30;
        popup_->fabricsFoundBeach = 28;
        popup_->fabricsFoundJungle = 30;
        popup_->fabricsFoundDesert = 29;
    }
    std::shared_ptr<RecordedAchievements> achievements_;
    engine::AudioSource* sfx_ = nullptr;
    GameManager* game_ = nullptr;
    FeedbackUIController* popup_ = nullptr;
    Fabric* fabric_ = nullptr;
};

TEST_F(FeedbackUIControllerTest, FindsAreCountedPerRegionFromTheSavedCountsAndShown) {
    // Stored before the first frame, so the popup starts the Beach at 4 and the find below makes
    // it 5.
    Serializer::OnSave("fabricsFoundBeach", 4);
    Frames(1); // the first frame reads the saved counters
    struct Case {
        ProgressionState region;
        const char* key;
        int count;
        const char* countLine;
    };
    // The number after the two spaces is the region's total. The Introduction is none of the five
    // regions, so it has no key and shows 0 of 0, while the name and picture are filled in as
    // usual.
    const Case cases[] = {
        {ProgressionState::Meadows, "fabricsFoundMeadows", 1, "1  30"},
        {ProgressionState::Beach, "fabricsFoundBeach", 5, "5  28"},
        {ProgressionState::Desert, "fabricsFoundDesert", 1, "1  29"},
        {ProgressionState::Introduction, nullptr, 0, "0  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countLine);
        game_->CurrentProgressionState = c.region;
        popup_->OnCollectNewFabric(fabric_);
        // Without a key there is no stored counter to compare; the panel is checked all the same.
        if (c.key) {
            EXPECT_EQ(Serializer::OnLoadInt(c.key), c.count);
        }
        EXPECT_EQ(popup_->CollectableCount->text, c.countLine);
        EXPECT_EQ(popup_->CollectableName->text, "Leather");
        EXPECT_EQ(popup_->CollectableImage->texture, fabric_->Albedo);
        EXPECT_TRUE(popup_->TextDrop->enabled());
        EXPECT_FALSE(popup_->ImageDrop->enabled());
    }

    // A memory with no name: its picture, no name line.
    game_->CurrentProgressionState = ProgressionState::Jungle;
    // The region was changed just before, which shows that memories go to a counter of their own
    // for the current region.
    popup_->OnCollectNewMemory("");
    EXPECT_EQ(popup_->CollectableImage->texture, popup_->MemoryTexture);
    EXPECT_FALSE(popup_->TextDrop->enabled());
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundJungle"), 1);
    // An animal shows its picture's shadow.
    popup_->OnCollectNewAnimal("", nullptr);
    EXPECT_TRUE(popup_->ImageDrop->enabled());
}

// The completion recurs with every find once a region is full; the whole game's achievement only
// when every region's counter is exactly at its total, also for a find outside the regions.
TEST_F(FeedbackUIControllerTest, CompletionsRecurAndTheWholeGameNeedsEveryRegionExactlyFull) {
    // This frame has to come before the counters are set by hand, because the popup loads the
    // saved counts in it and would overwrite them.
    Frames(1);
    struct Case {
        ProgressionState state;
        int meadowsBefore;
        const char* sound;
        std::vector<Id> achievements;
    };
    // The find is counted before the totals are compared. From 28 the Meadows reach 29 and are not
    // full; from 29 they reach 30, which completes the region and the game; from 30 they reach 31,
    // still a full region but no longer exactly 30, so the game's achievement is left out. In the
    // Introduction nothing is added, so 30 stays exact and 31 stays past it, and the completion
    // sound plays in both.
    const Case cases[] = {
        {ProgressionState::Meadows, 28, "FoundFabric", {}},
        {ProgressionState::Meadows, 29, "CompleteFabric", {Id::Meadows_Fabrics, Id::All_Fabrics}},
        {ProgressionState::Meadows, 30, "CompleteFabric", {Id::Meadows_Fabrics}},
        {ProgressionState::Introduction, 30, "CompleteFabric", {Id::All_Fabrics}},
        {ProgressionState::Introduction, 31, "CompleteFabric", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::EnumName(c.state) << " " << c.meadowsBefore);
        // Sets the other four counters afresh, so that the outcome of a case depends on the
        // Meadows and the current state alone.
        OtherRegionsFull();
        popup_->fabricsFoundMeadows = c.meadowsBefore;
        achievements_->unlocked.clear();
        game_->CurrentProgressionState = c.state;
        popup_->OnCollectNewFabric(fabric_);
        EXPECT_THAT(Sounds(), ElementsAre(c.sound));
        EXPECT_THAT(achievements_->unlocked, ElementsAreArray(c.achievements));
    }

    // Each kind has its own sounds and achievements.
    achievements_->unlocked.clear();
    game_->CurrentProgressionState = ProgressionState::Desert;
    // From 3 the first memory makes 4 and gets the ordinary sound; the second makes 5, the
    // Desert's total. The other regions hold no full set of memories, so the achievement for the
    // whole game does not join in.
    popup_->memoriesFoundDesert = 3;
    popup_->OnCollectNewMemory("");
    EXPECT_THAT(Sounds(), ElementsAre("FoundMemory"));
    popup_->OnCollectNewMemory("");
    EXPECT_THAT(Sounds(), ElementsAre("CompleteMemory"));
    EXPECT_THAT(achievements_->unlocked, ElementsAre(Id::Desert_Memories));
}

TEST_F(FeedbackUIControllerTest, AScanWithoutAFabricCountsAndShowsNothing) {
    Frames(1);
    // A marker text: if the popup filled its panel for the missing fabric, the line would no
    // longer read this.
    popup_->CollectableCount->text = "before";
    popup_->OnCollectNewFabric(nullptr);
    EXPECT_EQ(popup_->fabricsFoundMeadows, 0);
    EXPECT_EQ(Serializer::OnLoadInt("fabricsFoundMeadows"), 0);
    EXPECT_EQ(popup_->CollectableCount->text, "before");
    EXPECT_TRUE(Sounds().empty());
    // The call is refused with a single error that names the method, and the counter, the store
    // and the sounds stay as they were.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "OnCollectNewFabric"), 1);
}

TEST_F(FeedbackUIControllerTest, SnakesAreCountedForTheWholeGameAndTheFifthSubmitsItsAchievement) {
    // With 3 stored, the find in the Introduction makes 4 although it lies outside the regions,
    // and the one in the Desert makes 5.
    Serializer::OnSave("snakesFound", 3);
    Frames(1);
    game_->CurrentProgressionState = ProgressionState::Introduction;
    popup_->OnCollectNewSnake();
    EXPECT_TRUE(achievements_->unlocked.empty());
    game_->CurrentProgressionState = ProgressionState::Desert;
    popup_->OnCollectNewSnake();
    EXPECT_EQ(Serializer::OnLoadInt("snakesFound"), 5);
    EXPECT_THAT(achievements_->unlocked, ElementsAre(Id::All_Snakes));
    // The record is not cleared here, so the list still holding one entry proves that the
    // achievement is tied to the fifth snake exactly, not to five or more.
    popup_->OnCollectNewSnake();
    EXPECT_THAT(achievements_->unlocked, ElementsAre(Id::All_Snakes)) << "the sixth submits nothing";
    EXPECT_TRUE(Sounds().empty()) << "a snake has no popup and no sound";
}

} // namespace
} // namespace brisal::test
