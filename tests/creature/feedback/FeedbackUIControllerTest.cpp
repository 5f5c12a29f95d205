// The collection popup: each find counted and saved for the current region, its panel lines, and
// finds outside the five regions shown but not counted.

#include "creature/feedback/FeedbackUIController.h"
#include "core/flow/GameManager.h"
#include "core/save/Serializer.h"
#include "creature/fabrics/Fabric.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace brisal::test {
namespace {

class FeedbackUIControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game_ = engine::GameObject::Create("Game")->AddComponent<GameManager>();
        game_->SetEnabled(false);
        engine::GameObject* popup = engine::GameObject::Create("Popup");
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
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    GameManager* game_ = nullptr;
    FeedbackUIController* popup_ = nullptr;
    Fabric* fabric_ = nullptr;
};

TEST_F(FeedbackUIControllerTest, FindsAreCountedPerRegionFromTheSavedCountsAndShown) {
    Serializer::OnSave("fabricsFoundBeach", 4);
    Frames(1); // the first frame reads the saved counters
    struct Case {
        ProgressionState region;
        const char* key;
        int count;
        const char* countLine;
    };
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
    popup_->OnCollectNewMemory("");
    EXPECT_EQ(popup_->CollectableImage->texture, popup_->MemoryTexture);
    EXPECT_FALSE(popup_->TextDrop->enabled());
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundJungle"), 1);
    // An animal shows its picture's shadow.
    popup_->OnCollectNewAnimal("", nullptr);
    EXPECT_TRUE(popup_->ImageDrop->enabled());
}

TEST_F(FeedbackUIControllerTest, SnakesAreCountedForTheWholeGame) {
    Frames(1);
    game_->CurrentProgressionState = ProgressionState::Introduction;
    popup_->OnCollectNewSnake();
    game_->CurrentProgressionState = ProgressionState::Desert;
    popup_->OnCollectNewSnake();
    EXPECT_EQ(Serializer::OnLoadInt("snakesFound"), 2);
}

} // namespace
} // namespace brisal::test
