// The body-part catalogue: records from its children, the start and default creatures made known
// at every creation (their abilities passed on, the list saved only when it grows), the part worn
// per slot, the worn abilities in order, and the used flags written only where they changed.

#include "tests/creature/assembly/ReduzeBuilderFixture.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using A = E_ReduzeAbility;
using Names = std::vector<std::string>;
// The known animals are stored under this key as one text, each name closed by a semicolon. The
// tests seed it before the catalogue is made, or overwrite it to detect a later save.
constexpr const char* kKey = "savedKnownBodyParts";

class BodyPartDatabaseTest : public ReduzeBuilderTest {
protected:
    // Call this before MakeParts(), which builds the catalogue from these animals. Their order
    // counts: it sets the order of BodyParts and of the abilities passed on. Slots not named here
    // still get a part, but one without abilities.
    void Animals() {
        AddAnimal("ElephantDamaged", {{E_BodyPart::Legs, {A::Jump}}, {E_BodyPart::Head, {A::Noise}}});
        AddAnimal("Elephant", {{E_BodyPart::Legs, {A::Run, A::Jump}}, {E_BodyPart::ArmLeft, {A::Push}}});
        AddAnimal("Frog", {{E_BodyPart::Legs, {A::Fly}}, {E_BodyPart::Body, {A::Sing1}}});
    }
};

TEST_F(BodyPartDatabaseTest, EveryCreationMakesTheStartAndDefaultCreaturesKnownAndSavesOnlyAGrowingList) {
    struct Case {
        const char* saved;
        Names known;
        const char* stored; // after creation; the same text means nothing was written
    };
    // In the third case the empty entry between the semicolons is dropped, Elephant is already
    // known, and ElephantDamaged goes to the end, so the list grows from two names to three and is
    // stored. Mole has no part in the catalogue, yet its name is kept.
    const Case cases[] = {
        {nullptr, {"ElephantDamaged", "Elephant"}, "ElephantDamaged;Elephant;"},
        {"ElephantDamaged;Elephant;", {"ElephantDamaged", "Elephant"}, "ElephantDamaged;Elephant;"},
        {"Frog;;Elephant;", {"Frog", "Elephant", "ElephantDamaged"}, "Frog;Elephant;ElephantDamaged;"},
        {"Mole;", {"Mole", "ElephantDamaged", "Elephant"}, "Mole;ElephantDamaged;Elephant;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "fresh");
        // The fixture is rebuilt for each case so that no catalogue or known ability carries over.
        // The store must be seeded before MakeParts(), because the saved list is read at creation.
        TearDown();
        SetUp();
        if (c.saved)
            Serializer::OnSave(kKey, c.saved);
        else
            Serializer::DeleteKey(kKey);
        Animals();
        BodyPartDatabase* db = MakeParts();
        EXPECT_EQ(db->knownBodyPartList, c.known);
        EXPECT_EQ(Serializer::OnLoadString(kKey), c.stored);
        // Three animals with five slots each.
        ASSERT_EQ(db->BodyParts.size(), 15u);
        for (const BodyPartInfo& entry : db->BodyParts) {
            // Frog is neither a start nor a default creature, so it is known only when the saved
            // text begins with it.
            EXPECT_EQ(entry.Known, entry.Name != "Frog" || std::string(c.saved ? c.saved : "").find("Frog") == 0)
                << entry.BodyPart->gameObject()->name();
            EXPECT_FALSE(entry.Used);
            EXPECT_FALSE(entry.BodyPart->gameObject()->activeSelf()) << "the catalogue's parts stay off";
        }
        // Nothing has been put on and no part is marked used, so each slot falls back to the
        // damaged elephant. A value that matches no slot gives null.
        EXPECT_EQ(db->OnGetCurrentBodyPart(E_BodyPart::Head), CatalogueObject("Head_ElephantDamaged"));
        EXPECT_EQ(db->OnGetCurrentBodyPart(E_BodyPart::Legs), CatalogueObject("Legs_ElephantDamaged"));
        EXPECT_EQ(db->OnGetCurrentBodyPart(static_cast<E_BodyPart>(7)), nullptr);
    }
}

TEST_F(BodyPartDatabaseTest, AnAnimalKnownAgainPassesItsAbilitiesButStoresNothing) {
    Animals();
    BodyPartDatabase* db = MakeParts();
    // The damaged elephant gives Jump and Noise first; the Jump of Elephant is then already known
    // and is not added twice.
    EXPECT_EQ(abilities_->knownAbilities, (Names{"Jump", "Noise", "Run", "Push"}));

    // A marker text: any save of the list would replace it.
    Serializer::OnSave(kKey, "untouched");
    abilities_->knownAbilities.clear();
    db->OnAddKnown("Elephant");
    EXPECT_EQ(abilities_->knownAbilities, (Names{"Run", "Jump", "Push"})) << "passed again, in part order";
    EXPECT_EQ(Serializer::OnLoadString(kKey), "untouched");
    db->OnAddKnown("Unicorn");
    EXPECT_EQ(Serializer::OnLoadString(kKey), "untouched") << "a name no part has changes nothing";

    db->OnAddKnown("Frog");
    // The text is written from the list in memory, so the marker is replaced, not extended.
    EXPECT_EQ(Serializer::OnLoadString(kKey), "ElephantDamaged;Elephant;Frog;");
    EXPECT_TRUE(std::all_of(db->BodyParts.begin(), db->BodyParts.end(), [](const BodyPartInfo& e) { return e.Known; }));
}

TEST_F(BodyPartDatabaseTest, TheWornPartsGiveTheirAbilitiesOnceInSlotOrderAndAloneAreUsed) {
    Animals();
    BodyPartDatabase* db = MakeParts();
    auto part = [&](const char* name) { return CatalogueObject(name)->GetComponent<BodyPart>(); };
    db->OnSetCurrentBodyParts(part("Legs_Elephant"), part("Body_Frog"), part("ArmLeft_Elephant"),
                              part("ArmRight_ElephantDamaged"), part("Head_ElephantDamaged"));
    // Slots run legs, body, left arm, right arm, head. The damaged right arm adds nothing between
    // Push and Noise.
    EXPECT_EQ(db->OnGetCurrentAbilities(), (std::vector<A>{A::Run, A::Jump, A::Sing1, A::Push, A::Noise}));
    int used = 0;
    for (const BodyPartInfo& entry : db->BodyParts)
        used += entry.Used;
    EXPECT_EQ(used, 5);
    EXPECT_EQ(db->OnGetCurrentBodyPart(E_BodyPart::Body), CatalogueObject("Body_Frog"));
    EXPECT_EQ(db->OnGetCurrentBodyPart(E_BodyPart::Legs), CatalogueObject("Legs_Elephant"));
}

TEST_F(BodyPartDatabaseTest, OnlyTheUsedFlagsThatChangedAreWritten) {
    // The store already says the damaged elephant is worn; its legs then change for the frog's.
    for (const char* slot : {"Legs", "Body", "ArmLeft", "ArmRight", "Head"})
        Serializer::OnSave(std::string("ElephantDamaged_") + slot, 1);
    Animals();
    BodyPartDatabase* db = MakeParts();
    auto part = [&](const char* name) { return CatalogueObject(name)->GetComponent<BodyPart>(); };
    EXPECT_TRUE(db->BodyParts[0].Used) << "read from the store";
    db->OnSetCurrentBodyParts(part("Legs_Frog"), part("Body_ElephantDamaged"), part("ArmLeft_ElephantDamaged"),
                              part("ArmRight_ElephantDamaged"), part("Head_ElephantDamaged"));

    // Taken after the parts were put on, so the differences found below come from the save alone.
    std::vector<std::string> before;
    for (const BodyPartInfo& entry : db->BodyParts)
        before.push_back(Serializer::OnLoadString(BodyPartDatabase::UsedKey(*entry.BodyPart)));
    db->OnSaveCurrentBodyPartsToDisk();
    std::vector<std::string> changed;
    for (size_t i = 0; i < db->BodyParts.size(); ++i) {
        const std::string key = BodyPartDatabase::UsedKey(*db->BodyParts[i].BodyPart);
        if (Serializer::OnLoadString(key) != before[i])
            changed.push_back(key + "=" + Serializer::OnLoadString(key));
    }
    // Of fifteen flags two differ: the damaged legs go from 1 to 0 and the frog's legs become 1.
    // The four damaged parts still worn keep their 1, and the unworn parts keep what the store
    // held.
    EXPECT_EQ(changed, (Names{"ElephantDamaged_Legs=0", "Frog_Legs=1"}));
}

TEST_F(BodyPartDatabaseTest, EverythingAtOnceIsSavedOnceAndAllAbilitiesAreAppendedAsTheyAre) {
    Animals();
    BodyPartDatabase* db = MakeParts();
    db->OnAddAllAnimals();
    EXPECT_EQ(Serializer::OnLoadString(kKey), "ElephantDamaged;Elephant;Frog;");
    db->CurrentAbilities = {A::Push};
    db->OnGiveAllAbilities();
    // Push appears twice because the full set is appended without looking for abilities already
    // present.
    EXPECT_EQ(db->CurrentAbilities, (std::vector<A>{A::Push, A::Push, A::Use, A::Fly, A::Jump, A::Stamp, A::Heavy,
                                                    A::PickUp, A::Noise}));
}

} // namespace
} // namespace brisal::test
