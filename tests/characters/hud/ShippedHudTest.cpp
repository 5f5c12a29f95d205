#include "abilities/buttons/ReduzeAbility_Button.h"
#include "abilities/registry/AbilitiesDatabase.h"
#include "abilities/registry/PickupDatabase.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "core/flow/GameManager.h"
#include "creature/feedback/FeedBackIcon.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace brisal::test {
namespace {

// The shipped persistent root in play: its registries, its HUD and the hub's share of both.
class ShippedHudTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
        auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
        ASSERT_TRUE(prefab);
        engine::Instantiate(*prefab);
        Frames(2);
        ASSERT_TRUE(GameManager::Instance);
        GameManager::Instance->CurrentGameState = GameState::IsGame;
        Frames(30);
    }

    TempFolder temp_;
};

TEST_F(ShippedHudTest, TheRegistriesAndTheHubGetEveryRecordButtonAndSlot) {
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);

    ASSERT_TRUE(AbilitiesDatabase::Instance);
    EXPECT_EQ(AbilitiesDatabase::Instance->ReduzeAbilities.size(), 13u);
    EXPECT_EQ(AbilitiesDatabase::Instance->RovuzaAbilities.size(), 3u);
    for (const auto& record : AbilitiesDatabase::Instance->ReduzeAbilities)
        EXPECT_TRUE(record.Icon) << engine::EnumName(record.Name);

    ASSERT_TRUE(PickupDatabase::Instance);
    ASSERT_EQ(PickupDatabase::Instance->Pickups.size(), 10u);
    for (const PickupInfo& item : PickupDatabase::Instance->Pickups) {
        EXPECT_TRUE(item.PickupPrefab) << item.PickupName;
        EXPECT_TRUE(item.PickupIcon) << item.PickupName;
    }

    CharactersManager& hub = *CharactersManager::Instance;
    // Eleven bar buttons (the sing button only opens the notes) and ten wheel buttons.
    EXPECT_EQ(hub.AllButtons.size(), 21u);
    ASSERT_EQ(hub.FeedBackIcons.size(), 3u);
    for (const auto& slot : hub.FeedBackIcons)
        EXPECT_TRUE(slot);
}

// Whatever lies over the bar in the canvas must let the pointer through: a click on a button's
// centre reaches that button first.
TEST_F(ShippedHudTest, AClickOnEachBarButtonReachesThatButton) {
    ASSERT_TRUE(UIManager::Instance && UIManager::Instance->GameUIController);
    GameUIController& hud = *UIManager::Instance->GameUIController;
    const std::pair<const char*, engine::Ref<engine::GameObject>*> bar[] = {
        {"RunButton", &hud.RunButton},     {"UseButton", &hud.UseButton},     {"PushButton", &hud.PushButton},
        {"FlyButton", &hud.FlyButton},     {"JumpButton", &hud.JumpButton},   {"StampButton", &hud.StampButton},
        {"PickupButton", &hud.PickupButton}, {"NoiseButton", &hud.NoiseButton}, {"SingButton", &hud.SingButton},
        {"Sing1Button", &hud.Sing1Button}, {"Sing2Button", &hud.Sing2Button}, {"Sing3Button", &hud.Sing3Button},
    };
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    for (const auto& [field, button] : bar) {
        ASSERT_TRUE(*button) << field;
        EXPECT_TRUE((*button)->GetComponent<ReduzeAbility_Button>()) << field;
        const engine::Vector3 centre = (*button)->transform()->position();
        const auto hits = events->RaycastAll(engine::Vector2(centre.x, centre.y));
        ASSERT_FALSE(hits.empty()) << field;
        engine::GameObject* top = hits.front().gameObject.Get();
        ASSERT_NE(top, nullptr) << field;
        EXPECT_EQ(top, button->Get()) << field << " is covered by '" << top->name() << "'";
    }
}

// A rebuild hides the bar's three notes behind the sing button; its click opens them (and sings
// nothing itself), so that a creature of any parts can sing to the animals from the bar.
TEST_F(ShippedHudTest, TheSingButtonOpensTheBarsThreeNotesAfterARebuild) {
    ASSERT_TRUE(UIManager::Instance && UIManager::Instance->GameUIController);
    GameUIController& hud = *UIManager::Instance->GameUIController;
    hud.OnUpdateReduzeAbilityButtons();
    const engine::Ref<engine::GameObject>* notes[] = {&hud.Sing1Button, &hud.Sing2Button, &hud.Sing3Button};
    for (const auto* note : notes)
        ASSERT_FALSE((*note)->activeInHierarchy()) << (*note)->name();
    ASSERT_TRUE(hud.SingButton->activeInHierarchy());

    hud.SingButton->GetComponent<engine::Button>()->Press();
    for (const auto* note : notes)
        EXPECT_TRUE((*note)->activeInHierarchy()) << (*note)->name();
    EXPECT_FALSE(CharactersManager::Instance->sing);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
