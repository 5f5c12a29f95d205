// The localisation table, its data asset and the widgets that show localised text.

#include "tests/core/options/OptionsFixture.h"

#include "core/options/GameOptions.h"
#include "core/options/Localisations.h"
#include "core/save/Serializer.h"
#include "core/options/TextLocalisation.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "tests/support/BothReadings.h"

#include <nlohmann/json.hpp>

namespace brisal::test {
namespace {

// Follows localised text from its records to the widget that shows it. The records below feed both
// the bare lookup and the scene table; GameOptions supplies the language index, TextLocalisation
// supplies the ID, and an empty lookup result leaves the widget's own text in place. Widgets
// refresh some time after they are enabled, so the tests run frames before they look at the text.
// The last tests read tables from JSON and from the shipped data, where a bad record costs only
// itself.
const std::vector<LocalisationStruct> kList = {
    {"Play", {"Play", "Jouer"}},
    {"Quit", {"Quit"}},            // no second language
    {"Quit", {"Quit", "Quitter"}}, // a later record of the same ID may have it
    {"Empty", {"", ""}},
};

TEST(LocalisationLookup, FirstRecordWithATextInTheLanguageWins) {
    struct Case {
        const char* id;
        int language;
        const char* expected;
    };
    // "Quit" in language 1 passes over the record that has one text and takes "Quitter" from the
    // next. A language index past the end or below zero gives an empty text, just like an unknown
    // ID.
    const Case cases[] = {
        {"Play", 0, "Play"}, {"Play", 1, "Jouer"}, {"Quit", 1, "Quitter"},
        {"Play", 2, ""},     {"Play", -1, ""},     {"Missing", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localisations::Lookup(kList, c.id, c.language), c.expected) << c.id << " " << c.language;
}

class LocalisationTest : public OptionsTest {
protected:
    // Fills the lists after adding the components, so it has to be called before the first frame,
    // in which GameOptions checks the language against LanguageTypes.
    void BuildTable() {
        table = Root()->AddComponent<Localisations>();
        table->LocalisationList = kList;
        options = Root()->AddComponent<GameOptions>();
        options->LanguageTypes = {"English", "Français"};
    }
    // Gives the widget an authored text of its own, so that a test can tell a replaced text from
    // one that was left alone.
    engine::Ref<engine::Text> Localised(const std::string& id, const std::string& authored) {
        engine::Ref<engine::Text> text = Widget("Label " + id, authored);
        text->gameObject()->AddComponent<TextLocalisation>()->TextID = id;
        return text;
    }

    // Plain pointers to components that belong to the root object; they stay null until a test
    // adds the components.
    Localisations* table = nullptr;
    GameOptions* options = nullptr;
};

TEST_F(LocalisationTest, WidgetsShowTheTextAfterEnablingAndKeepTheirOwnWhenTextIsMissing) {
    // The marker makes GameOptions read the saved language. Without it the page would treat this
    // as a first start and store its default, language 0.
    SerializerSystem::OnSave("gameOptions", true);
    SerializerSystem::OnSave("CurrentLanguage", 1);
    BuildTable();
    engine::Ref<engine::Text> play = Localised("Play", "authored play");
    engine::Ref<engine::Text> missing = Localised("NoSuchText", "authored missing");
    engine::Ref<engine::Text> empty = Localised("Empty", "authored empty");
    engine::Ref<engine::Text> unset = Localised("", "authored unset");

    // A widget of the region scene, outside the root: its first refresh waits 0.1 s after enabling.
    engine::GameObject* region = engine::GameObject::Create("Region label");
    auto* regionText = region->AddComponent<engine::Text>();
    regionText->text = "authored region";
    region->AddComponent<TextLocalisation>()->TextID = "Quit";

    // Two frames fall short of the delay and the eight that follow carry the widget past it, so
    // both sides of the wait are checked.
    Frames(2);
    EXPECT_EQ(regionText->text, "authored region");
    Frames(8);
    EXPECT_EQ(regionText->text, "Quitter");
    EXPECT_EQ(play->text, "Jouer");
    EXPECT_EQ(missing->text, "authored missing");
    EXPECT_EQ(empty->text, "authored empty");
    EXPECT_EQ(unset->text, "authored unset");
    EXPECT_EQ(table->OnGetLocalisation("Quit"), "Quitter");
}

TEST_F(LocalisationTest, DynamicIdsRefreshAtOnce) {
    BuildTable();
    engine::Ref<engine::Text> label = Localised("Play", "authored");
    // Lets the delayed first refresh pass. No frame runs after the ID changes, so the new text
    // must be set within the call itself.
    Frames(10);
    label->GetComponent<TextLocalisation>()->OnSetDynamicID("Quit");
    EXPECT_EQ(label->text, "Quit");
}

TEST_F(LocalisationTest, WithoutGameOptionsNothingIsReplaced) {
    table = Root()->AddComponent<Localisations>();
    table->LocalisationList = kList;
    engine::Ref<engine::Text> label = Localised("Play", "authored");
    // Long enough for the first refresh to have come and gone: the authored text remains because
    // the refresh replaces nothing without the options, not because it is still waiting.
    Frames(10);
    EXPECT_EQ(label->text, "authored");
    // Callers without the options still get the first language.
    EXPECT_EQ(table->OnGetLocalisation("Play"), "Play");
}

TEST_F(LocalisationTest, ALocalisationWithoutAWidgetRemovesItsObject) {
    BuildTable();
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<TextLocalisation>();
    // The object is destroyed during the next frame. The Ref then tests as false, where the plain
    // pointer would be left dangling.
    engine::Ref<engine::GameObject> ref(bare);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "[TextLocalisation] 'Bare' has no Text widget"), 1);
}

TEST_F(LocalisationTest, TablesFromAssetsAreAppendedAfterTheSceneList) {
    auto asset = std::make_shared<LocalisationTable>();
    asset->entries = {{"Play", {"Start", "Commencer"}}, {"Credits", {"Credits", "Générique"}}};
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    // The holder stays inactive while its fields are filled, so the list and the tables are in
    // place when the component wakes. No frame runs between activation and the lookups.
    holder->SetActive(false);
    auto* localisations = holder->AddComponent<Localisations>();
    localisations->LocalisationList = {{"Play", {"Play", "Jouer"}}};
    // The null entry stands for an unset table reference, which has to be passed over.
    localisations->Tables = {asset, nullptr};
    holder->SetActive(true);

    // Both lists have a "Play" record. The scene's comes first and wins, so "Start" from the asset
    // is not used, while "Credits" is found only among the appended records.
    EXPECT_EQ(localisations->OnGetLocalisation("Play"), "Play");
    EXPECT_EQ(localisations->OnGetLocalisation("Credits"), "Credits");
}

TEST(LocalisationTableFile, MalformedRecordsAreSkippedWithOneErrorEach) {
    engine::LogCapture log;
    // Records 1, 2 and 3 are bad: an ID that is a number, a number among the texts, and a bare
    // string in place of an object. Records 0 and 4 remain, so entries[1] of the table is record 4
    // of the source, while the error messages count by position in the source.
    const char* text = R"({"kind": "LocalisationTable", "languages": ["English", "Français"],
        "entries": [{"ID": "Play", "Language": ["Play", "Jouer"]},
                    {"ID": 3, "Language": ["x"]},
                    {"ID": "Quit", "Language": ["Quit", 4]},
                    "oops",
                    {"ID": "Quit", "Language": ["Quit", "Quitter"]}]})";
    const auto data = nlohmann::json::parse(text);
    auto table = LocalisationTable::FromJson(data, "Localisation/Test.json");
    ASSERT_EQ(table->entries.size(), 2u);
    EXPECT_EQ(table->entries[1].Language[1], "Quitter");
    EXPECT_EQ(table->languages.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Localisation/Test.json: entries["), 3);
    EXPECT_TRUE(log.Contains("entries[2]: 'Language' must be an array of texts"));

    // A shipped table is read where its file's text was read: the same records, the same errors.
    ExpectSameBothWays(text, [](const engine::DataValue& value) {
        // Flattens the records and the logged lines into one list, so that a single comparison
        // covers both the data and the errors.
        std::vector<std::string> records;
        const std::vector<std::string> lines = LinesLoggedBy([&] {
            const auto read = LocalisationTable::FromJson(value, "Test.json");
            for (const LocalisationStruct& entry : read->entries) {
                records.push_back(entry.ID);
                records.insert(records.end(), entry.Language.begin(), entry.Language.end());
            }
        });
        records.insert(records.end(), lines.begin(), lines.end());
        return records;
    });
}

class ShippedTableTest : public OptionsTest {};

// The shipped table has at least two languages and a text in each of them for every record.
TEST_F(ShippedTableTest, EveryRecordHasEveryLanguage) {
    auto table = engine::Assets::Load<LocalisationTable>("Localisation/Localisation");
    ASSERT_TRUE(table);
    ASSERT_GE(table->languages.size(), 2u);
    // An empty table would pass the loop below without checking anything.
    ASSERT_FALSE(table->entries.empty());
    for (const LocalisationStruct& record : table->entries) {
        ASSERT_EQ(record.Language.size(), table->languages.size()) << record.ID;
        for (const std::string& text : record.Language)
            EXPECT_FALSE(text.empty()) << record.ID;
    }
    // A malformed record is dropped with an error, so the loop above would not see it; the empty
    // error log shows that none was lost while loading.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
