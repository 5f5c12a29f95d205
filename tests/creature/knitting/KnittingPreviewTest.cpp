// The knitting screen's ability preview: icon states rebuilt from the worn and known abilities, the
// preview of an animal and of one slot (only resting states move, and go back on leaving), the
// blinking of the buttons that grant a pointed ability, their fade-back, and the icon's fade.

#include "creature/knitting/KnittingMachineAbilityImageState.h"
#include "creature/knitting/KnittingMachineAnimalBlueprint.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "tests/creature/assembly/ReduzeBuilderFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <map>

namespace brisal::test {
namespace {

using A = E_ReduzeAbility;
using S = KnittingMachineAbilityImageState;

void ExpectNear(const engine::Color& actual, const engine::Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class KnittingPreviewTest : public ReduzeBuilderTest {
protected:
    void SetUp() override {
        ReduzeBuilderTest::SetUp();
        // Reduze wears the Elephant whole: Run from its legs, Push from its body.
        AddAnimal("Elephant", {{E_BodyPart::Legs, {A::Run}}, {E_BodyPart::Body, {A::Push}}});
        AddAnimal("Frog", {{E_BodyPart::Legs, {A::Jump}}, {E_BodyPart::Head, {A::Push, A::Fly}}});
        MakeParts();
        for (BodyPartInfo& entry : parts_->BodyParts) {
            entry.Used = entry.Name == "Elephant";
            entry.Known = true;
        }
        parts_->CurrentAbilities = {A::Run, A::Push};
        abilities_->knownAbilities = {"Run", "Push", "Jump", "Fly"};

        engine::GameObject* screen = Child(root_, "Knitting");
        ui_screen_ = screen->AddComponent<KnittingMachineUIController>();
        ui_screen_->AbilityPanel = Child(screen, "AbilityPanel");
        // "Stamp" is an ability the player does not know; "Dance" is none at all.
        for (const char* name : {"Run", "Push", "Jump", "Fly", "Stamp", "Dance"}) {
            engine::GameObject* icon = Child(ui_screen_->AbilityPanel, name);
            icon->AddComponent<engine::Image>();
            Child(icon, "Icon")->AddComponent<engine::Image>();
            icons_[name] = icon->AddComponent<S>();
        }
        ui_screen_->AnimalList = Child(screen, "AnimalList");
        for (const char* animal : {"Elephant", "Frog"})
            buttons_[animal] = Blueprint(ui_screen_->AnimalList, animal);
        slots_[E_BodyPart::Legs] = Blueprint(screen, "Legs");
        slots_[E_BodyPart::Head] = Blueprint(screen, "Head");
        ui_screen_->BlueprintLegsSprite =
            slots_[E_BodyPart::Legs]->gameObject()->GetComponent<engine::Image>();
        ui_screen_->BlueprintHeadSprite =
            slots_[E_BodyPart::Head]->gameObject()->GetComponent<engine::Image>();
        ui_screen_->OnSetAbilityPanel();
        Frames(1); // the screen's first frame: both animals' buttons shown
    }

    static KnittingMachineAnimalBlueprint* Blueprint(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* object = Child(parent, name);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        return object->AddComponent<KnittingMachineAnimalBlueprint>();
    }
    std::map<std::string, int> Orders() const {
        std::map<std::string, int> orders;
        for (const auto& [name, icon] : icons_)
            orders[name] = icon->OnGetOrder();
        return orders;
    }

    KnittingMachineUIController* ui_screen_ = nullptr;
    std::map<std::string, S*> icons_;
    std::map<std::string, KnittingMachineAnimalBlueprint*> buttons_;
    std::map<E_BodyPart, KnittingMachineAnimalBlueprint*> slots_;
};

TEST_F(KnittingPreviewTest, RebuildShowsWornAndKnownAbilitiesAndHidesTheUnknown) {
    const std::map<std::string, int> expected = {{"Run", S::kCurrent},   {"Push", S::kCurrent},
                                                 {"Jump", S::kInactive}, {"Fly", S::kInactive},
                                                 {"Stamp", S::kHidden},  {"Dance", S::kHidden}};
    EXPECT_EQ(Orders(), expected);
    EXPECT_EQ(icons_["Stamp"]->colorLerp, ui_screen_->AbilityHidden);
    // The unknown icons are gone whole, out of the controller's reach as well as out of sight.
    for (const char* name : {"Stamp", "Dance"})
        EXPECT_FALSE(icons_[name]->gameObject()->activeSelf()) << name;
    EXPECT_TRUE(icons_["Jump"]->gameObject()->activeSelf());
    EXPECT_TRUE(icons_["Jump"]->iconImage->gameObject()->activeInHierarchy());

    // Knowing the ability later shows it at the next rebuild, its picture with it.
    abilities_->knownAbilities.push_back("Stamp");
    ui_screen_->OnSetAbilityPanel();
    EXPECT_EQ(icons_["Stamp"]->OnGetOrder(), S::kInactive);
    EXPECT_TRUE(icons_["Stamp"]->gameObject()->activeSelf());
    EXPECT_TRUE(icons_["Stamp"]->iconImage->gameObject()->activeInHierarchy());
}

TEST_F(KnittingPreviewTest, AnimalPreviewMovesOnlyRestingStatesAndGoesBack) {
    const std::map<std::string, int> rebuilt = Orders();
    struct Case {
        const char* animal;
        std::map<std::string, int> orders; // after the preview
    };
    const Case cases[] = {
        // Reduze is made of it entirely: nothing changes.
        {"Elephant", rebuilt},
        // Jump and Fly would come (3 -> 1), Run would go (0 -> 2), Push stays, the unknown untouched.
        {"Frog",
         {{"Run", S::kToDeActivate},
          {"Push", S::kCurrent},
          {"Jump", S::kToActivate},
          {"Fly", S::kToActivate},
          {"Stamp", S::kHidden},
          {"Dance", S::kHidden}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animal);
        ui_screen_->OnPointerEnterBlueprint(buttons_[c.animal]->gameObject());
        EXPECT_EQ(Orders(), c.orders);
        EXPECT_EQ(buttons_[c.animal]->thisImage->color, buttons_[c.animal]->_white);
        ui_screen_->OnPointerExitBlueprint();
        EXPECT_EQ(Orders(), rebuilt);
    }

    // A second preview leaves the icons the first one moved.
    ui_screen_->OnPointerEnterBlueprint(buttons_["Frog"]->gameObject());
    ui_screen_->OnPointerEnterBlueprint(buttons_["Elephant"]->gameObject());
    EXPECT_EQ(icons_["Run"]->OnGetOrder(), S::kToDeActivate);
    EXPECT_EQ(icons_["Jump"]->OnGetOrder(), S::kToActivate);
    ui_screen_->OnPointerExitBlueprint();
    EXPECT_EQ(icons_["Run"]->colorLerp, ui_screen_->AbilityCurrent);
}

TEST_F(KnittingPreviewTest, SlotPreviewCountsTheChosenPartAndTheOtherWornParts) {
    ui_screen_->currentSelectedAnimal = "Frog";
    // The Frog's legs grant Jump; the Elephant's legs were the only source of Run.
    ui_screen_->OnPointerEnterSpecificBlueprint(slots_[E_BodyPart::Legs]->gameObject());
    EXPECT_EQ(icons_["Jump"]->OnGetOrder(), S::kToActivate);
    EXPECT_EQ(icons_["Run"]->OnGetOrder(), S::kToDeActivate);
    EXPECT_EQ(icons_["Push"]->OnGetOrder(), S::kCurrent) << "still granted by the worn body";
    EXPECT_EQ(icons_["Fly"]->OnGetOrder(), S::kInactive) << "the Frog's head is not this slot";
    ui_screen_->OnPointerExitSpecificBlueprint();

    // An object not named like a slot previews nothing.
    engine::GameObject* other = Child(root_, "Tail");
    ui_screen_->OnPointerEnterSpecificBlueprint(other);
    EXPECT_EQ(icons_["Run"]->OnGetOrder(), S::kCurrent);
    EXPECT_EQ(icons_["Jump"]->OnGetOrder(), S::kInactive);
}

TEST_F(KnittingPreviewTest, PointedAbilityBlinksTheAnimalsOrTheChosenAnimalsSlots) {
    ui_screen_->OnPointerEnterAbility(icons_["Push"]->gameObject());
    EXPECT_TRUE(buttons_["Elephant"]->onHighlight);
    EXPECT_TRUE(buttons_["Frog"]->onHighlight);
    EXPECT_FALSE(buttons_["Frog"]->thisButton->enabled()) << "a blinking button cannot be pressed";
    ui_screen_->OnPointerExitAbility();
    EXPECT_FALSE(buttons_["Elephant"]->onHighlight);
    EXPECT_FALSE(buttons_["Frog"]->onHighlight);

    ui_screen_->isBodyPartSelector = true;
    ui_screen_->currentSelectedAnimal = "Frog";
    ui_screen_->OnPointerEnterAbility(icons_["Jump"]->gameObject());
    EXPECT_TRUE(slots_[E_BodyPart::Legs]->onHighlight);
    EXPECT_FALSE(slots_[E_BodyPart::Head]->onHighlight);
    EXPECT_FALSE(buttons_["Frog"]->onHighlight) << "the selector is open: slots blink, not animals";
    ui_screen_->OnPointerExitAbility();
    EXPECT_FALSE(slots_[E_BodyPart::Legs]->onHighlight);

    // No ability by that name: nothing blinks.
    ui_screen_->OnPointerEnterAbility(icons_["Dance"]->gameObject());
    for (const auto& [name, button] : buttons_)
        EXPECT_FALSE(button->onHighlight) << name;
}

TEST_F(KnittingPreviewTest, BlinkFadesBackAndFreesTheButtonWhateverTheRestingOpacity) {
    struct Case {
        float greyAlpha;
    };
    // The second resting colour is at or above the threshold: only its nearness can end the fade.
    for (const Case c : {Case{0.0f}, Case{0.5f}}) {
        SCOPED_TRACE(c.greyAlpha);
        KnittingMachineAnimalBlueprint* blink = buttons_["Frog"];
        blink->_grey = engine::Color(0.4f, 0.4f, 0.4f, c.greyAlpha);
        blink->OnHighlight();
        Frames(30);
        const engine::Color lit = blink->thisImage->color;
        EXPECT_GT(lit.a, c.greyAlpha) << "half a second into the blink it is brighter than rest";
        EXPECT_FALSE(blink->thisButton->enabled());
        blink->OnNormal();
        Frames(1);
        EXPECT_FALSE(blink->thisButton->enabled()) << "still fading back";
        bool freed = false;
        for (int i = 0; i < 120 && !freed; ++i) {
            Frames(1);
            freed = blink->thisButton->enabled();
        }
        EXPECT_TRUE(freed);
        EXPECT_EQ(blink->thisImage->color, blink->_grey);
    }
}

TEST_F(KnittingPreviewTest, IconFadesToItsStateColourAndItsPictureFollowsTheOpacity) {
    S* icon = icons_["Jump"];
    icon->iconImage->color = engine::Color(0.2f, 0.7f, 0.9f, 1.0f);
    icon->thisImage->color = engine::Color::White;
    icon->OnSetState(engine::Color(1.0f, 0.0f, 0.0f, 0.25f), S::kToActivate);
    Frames(12); // past 1 / 7.5 s
    EXPECT_GT(icon->time, 1.0f);
    ExpectNear(icon->thisImage->color, engine::Color(1.0f, 0.0f, 0.0f, 0.25f));
    ExpectNear(icon->iconImage->color, engine::Color(0.2f, 0.7f, 0.9f, 0.25f));
}

TEST_F(KnittingPreviewTest, AnimalInfoShowsOnlyThePicturesItsPartsGrant) {
    for (const char* name : {"Jump", "Run", "Fly"})
        ui_screen_->AbilityImages.push_back(Child(root_, name));
    ui_screen_->OnShowAllAnimalAbilityInfo(buttons_["Frog"]->gameObject());
    std::map<std::string, bool> shown;
    for (const auto& picture : ui_screen_->AbilityImages)
        shown[picture->name()] = picture->activeSelf();
    EXPECT_EQ(shown, (std::map<std::string, bool>{{"Fly", true}, {"Jump", true}, {"Run", false}}));
}

} // namespace
} // namespace brisal::test
