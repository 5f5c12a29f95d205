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
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// The bar with every button it can show at once (all of Reduze's abilities, the three notes open,
// Rovuza's three) on the 1600 x 900 screen the HUD is drawn for: each button lies whole inside
// the screen and none covers another, so each can be seen and clicked. The third note stood
// past the right edge.
TEST_F(ShippedHudTest, EveryBarButtonLiesInsideTheScreenAndNoneCoversAnother) {
    ASSERT_TRUE(UIManager::Instance && UIManager::Instance->GameUIController);
    GameUIController& hud = *UIManager::Instance->GameUIController;
    engine::Screen::SetResolution(1600, 900, engine::FullScreenMode::Windowed);
    std::vector<engine::GameObject*> buttons;
    for (engine::Ref<engine::GameObject>* button :
         {&hud.UseButton, &hud.PushButton, &hud.FlyButton, &hud.JumpButton, &hud.StampButton, &hud.PickupButton,
          &hud.NoiseButton, &hud.SingButton, &hud.Sing1Button, &hud.Sing2Button, &hud.Sing3Button}) {
        ASSERT_TRUE(*button);
        (*button)->SetActive(true);
        buttons.push_back(button->Get());
    }
    ASSERT_TRUE(hud.RovuzaAbilityButtons);
    engine::Transform* rovuza = hud.RovuzaAbilityButtons->transform();
    ASSERT_EQ(rovuza->childCount(), 3);
    for (int i = 0; i < rovuza->childCount(); ++i) {
        rovuza->GetChild(i)->gameObject()->SetActive(true);
        buttons.push_back(rovuza->GetChild(i)->gameObject());
    }
    Frames(2);

    struct Box {
        engine::GameObject* button;
        float left, bottom, right, top;
    };
    std::vector<Box> boxes;
    for (engine::GameObject* button : buttons) {
        auto* rect = button->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << button->name();
        Box box{button, 1e9f, 1e9f, -1e9f, -1e9f};
        for (const engine::Vector3& corner : rect->GetWorldCorners()) {
            box.left = std::min(box.left, corner.x);
            box.right = std::max(box.right, corner.x);
            box.bottom = std::min(box.bottom, corner.y);
            box.top = std::max(box.top, corner.y);
        }
        EXPECT_TRUE(box.left >= 0.0f && box.right <= 1600.0f && box.bottom >= 0.0f && box.top <= 900.0f)
            << button->name() << " spans x " << box.left << ".." << box.right << ", y " << box.bottom << ".."
            << box.top << " of the 1600 x 900 screen";
        boxes.push_back(box);
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const bool overlap = std::min(a.right, b.right) > std::max(a.left, b.left) &&
                                 std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
            EXPECT_FALSE(overlap) << a.button->name() << " covers " << b.button->name();
        }
}

} // namespace
} // namespace brisal::test
