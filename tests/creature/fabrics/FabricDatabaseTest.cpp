// The fabric catalogue: records from its children, the stored known list (empty pieces, unknown
// ids), its growth and saving, the lookups by id, and the stored fabric of each slot's channel.

#include "tests/creature/fabrics/FabricFixture.h"
#include "tests/support/LogLines.h"

#include "engine/assets/Prefab.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Builds small catalogues from named objects and checks them against the text kept in the progress
// store under this key. The text has to be stored before the catalogue component is added, because
// the records, the known list and the flags are read straight after that with no frame run
// between. From there the tests change the catalogue through its own methods and compare three
// views of the same knowledge: the id list, the flag of each record and the stored text. The list
// may hold ids that have no record, so it can be longer than the set of flags.
constexpr const char* kKey = "savedKnownFabrics";
using Ids = std::vector<std::string>;

// One flag per record in catalogue order, so a single comparison also catches a missing or extra
// record.
std::vector<bool> KnownFlags(const FabricDatabase& db) {
    std::vector<bool> flags;
    for (const FabricInfo& info : db.Fabrics)
        flags.push_back(info.Known);
    return flags;
}

class FabricDatabaseTest : public FabricTest {};

TEST_F(FabricDatabaseTest, TheStoredTextGivesTheKnownListAndFlagsByWholeId) {
    struct Case {
        const char* saved;
        Ids known;
        std::vector<bool> flags; // Simple1, Knitted12, Leather27
    };
    // Empty pieces between, before or after separators give no id, and a last id without a
    // separator still counts. Knitted1 is only the beginning of Knitted12, so it stays on the list
    // but marks no record.
    const Case cases[] = {
        {"", {}, {false, false, false}},
        {"Simple1;;Leather27;", {"Simple1", "Leather27"}, {true, false, true}},
        {";Knitted12", {"Knitted12"}, {false, true, false}},
        {"Knitted1;Other31;", {"Knitted1", "Other31"}, {false, false, false}},
        {";;;", {}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Clears the registration of the previous case, so the check of Instance below speaks for
        // the catalogue built in this one.
        FabricDatabase::Instance.Reset();
        FabricDatabase* db = Catalogue({"Simple1", "Knitted12", "Leather27"}, c.saved);
        EXPECT_EQ(FabricDatabase::Instance.Get(), db);
        EXPECT_EQ(db->savedKnownFabrics, c.saved);
        EXPECT_EQ(db->knownFabricsList, c.known);
        EXPECT_EQ(KnownFlags(*db), c.flags);
        ASSERT_EQ(db->Fabrics.size(), 3u);
        EXPECT_EQ(db->Fabrics[1].Name, "Knitted12 shown");
        EXPECT_EQ(db->Fabrics[1].Fabric->gameObject()->name(), "Knitted12");
        EXPECT_TRUE(db->Fabrics[1].Fabric->gameObject()->activeSelf()) << "fabric objects stay active";
        // Removes the root together with its fabrics before the next case creates objects of the
        // same names.
        engine::DestroyImmediate(db->gameObject());
    }
}

TEST_F(FabricDatabaseTest, AChildWithoutAFabricIsLeftOutWithOneError) {
    Serializer::OnSave(kKey, "");
    engine::GameObject* root = engine::GameObject::Create("FabricDatabase");
    // The stray child comes first, so finding Leather2 at index 0 shows that a skipped child
    // leaves no gap in the records.
    engine::GameObject::Create("Stray")->transform()->SetParent(root->transform());
    engine::GameObject* leather = engine::GameObject::Create("Leather2");
    leather->transform()->SetParent(root->transform());
    MakeFabric(leather, "Brown");
    // Added last, once the children are in place, since the records are built from them as the
    // component is added.
    auto* db = root->AddComponent<FabricDatabase>();

    ASSERT_EQ(db->Fabrics.size(), 1u);
    EXPECT_EQ(db->Fabrics[0].Name, "Brown");
    EXPECT_EQ(Errors(log_, {"FabricDatabase", "Stray", "Fabric"}), 1);
    EXPECT_FALSE(db->OnCheckKnown("Stray"));
}

TEST_F(FabricDatabaseTest, AddingKnownSavesTheWholeListOnlyTheFirstTime) {
    // The empty piece of the stored text is dropped when the list is next written.
    FabricDatabase* db = Catalogue({"Simple1", "Knitted12", "Leather27"}, "Other31;;Simple1;");
    // The stored text gave Other31 and Simple1; the new id goes to the end, and the whole list is
    // written with a separator after each id.
    db->OnAddKnown("Leather27");
    EXPECT_TRUE(db->OnCheckKnown("Leather27"));
    EXPECT_EQ(db->knownFabricsList, (Ids{"Other31", "Simple1", "Leather27"}));
    EXPECT_EQ(Serializer::OnLoadString(kKey), "Other31;Simple1;Leather27;");

    // Known already, an unknown id, or the empty text: nothing is written.
    Serializer::OnSave(kKey, "untouched");
    // The stored text no longer matches the list, so a write of any kind would replace it and show
    // up here. Other31 is refused because it is on the list already, Pattern5 because no record
    // has that id.
    for (const char* id : {"Leather27", "Simple1", "Other31", "Pattern5", ""}) {
        SCOPED_TRACE(id);
        db->OnAddKnown(id);
        EXPECT_EQ(Serializer::OnLoadString(kKey), "untouched");
    }
    EXPECT_EQ(db->knownFabricsList.size(), 3u);
    EXPECT_FALSE(db->OnCheckKnown("Other31")) << "a stored id with no fabric marks nothing";
    EXPECT_EQ(KnownFlags(*db), (std::vector<bool>{true, false, true}));
}

TEST_F(FabricDatabaseTest, LookupsMatchTheWholeObjectNameAndOtherwiseGiveTheEmptyRecord) {
    FabricDatabase* db = Catalogue({"Simple1", "Knitted12", "Knitted12"}, "Knitted12;");
    // Two records share an id and would have the same shown name; renaming the later one tells
    // them apart in the results.
    db->Fabrics[2].Name = "second";

    const FabricInfo found = db->OnReturnFabric("Knitted12");
    EXPECT_EQ(found.Name, "Knitted12 shown") << "the first record of that id";
    EXPECT_EQ(found.Fabric.Get(), db->Fabrics[1].Fabric.Get());
    EXPECT_TRUE(found.Known);

    // An unknown id, the empty text, a different case, a mere beginning and a trailing space: the
    // comparison is exact, with no trimming or folding.
    for (const char* id : {"Other31", "", "knitted12", "Knitted1", "Knitted12 "}) {
        SCOPED_TRACE(id);
        const FabricInfo none = db->OnReturnFabric(id);
        EXPECT_TRUE(none.Name.empty());
        EXPECT_EQ(none.Fabric.Get(), nullptr);
        EXPECT_FALSE(none.Known);
        EXPECT_FALSE(db->OnCheckKnown(id));
    }
    EXPECT_FALSE(db->OnCheckKnown("Simple1"));
    EXPECT_TRUE(db->OnCheckKnown("Knitted12"));

    // A fabric object destroyed under the catalogue is no longer found.
    engine::DestroyImmediate(db->Fabrics[1].Fabric->gameObject());
    EXPECT_EQ(db->OnReturnFabric("Knitted12").Name, "second");
}

TEST_F(FabricDatabaseTest, KnownCopiesInCatalogueOrderAndAllAtOnceSavedOnce) {
    // The stored order differs from the catalogue order on purpose: the copies below come back as
    // Simple1, Leather27, while the list keeps Leather27 before Simple1.
    FabricDatabase* db = Catalogue({"Simple1", "Knitted12", "Leather27"}, "Other9;Leather27;Simple1;");
    std::vector<FabricInfo> known = db->OnReturnFabrics();
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0].Name, "Simple1 shown");
    EXPECT_EQ(known[1].Name, "Leather27 shown");
    known[0].Known = false;
    EXPECT_TRUE(db->Fabrics[0].Known) << "copies";

    // Just the missing id, Knitted12, is appended; the ids already listed keep their places, and
    // Other9 stays although it has no record.
    db->OnAddAllFabrics();
    EXPECT_EQ(KnownFlags(*db), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(db->knownFabricsList, (Ids{"Other9", "Leather27", "Simple1", "Knitted12"}));
    EXPECT_EQ(Serializer::OnLoadString(kKey), "Other9;Leather27;Simple1;Knitted12;");
    EXPECT_EQ(db->OnReturnFabrics().size(), 3u);
}

TEST_F(FabricDatabaseTest, EachSlotChannelStoresItsFabricUnderSlotAndChannel) {
    FabricDatabase* db = Catalogue({"Simple1"});
    EXPECT_EQ(db->OnLoadUsedFabrics("Legs", "Red"), "");
    // Slot and channel are joined without a separator to form the store key, so Legs and Red give
    // LegsRed. A pair that was not saved reads as the empty text.
    db->OnSaveUsedFabrics("Legs", "Red", "Knitted3");
    db->OnSaveUsedFabrics("ArmLeft", "Green", "Leather27");
    EXPECT_EQ(Serializer::OnLoadString("LegsRed"), "Knitted3");
    EXPECT_EQ(db->OnLoadUsedFabrics("ArmLeft", "Green"), "Leather27");
    EXPECT_EQ(db->OnLoadUsedFabrics("Legs", "Green"), "");
}

TEST_F(FabricDatabaseTest, FromSceneDataTheChildrenAreThereWhenTheCatalogueIsBuilt) {
    // The stored id is matched with the object's name, Leather2, and not with the shown name,
    // Brown.
    Serializer::OnSave(kKey, "Leather2;");
    const nlohmann::json node = nlohmann::json::parse(R"({
        "name": "FabricDatabase",
        "components": [{"type": "FabricDatabase"}],
        "children": [
            {"name": "Simple4", "components": [{"type": "Fabric", "Name": "Cotton", "Type": "Plain"}]},
            {"name": "Leather2", "components": [{"type": "Fabric", "Name": "Brown", "Type": "Leather"}]}
        ]
    })");
    engine::Prefab prefab(node, "fabrics");
    engine::GameObject* object = engine::Instantiate(prefab);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    auto* db = object->GetComponent<FabricDatabase>();
    ASSERT_EQ(db->Fabrics.size(), 2u);
    EXPECT_EQ(db->Fabrics[0].Name, "Cotton");
    EXPECT_EQ(db->Fabrics[1].Fabric->Type, E_FabricType::Leather);
    EXPECT_EQ(KnownFlags(*db), (std::vector<bool>{false, true}));
}

} // namespace
} // namespace brisal::test
