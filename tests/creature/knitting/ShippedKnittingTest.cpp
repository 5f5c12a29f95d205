// The shipped knitting script, played the way the brisal program plays an input script, from the
// README's progress store (Meadows, Rovuza met): the Elephant's legs knitted on, the head's red
// channel patched with Simple17, and on leaving only the changed flags and the patched key stored.
// On the way the pointer rests on an ability icon and on the animal buttons: the screen's icons,
// buttons and pictures answer it, and the controller's selection, as the shipped screen binds them.

#include "abilities/registry/AbilitiesDatabase.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "creature/knitting/KnittingMachineAbilityImageState.h"
#include "creature/knitting/KnittingMachineAnimalBlueprint.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace brisal::test {
namespace {

using S = KnittingMachineAbilityImageState;

// Every ability a part can bring, in the panel's order.
const std::vector<std::string> kAbilities = {"Run",   "Jump", "Push",   "Stamp", "Fly",
                                             "Heavy", "Use",  "PickUp", "Noise", "Sing"};

class ShippedKnittingTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("knitting"); }

    static KnittingMachineUIController* Screen() {
        return UIManager::Instance
                   ? dynamic_cast<KnittingMachineUIController*>(UIManager::Instance->KnittingMachineUIController.Get())
                   : nullptr;
    }
    static std::vector<engine::GameObject*> Children(engine::GameObject* parent) {
        std::vector<engine::GameObject*> children;
        for (engine::Transform* child : parent->transform()->Children())
            children.push_back(child->gameObject());
        return children;
    }
    static engine::GameObject* ChildNamed(engine::GameObject* parent, const std::string& name) {
        for (engine::GameObject* child : Children(parent))
            if (child->name() == name)
                return child;
        ADD_FAILURE() << "no " << name << " under " << parent->name();
        return nullptr;
    }
    /// The state of every icon on screen; icons of unknown abilities are not on it.
    static std::map<std::string, int> Icons(const KnittingMachineUIController& screen) {
        std::map<std::string, int> orders;
        for (engine::GameObject* icon : Children(screen.AbilityPanel))
            if (icon->activeInHierarchy())
                orders[icon->name()] = icon->GetComponent<S>()->OnGetOrder();
        return orders;
    }
    /// Whether each shown animal button blinks.
    static std::map<std::string, bool> Blinking(const KnittingMachineUIController& screen) {
        std::map<std::string, bool> blinking;
        for (engine::GameObject* button : Children(screen.AnimalList))
            if (button->activeInHierarchy())
                blinking[button->name()] =
                    button->GetComponent<KnittingMachineAnimalBlueprint>()->onHighlight;
        return blinking;
    }
    /// The ability pictures shown for the animal last pointed at, in their order.
    static std::vector<std::string> Pictures(const KnittingMachineUIController& screen) {
        std::vector<std::string> shown;
        for (const engine::Ref<engine::GameObject>& picture : screen.AbilityImages)
            if (picture && picture->activeInHierarchy())
                shown.push_back(picture->name());
        return shown;
    }
};

TEST_F(ShippedKnittingTest, TheScriptKnitsTheLegsPatchesTheHeadAndStoresWhatChanged) {
    ASSERT_TRUE(Play("knitting.txt", 200.0));
    ExpectInOrder({
        "[UIManager] Enter KnittingMachine KnittingMachine",
        "built from Legs_Elephant, Body_ElephantDamaged",
        "[KnittingMachineUIController] fabric Simple17 selected",
        "[UIManager] Exit KnittingMachine",
    });

    EXPECT_TRUE(Serializer::OnLoadBool("firstEnter"));
    EXPECT_TRUE(Serializer::OnLoadBool("Elephant_Legs"));
    EXPECT_TRUE(Serializer::OnLoadBool("ElephantDamaged_Body"));
    EXPECT_EQ(Serializer::OnLoadString("HeadRed"), "Simple17");
    EXPECT_EQ(Serializer::OnLoadString("ElephantDamaged_Legs"), "") << "only changed flags are written";
    // Nothing in the shipped data is refused, and no machine wait gives up.
    ExpectNoErrorsOrWarnings();

    // The next start on the same saves wears the knitted legs from the first build.
    StartProgram();
    ASSERT_TRUE(Play("main-menu.txt", 60.0));
    EXPECT_GT(Count("[CreatureController] 'Reduze': built from Legs_Elephant, Body_ElephantDamaged"), 0);
}

TEST_F(ShippedKnittingTest, TheRestingPointerBlinksTheAnimalsOfAnAbilityAndPreviewsAnAnimal) {
    std::map<std::string, bool> onStamp;
    std::vector<std::string> damagedPictures, elephantPictures;
    std::map<std::string, int> elephantPreview;
    ASSERT_TRUE(Play("knitting.txt", 200.0, [&] {
        const double now = Eng().Clock().unscaledTime;
        const KnittingMachineUIController* screen = Screen();
        if (!screen)
            return;
        if (onStamp.empty() && now >= 34.5)
            onStamp = Blinking(*screen);
        if (damagedPictures.empty() && now >= 37.5)
            damagedPictures = Pictures(*screen);
        if (elephantPictures.empty() && now >= 38.4) {
            elephantPictures = Pictures(*screen);
            elephantPreview = Icons(*screen);
        }
    }));

    // Both animals' legs bring Stamp (the Frog is not known: its button is not shown).
    EXPECT_EQ(onStamp, (std::map<std::string, bool>{{"Elephant", true}, {"ElephantDamaged", true}}));
    EXPECT_EQ(damagedPictures,
              (std::vector<std::string>{"Run", "Jump", "Push", "Stamp", "Use", "PickUp", "Noise"}));
    EXPECT_EQ(elephantPictures, (std::vector<std::string>{"Run", "Jump", "Push", "Stamp", "Heavy", "Use",
                                                          "PickUp", "Noise", "Sing"}));
    // Reduze wears ElephantDamaged whole: the Elephant would add Heavy and Sing, known from its
    // blueprint, and take nothing; Fly is not known yet and its icon is not on the screen at all.
    EXPECT_EQ(elephantPreview, (std::map<std::string, int>{{"Heavy", S::kToActivate},
                                                           {"Jump", S::kCurrent},
                                                           {"Noise", S::kCurrent},
                                                           {"PickUp", S::kCurrent},
                                                           {"Push", S::kCurrent},
                                                           {"Run", S::kCurrent},
                                                           {"Sing", S::kToActivate},
                                                           {"Stamp", S::kCurrent},
                                                           {"Use", S::kCurrent}}));
    ExpectInOrder(
        {"[KnittingMachineUIController] ElephantDamaged's ability pictures: Run, Jump, Push, Stamp, "
         "Use, PickUp, Noise",
         "[KnittingMachineUIController] Elephant's ability pictures: Run, Jump, Push, Stamp, Heavy, "
         "Use, PickUp, Noise, Sing"});

    // One icon per ability, each a button the controller can reach, with the ability's own
    // picture, and a second picture of each for the animals.
    const KnittingMachineUIController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const AbilitiesDatabase* registry = AbilitiesDatabase::Instance.Get();
    ASSERT_NE(registry, nullptr);
    std::map<std::string, const engine::Sprite*> registered;
    for (const ReduzeAbilityInfo& info : registry->ReduzeAbilities)
        registered[engine::EnumName(info.Name)] = info.Icon.get();
    std::vector<std::string> icons, pictures;
    for (engine::GameObject* icon : Children(screen->AbilityPanel)) {
        SCOPED_TRACE(icon->name());
        icons.push_back(icon->name());
        const auto* button = icon->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->interactable());
        ASSERT_NE(icon->GetComponent<S>()->iconImage.Get(), nullptr);
        ASSERT_NE(registered[icon->name()], nullptr);
        EXPECT_EQ(icon->GetComponent<S>()->iconImage->sprite.get(), registered[icon->name()]);
    }
    for (const engine::Ref<engine::GameObject>& picture : screen->AbilityImages) {
        ASSERT_TRUE(picture);
        SCOPED_TRACE(picture->name());
        pictures.push_back(picture->name());
        ASSERT_NE(picture->GetComponent<engine::Image>(), nullptr);
        EXPECT_EQ(picture->GetComponent<engine::Image>()->sprite.get(), registered[picture->name()]);
    }
    EXPECT_EQ(icons, kAbilities);
    EXPECT_EQ(pictures, kAbilities);
}

TEST_F(ShippedKnittingTest, UnderTheControllerTheSelectedIconOrAnimalPreviewsAsThePointerDoes) {
    ASSERT_TRUE(StartScript("knitting.txt"));
    ASSERT_FALSE(PlayUntil(32.8)); // the screen is open; the pointer rests off it, at the top right
    CharactersManager* hub = CharactersManager::Instance.Get();
    KnittingMachineUIController* screen = Screen();
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_TRUE(hub && screen && events);
    ASSERT_EQ(hub->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::InKnittingMachine);
    hub->CurrentControlScheme = E_ControlScheme::Controller;

    // Only the Elephant's body brings Heavy.
    events->SetSelectedGameObject(ChildNamed(screen->AbilityPanel, "Heavy"));
    Frames(1);
    EXPECT_EQ(Blinking(*screen),
              (std::map<std::string, bool>{{"Elephant", true}, {"ElephantDamaged", false}}));
    EXPECT_EQ(Icons(*screen).at("Heavy"), S::kInactive);

    events->SetSelectedGameObject(ChildNamed(screen->AnimalList, "Elephant"));
    Frames(1);
    EXPECT_EQ(Blinking(*screen),
              (std::map<std::string, bool>{{"Elephant", false}, {"ElephantDamaged", false}}));
    EXPECT_EQ(Icons(*screen).at("Heavy"), S::kToActivate);
    EXPECT_EQ(Icons(*screen).at("Sing"), S::kToActivate);
}

} // namespace
} // namespace brisal::test
