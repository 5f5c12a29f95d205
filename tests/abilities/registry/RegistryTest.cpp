// The ability registry (its records, the saved known list and its growth, the icon lookups) and
// the pickup table.

#include "abilities/registry/AbilitiesDatabase.h"
#include "abilities/registry/PickupDatabase.h"
#include "abilities/registry/ReduzeAbility.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Builds small registries and pickup tables out of child objects and checks what the components
// read from them. The registry tests go through a helper that saves the known list under this key
// before it creates the component, because the text is read at creation. Later checks read the
// same key back to see what OnAddKnown wrote, or that it wrote nothing. The pickup tests likewise
// fill in their definitions first and attach PickupDatabase last.
constexpr const char* kKey = "savedKnownAbilities";

class RegistryTest : public AbilityMarkerTest {
protected:
    // One child to build. With `reduze` set it gets a ReduzeAbility; otherwise it gets a
    // RovuzaAbility if `ability` is zero or more. A negative value such as the -1 of "Folder"
    // leaves the child without a definition.
    struct Definition {
        std::string child;
        bool reduze;
        int ability; // an E_ReduzeAbility or E_RovuzaAbility value
        std::shared_ptr<engine::Sprite> icon;
    };
    /// A registry over `definitions`, created after the known list was saved as `saved`.
    AbilitiesDatabase* Registry(const std::string& saved, const std::vector<Definition>& definitions) {
        // Saved before the component exists, since the registry takes its text at creation; saving
        // afterwards would leave it with the list of an earlier case.
        Serializer::OnSave(kKey, saved);
        engine::GameObject* object = engine::GameObject::Create("AbilitiesDatabase");
        for (const Definition& d : definitions) {
            engine::GameObject* child = Child(object, d.child);
            if (d.reduze) {
                auto* def = child->AddComponent<ReduzeAbility>();
                def->Name = static_cast<E_ReduzeAbility>(d.ability);
                def->Icon = d.icon;
            } else if (d.ability >= 0) {
                auto* def = child->AddComponent<RovuzaAbility>();
                def->Name = static_cast<E_RovuzaAbility>(d.ability);
                def->Icon = d.icon;
            }
        }
        // Attached last: callers read the records as soon as this returns, without running a
        // frame, so the children and their fields must be complete by now.
        return object->AddComponent<AbilitiesDatabase>();
    }
    // The child is named after the enum value, so the name and the ability of a definition cannot
    // drift apart.
    static Definition Reduze(E_ReduzeAbility a, std::shared_ptr<engine::Sprite> icon = nullptr) {
        return {engine::EnumName(a), true, static_cast<int>(a), std::move(icon)};
    }
    static Definition Rovuza(E_RovuzaAbility a, std::shared_ptr<engine::Sprite> icon = nullptr) {
        return {engine::EnumName(a), false, static_cast<int>(a), std::move(icon)};
    }
    // Flags come out in record order, which is the order of the definitions passed to Registry, so
    // they can be compared position by position.
    static std::vector<bool> KnownFlags(const AbilitiesDatabase& db) {
        std::vector<bool> flags;
        for (const ReduzeAbilityInfo& info : db.ReduzeAbilities)
            flags.push_back(info.Known);
        return flags;
    }
};

// Matching is by whole name: "Sing1;Sing2;" sets the last two flags and leaves Sing false, which a
// prefix match would not do.
TEST_F(RegistryTest, TheSavedTextGivesTheKnownListAndTheKnownFlagsByWholeName) {
    struct Case {
        const char* saved;
        std::vector<std::string> known;
        std::vector<bool> flags; // Push, Use, Sing, Sing1, Sing2
    };
    // Empty pieces are dropped, so "Push;;Use;" gives two names and ";Use" gives one. Duplicates
    // and names without a record stay in the list, yet mark no further flag.
    const Case cases[] = {
        {"", {}, {false, false, false, false, false}},
        {"Push;;Use;", {"Push", "Use"}, {true, true, false, false, false}},
        {";Use", {"Use"}, {false, true, false, false, false}},
        {"Sing1;Sing2;", {"Sing1", "Sing2"}, {false, false, false, true, true}},
        {"Push;Push;", {"Push", "Push"}, {true, false, false, false, false}},
        {"Fly;Nonsense;", {"Fly", "Nonsense"}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        AbilitiesDatabase* db =
            Registry(c.saved, {Reduze(E_ReduzeAbility::Push), Reduze(E_ReduzeAbility::Use),
                               Reduze(E_ReduzeAbility::Sing), Reduze(E_ReduzeAbility::Sing1),
                               Reduze(E_ReduzeAbility::Sing2)});
        EXPECT_EQ(db->savedKnownAbilities, c.saved);
        EXPECT_EQ(db->knownAbilities, c.known);
        EXPECT_EQ(KnownFlags(*db), c.flags);
        // Removed at once so that the next case does not build its registry beside this one; a
        // second live registry would not become the Instance.
        engine::DestroyImmediate(db->gameObject());
    }
}

// The five children mix both kinds with a bare folder. Each list counts its own kind only: the
// Reduze children at places 0 and 3 become records 0 and 1, and the folder leaves no gap.
TEST_F(RegistryTest, RecordsFollowChildOrderAndEveryChildIsSwitchedOff) {
    AbilitiesDatabase* db = Registry("", {Reduze(E_ReduzeAbility::Jump), Rovuza(E_RovuzaAbility::BigLight),
                                          {"Folder", false, -1, nullptr}, Reduze(E_ReduzeAbility::Push),
                                          Rovuza(E_RovuzaAbility::Scan)});
    ASSERT_EQ(db->ReduzeAbilities.size(), 2u);
    EXPECT_EQ(db->ReduzeAbilities[0].Name, E_ReduzeAbility::Jump);
    EXPECT_EQ(db->ReduzeAbilities[1].Name, E_ReduzeAbility::Push);
    ASSERT_EQ(db->RovuzaAbilities.size(), 2u);
    EXPECT_EQ(db->RovuzaAbilities[0].Name, E_RovuzaAbility::BigLight);
    EXPECT_EQ(db->RovuzaAbilities[1].Name, E_RovuzaAbility::Scan);
    EXPECT_FALSE(db->RovuzaAbilities[0].Used || db->RovuzaAbilities[0].Enabled);
    // The loop takes in the folder as well, so a child is switched off whether or not it holds a
    // definition.
    for (engine::Transform* child : db->transform()->Children())
        EXPECT_FALSE(child->gameObject()->activeSelf()) << child->gameObject()->name();
}

TEST_F(RegistryTest, AddingAKnownAbilitySavesTheWholeListOnlyTheFirstTime) {
    AbilitiesDatabase* db = Registry("Push;;Use;", {Reduze(E_ReduzeAbility::Push), Reduze(E_ReduzeAbility::Use),
                                                    Reduze(E_ReduzeAbility::Jump)});
    // The save is joined again from the parsed names, each followed by a semicolon, so the doubled
    // one in "Push;;Use;" is gone once Jump is added.
    db->OnAddKnown("Jump");
    EXPECT_EQ(Serializer::OnLoadString(kKey), "Push;Use;Jump;");
    EXPECT_EQ(KnownFlags(*db), (std::vector<bool>{true, true, true}));
    // The text read at creation stays as it was.
    EXPECT_EQ(db->savedKnownAbilities, "Push;;Use;");

    // Known already, no such record, another case, or a record missing: nothing is saved.
    Serializer::OnSave(kKey, std::string("marker"));
    // Any save would replace the marker text. "Sing" is a real ability but has no child here, and
    // "jump" shows that case matters.
    for (const char* name : {"Jump", "Push", "jump", "Sing", "Nonsense", ""}) {
        SCOPED_TRACE(name);
        db->OnAddKnown(name);
        EXPECT_EQ(Serializer::OnLoadString(kKey), "marker");
    }
    // The rejected names must not reach the list in memory either, or the next real addition would
    // save them.
    EXPECT_EQ(db->knownAbilities, (std::vector<std::string>{"Push", "Use", "Jump"}));
}

TEST_F(RegistryTest, AddingMarksEveryDefinitionOfThatName) {
    AbilitiesDatabase* db = Registry("", {Reduze(E_ReduzeAbility::Noise), Reduze(E_ReduzeAbility::Noise)});
    // One call flips both flags, but the name goes into the saved list once.
    db->OnAddKnown("Noise");
    EXPECT_EQ(KnownFlags(*db), (std::vector<bool>{true, true}));
    EXPECT_EQ(Serializer::OnLoadString(kKey), "Noise;");
}

TEST_F(RegistryTest, IconLookupsTakeTheLastDefinitionOfTheName) {
    auto first = engine::Sprite::Create(nullptr);
    auto second = engine::Sprite::Create(nullptr);
    auto light = engine::Sprite::Create(nullptr);
    AbilitiesDatabase* db = Registry("", {Reduze(E_ReduzeAbility::Push, first), Reduze(E_ReduzeAbility::Use),
                                          Reduze(E_ReduzeAbility::Push, second),
                                          Rovuza(E_RovuzaAbility::BigLight, light)});
    // Push is defined by child 0 with `first` and by child 2 with `second`; the later one wins.
    EXPECT_EQ(db->OnGetIconReduze(E_ReduzeAbility::Push), second);
    EXPECT_EQ(db->OnGetIconReduze(E_ReduzeAbility::Jump), nullptr);
    EXPECT_EQ(db->OnGetIconRovuza(E_RovuzaAbility::BigLight), light);
    EXPECT_EQ(db->OnGetIconRovuza(E_RovuzaAbility::Scan), nullptr);
}

TEST_F(RegistryTest, TheFirstRegistryStaysTheInstance) {
    AbilitiesDatabase* first = Registry("", {});
    AbilitiesDatabase* second = Registry("", {});
    // Both registries are alive here, so this shows that creating the second one does not replace
    // the first.
    EXPECT_EQ(AbilitiesDatabase::Instance.Get(), first);
    EXPECT_NE(second, first);
}

class PickupTableTest : public AbilityMarkerTest {
protected:
    // Fills every field before the table component is attached, because the records are checked
    // right after that. The child's name is what later appears as PickupName.
    engine::GameObject* Definition(engine::GameObject* table, const std::string& name, E_PickUpable type,
                                   engine::Color color) {
        engine::GameObject* child = Child(table, name);
        auto* def = child->AddComponent<PickupObjects>();
        def->ThisPickupable = type;
        def->ThisColor = color;
        def->ThisIcon = engine::Sprite::Create(nullptr);
        def->ThisPrefab = EffectTemplate();
        return child;
    }
};

TEST_F(PickupTableTest, RecordsComeFromTheDefinitionsAndAChildWithoutOneIsSkippedWithAWarning) {
    engine::GameObject* table = engine::GameObject::Create("PickupDatabase");
    Definition(table, "RedWool", E_PickUpable::WoolRed, {1, 0, 0, 1});
    Child(table, "Notes");
    Definition(table, "BlueWool", E_PickUpable::WoolBlue, {0, 0, 1, 1});
    // A second definition of WoolBlue, with a darker colour, to show which of the two a lookup
    // returns.
    Definition(table, "SecondBlue", E_PickUpable::WoolBlue, {0, 0, 0.5f, 1});
    auto* db = table->AddComponent<PickupDatabase>();

    // Four children give three records. "Notes" is passed over without a gap, so BlueWool sits at
    // index 1 although it is child 2.
    ASSERT_EQ(db->Pickups.size(), 3u);
    EXPECT_EQ(db->Pickups[0].PickupName, "RedWool");
    EXPECT_EQ(db->Pickups[1].PickupName, "BlueWool");
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "'Notes' has no PickupObjects"), 1);
    // Unlike the children of the ability registry, these stay switched on.
    for (engine::Transform* child : table->transform()->Children())
        EXPECT_TRUE(child->gameObject()->activeSelf());

    // The first definition of a type wins here, the reverse of the registry's icon lookups.
    const PickupInfo blue = db->OnReturnPickupInfo(E_PickUpable::WoolBlue);
    EXPECT_EQ(blue.PickupName, "BlueWool");
    EXPECT_EQ(blue.PickupColor, (engine::Color{0, 0, 1, 1}));
    EXPECT_NE(blue.PickupIcon, nullptr);
    EXPECT_NE(blue.PickupPrefab, nullptr);

    // Gear is not in the table, so a default record comes back. Its type reads WoolRed, like a
    // real entry, so a caller has to look at the empty name or the null prefab to notice the miss.
    const PickupInfo none = db->OnReturnPickupInfo(E_PickUpable::Gear);
    EXPECT_EQ(none.PickupName, "");
    EXPECT_EQ(none.PickupType, E_PickUpable::WoolRed);
    EXPECT_EQ(none.PickupColor, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(none.PickupPrefab, nullptr);
    EXPECT_EQ(none.PickupIcon, nullptr);
}

} // namespace
} // namespace brisal::test
