// The three ability-available icons: Reduze's nearest markers first, the drop icon for a drop
// place, Rovuza's markers in the slots left free, and no neighbour showing the same icon twice.

#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/registry/AbilitiesDatabase.h"
#include "creature/feedback/FeedBackIcon.h"
#include "tests/characters/hub/ReduzeAbilitiesFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using ::testing::ElementsAre;

// Adds to the shared Reduze fixture what icons need: an abilities database, a drop icon and three
// slots. Sprites carry names, so a test compares text such as "Push+" instead of pointers.
class AbilityIconsTest : public ReduzeAbilitiesTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the lines below already use hud_ and hub_.
        ReduzeAbilitiesTest::SetUp();
        database_ = engine::GameObject::Create("Abilities")->AddComponent<AbilitiesDatabase>();
        // Each sprite is named after its ability's enum value, which is where expected names such
        // as "Push" and "BigLight" come from.
        for (E_ReduzeAbility ability : {E_ReduzeAbility::Push, E_ReduzeAbility::Use, E_ReduzeAbility::Jump,
                                        E_ReduzeAbility::PickUp, E_ReduzeAbility::Noise})
            database_->ReduzeAbilities.push_back({ability, Sprite(engine::EnumName(ability)), true});
        for (E_RovuzaAbility ability :
             {E_RovuzaAbility::Scan, E_RovuzaAbility::BigLight, E_RovuzaAbility::Activate})
            database_->RovuzaAbilities.push_back({ability, Sprite(engine::EnumName(ability)), false, true});
        hud_->DropIcon = Sprite("Drop");
        // The slots start with an image but no sprite, so an untouched slot reads "-".
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot = engine::GameObject::Create("Slot" + std::to_string(i));
            auto* icon = slot->AddComponent<FeedBackIcon>();
            icon->MyIcon = slot->AddComponent<engine::Image>();
            hub_->FeedBackIcons.emplace_back(icon);
        }
    }

    // Registers the sprite's address under its name and hands ownership to the caller. The map
    // keeps a bare pointer, used only as a key, so the database or the HUD has to keep the sprite
    // alive.
    std::shared_ptr<engine::Sprite> Sprite(std::string_view name) {
        auto sprite = engine::Sprite::Create(nullptr);
        sprites_[sprite.get()] = std::string(name);
        return sprite;
    }
    /// What each slot holds (its sprite's name, "-" for none) and whether it is shown ("+").
    std::vector<std::string> Slots() {
        std::vector<std::string> shown;
        for (const auto& slot : hub_->FeedBackIcons) {
            // The hub's list holds the slots under a more general type, so the cast is needed to
            // reach the image. Every entry must be a FeedBackIcon with its MyIcon set.
            const auto& sprite = dynamic_cast<FeedBackIcon*>(slot.Get())->MyIcon->sprite;
            shown.push_back((sprite ? sprites_[sprite.get()] : std::string("-")) +
                            (slot->gameObject()->activeSelf() ? "+" : ""));
        }
        return shown;
    }
    // Returns the transform because that is what the hub's list of Rovuza markers takes. No
    // position is set, so these tests depend on list order and not on distance.
    engine::Transform* RovuzaMarker(const std::string& name, E_RovuzaAbility ability) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<RovuzaAbility_Object>()->AbilityNeeded = ability;
        return object->transform();
    }

    AbilitiesDatabase* database_ = nullptr;
    std::map<const engine::Sprite*, std::string> sprites_;
};

TEST_F(AbilityIconsTest, TheNearestThreeMarkersShowTheirIconsAndAdjacentTwinsShowOne) {
    MarkerProbe* secret = Marker("Secret", E_ReduzeAbility::Noise, {-10, 0, -9});
    secret->GetComponent<ReduzeAbility_Object>()->Secret = true;
    // All four share one position, so the expected order is the listed one. The first three are
    // Push, Use, Use: the second Use matches its neighbour and leaves its slot empty, and Jump, as
    // the fourth, does not move up to fill it.
    List({Marker("Crate", E_ReduzeAbility::Push, {-10, 0, -9}),
          Marker("PanelA", E_ReduzeAbility::Use, {-10, 0, -9}),
          Marker("PanelB", E_ReduzeAbility::Use, {-10, 0, -9}),
          Marker("Ledge", E_ReduzeAbility::Jump, {-10, 0, -9})});
    Frames(1);
    EXPECT_THAT(Slots(), ElementsAre("Push+", "Use+", "-")) << "the twin and the fourth marker show nothing";

    MarkerProbe* pump = Marker("Pump", E_ReduzeAbility::PickUp, {-10, 0, -9});
    PickupPlace(pump, "", true);
    // The secret marker comes first in the list, yet slot 0 still reads "Push+": it puts no Noise
    // icon there, and the earlier Push icon is still within its stay. The pump, second in the
    // list, lands in slot 1.
    List({secret, pump});
    Frames(1);
    EXPECT_THAT(Slots(), ElementsAre("Push+", "Drop+", "-"))
        << "no icon for a secret marker; a drop place's own";

    // Unlisted icons fade out once their stay has passed (a fade of a few seconds).
    hub_->ReduzeAbilityObjects.clear();
    // 300 frames are 5 s at 60 frames a second. A faded slot is switched off but keeps its last
    // sprite, hence "Push" without the plus sign and not "-".
    Frames(300);
    EXPECT_THAT(Slots(), ElementsAre("Push", "Drop", "-"));
}

TEST_F(AbilityIconsTest, NoIconsInTheMachines) {
    List({Marker("Crate", E_ReduzeAbility::Push, {-10, 0, -9})});
    // Both lists hold a marker that would otherwise have an icon, so only the state can keep the
    // slots empty.
    hub_->CurrentCharacterState = E_CharacterStates::InKnittingMachine;
    hub_->RovuzaAbilityObjects = {RovuzaMarker("Flower", E_RovuzaAbility::Scan)};
    Frames(2);
    EXPECT_THAT(Slots(), ElementsAre("-", "-", "-"));
}

TEST_F(AbilityIconsTest, RovuzasIconsTakeOnlyTheSlotsThatReduzesLeaveFree) {
    engine::Transform* scan = RovuzaMarker("Flower", E_RovuzaAbility::Scan);
    engine::Transform* light = RovuzaMarker("Lamp", E_RovuzaAbility::BigLight);
    engine::Transform* machine = RovuzaMarker("Machine", E_RovuzaAbility::Activate);
    // With Reduze's one marker in slot 0, two slots remain for three markers: Scan and BigLight
    // take them and Activate finds none.
    hub_->RovuzaAbilityObjects = {scan, light, machine};
    List({Marker("Crate", E_ReduzeAbility::Push, {-10, 0, -9})});
    Frames(1);
    EXPECT_THAT(Slots(), ElementsAre("Push+", "Scan+", "BigLight+"));

    List({Marker("A", E_ReduzeAbility::Push, {-10, 0, -9}), Marker("B", E_ReduzeAbility::Use, {-10, 0, -9}),
          Marker("C", E_ReduzeAbility::Jump, {-10, 0, -9})});
    Frames(1);
    EXPECT_THAT(Slots(), ElementsAre("Push+", "Use+", "Jump+")) << "three of Reduze's leave none";

    // Not while Reduze is busy.
    hub_->ReduzeAbilityObjects.clear();
    // Rovuza's three markers stay listed, so there are candidates for the free slots throughout.
    // The old names without a plus sign show that the icons faded and that nothing replaced them
    // in any of these states.
    for (E_CharacterStates state :
         {E_CharacterStates::Rotating, E_CharacterStates::UsingAbility, E_CharacterStates::InCinematic}) {
        hub_->CurrentCharacterState = state;
        Frames(300);
        EXPECT_THAT(Slots(), ElementsAre("Push", "Use", "Jump")) << engine::EnumName(state);
    }
}

// Two of Rovuza's markers for the same ability behind one of Reduze's: the second compares with the
// slot just before its own, which holds the first, and shows nothing.
TEST_F(AbilityIconsTest, AdjacentRovuzaTwinsBehindReduzesIconShowOne) {
    hub_->RovuzaAbilityObjects = {RovuzaMarker("FlowerA", E_RovuzaAbility::Scan),
                                  RovuzaMarker("FlowerB", E_RovuzaAbility::Scan)};
    List({Marker("Crate", E_ReduzeAbility::Push, {-10, 0, -9})});
    Frames(1);
    EXPECT_THAT(Slots(), ElementsAre("Push+", "Scan+", "-"));
}

TEST_F(AbilityIconsTest, TooFewSlotsShowWhatFitsAndWarnOnce) {
    // The slot object is destroyed while the list can still reach it, and then its entry is
    // removed, which leaves two slots.
    engine::DestroyImmediate(hub_->FeedBackIcons.back()->gameObject());
    hub_->FeedBackIcons.pop_back();
    List({Marker("A", E_ReduzeAbility::Push, {-10, 0, -9}), Marker("B", E_ReduzeAbility::Use, {-10, 0, -9}),
          Marker("C", E_ReduzeAbility::Jump, {-10, 0, -9})});
    hub_->RovuzaAbilityObjects = {RovuzaMarker("Flower", E_RovuzaAbility::Scan)};
    // Three frames with the same shortage: a warning given each frame would be counted three
    // times.
    Frames(3);
    EXPECT_THAT(Slots(), ElementsAre("Push+", "Use+"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "FeedBackIcons"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
