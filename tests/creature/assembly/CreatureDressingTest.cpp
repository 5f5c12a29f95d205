// The dressing: a fresh game's defaults, a rebuild that keeps the arrays and writes nothing, stored
// ids the catalogue lacks, a part texture missing, both ways of copying a layer, a fabric that is
// not 256 x 256, slots sharing a fabric's array within a dressing, what leaving the machine stores (also in the middle of a dressing), and the badge.

#include "tests/creature/assembly/ReduzeBuilderFixture.h"
#include "tests/support/LogLines.h"

#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using A = E_ReduzeAbility;
using Ids = std::vector<std::string>;

// Follows the fabrics from the progress store to the slot materials and back again. A dressing
// reads an id per slot and channel, records it in AllFabricsUsed and puts a three-layer texture
// array on the slot's material; leaving the machine writes the recorded ids to the store. Tests
// that need stored ids save them before World() makes the catalogues, then call Dress() to step
// frames until the dressing has ended. Worn(), Stored() and Repeat() yield their ids in the same
// slot and channel order, so whole lists can be compared.
const char* const kSlots[] = {"Legs", "ArmLeft", "ArmRight", "Body", "Head"};
// A store key is slot plus channel, and its place in the worn list is slot times three plus
// channel: HeadGreen is 4 * 3 + 1 = 13.
const char* const kChannels[] = {"Red", "Green", "Blue"};

class CreatureDressingTest : public ReduzeBuilderTest {
protected:
    // With allTextures false the start creature gets nothing but its colour splitters; the second
    // animal always has its full set.
    void World(bool allTextures = true) {
        StandardFabrics();
        AddAnimal("ElephantDamaged", {{E_BodyPart::Legs, {A::Jump}}}, {}, allTextures);
        AddAnimal("Elephant", {{E_BodyPart::Legs, {A::Run}}});
        MakeParts();
        MakeReduze();
    }
    Ids Worn() const {
        Ids ids;
        for (int i = 0; i < WornFabrics::kSlots; ++i)
            ids.push_back(creature_->AllFabricsUsed[i]);
        return ids;
    }
    // A key that was never saved, or was deleted, comes back as an empty string and so stands out
    // in a comparison.
    static Ids Stored() {
        Ids ids;
        for (const char* slot : kSlots)
            for (const char* channel : kChannels)
                ids.push_back(Serializer::OnLoadString(std::string(slot) + channel));
        return ids;
    }
    static Ids Repeat(const Ids& three) {
        Ids ids;
        for (int i = 0; i < 5; ++i)
            ids.insert(ids.end(), three.begin(), three.end());
        return ids;
    }
    std::vector<std::shared_ptr<engine::Material>> Materials() const {
        return {creature_->LegsMaterial, creature_->LeftArmMaterial, creature_->RightArmMaterial,
                creature_->BodyMaterial, creature_->HeadMaterial};
    }
    // The test fabrics have one colour per layer, so the first pixel speaks for the whole layer.
    static engine::Color Layer(const engine::Texture2DArray& array, int layer) {
        return array.GetPixels(layer)[0];
    }
    // Eight-bit channels cannot hold these values exactly: 0.3 falls between 76/255 and 77/255.
    // The tolerance covers that rounding.
    static void ExpectColour(engine::Color got, engine::Color want) {
        EXPECT_NEAR(got.r, want.r, 0.01f);
        EXPECT_NEAR(got.g, want.g, 0.01f);
        EXPECT_NEAR(got.b, want.b, 0.01f);
    }
};

TEST_F(CreatureDressingTest, AFreshGameWearsTheDefaultsAndStoresThem) {
    World();
    Frames(1);
    EXPECT_TRUE(creature_->CreatingReduze);
    EXPECT_TRUE(hub_->DisableReduzeSFX) << "Reduze's sounds wait for the dressing";

    // Ready one frame after the body's last channel, while the head's three still run.
    int frames = 0;
    // The limit of 200 frames turns a dressing that never gets ready into a failed check instead
    // of a hang.
    while (creature_->CreatingReduze && frames++ < 200)
        Frames(1);
    // Four slots of three channels are done and the head's are still to come, so CreatingReduze
    // ends before the sounds are allowed again.
    EXPECT_EQ(creature_->AllFabricsUsed.RecordedCount(), 12);
    EXPECT_TRUE(hub_->DisableReduzeSFX);
    ASSERT_TRUE(Dress());

    const Ids defaults = Repeat({"Leather27", "Simple17", "Simple13"});
    EXPECT_EQ(Worn(), defaults);
    EXPECT_EQ(Stored(), defaults);
    // Each default is listed once, although five slots wear it.
    EXPECT_EQ(Serializer::OnLoadString("savedKnownFabrics"), "Leather27;Simple17;Simple13;");
    for (const auto& material : Materials()) {
        for (const char* channel : kChannels)
            ASSERT_NE(ArrayOn(material, channel), nullptr) << channel;
        EXPECT_NE(material->GetTexture("_ColorSplitter"), nullptr);
        EXPECT_NE(material->GetTexture("_Normal_Overlay"), nullptr);
    }
    ExpectColour(Layer(*ArrayOn(creature_->HeadMaterial, "Red"), 0), {0.6f, 0.3f, 0.1f});
    EXPECT_EQ(creature_->legs->GetComponent<BodyPart>()->SkinnedMeshRenderer->sharedMaterial(),
              creature_->LegsMaterial);
    // Leather27 fills the five Red channels and nothing else, and those make up half of the total.
    EXPECT_FLOAT_EQ(creature_->OnGetFabricPercentage("Leather27"), 50.0f);
    // "0" is the answer when no fabric covers enough of him for the badge.
    EXPECT_EQ(creature_->OnGetHighestFabricPercentage(), "0");
    EXPECT_FALSE(badge_->isCamouflaged);
}

TEST_F(CreatureDressingTest, ARebuildKeepsTheArraysRecordsTheStoredIdsAndWritesNoKey) {
    World();
    ASSERT_TRUE(Dress());
    const auto kept = ArrayOn(creature_->BodyMaterial, "Green");
    // With the key gone, a rebuild that stored defaults as a fresh game does would bring it back.
    Serializer::DeleteKey("HeadGreen");
    Serializer::OnSave("LegsRed", "Knitted12"); // as the patcher stores it with its own array

    hub_->CurrentCharacterState = E_CharacterStates::InKnittingMachine;
    creature_->OnCreateCharacter(CatalogueObject("Legs_Elephant"), E_BodyPart::Legs);
    ASSERT_TRUE(Dress());
    EXPECT_EQ(ArrayOn(creature_->BodyMaterial, "Green"), kept) << "no new array";
    EXPECT_EQ(Serializer::OnLoadString("HeadGreen"), "") << "no key written";
    // The stored id is recorded although the material keeps the array it already had, so the
    // record follows the store and not the texture.
    EXPECT_EQ(creature_->AllFabricsUsed[0], "Knitted12");
    // An empty store entry is not recorded, which also keeps a later exit from writing it.
    EXPECT_FALSE(creature_->AllFabricsUsed.Recorded(WornFabrics::Index(E_BodyPart::Head, 1)));
}

TEST_F(CreatureDressingTest, AStoredIdTheCatalogueLacksIsRecordedWithoutAnArray) {
    // Saved before World(), so the first dressing already finds the unknown id.
    Serializer::OnSave("ArmRightBlue", "Other31");
    World();
    ASSERT_TRUE(Dress());
    // The fault stays within its channel: Blue has no array, while Red on the same arm is baked as
    // usual.
    EXPECT_EQ(ArrayOn(creature_->RightArmMaterial, "Blue"), nullptr);
    EXPECT_NE(ArrayOn(creature_->RightArmMaterial, "Red"), nullptr);
    // The place is 2 * 3 + 2 = 8. The unknown id is kept as it is and not replaced by a default.
    EXPECT_EQ(creature_->AllFabricsUsed[WornFabrics::Index(E_BodyPart::ArmRight, 2)], "Other31");
    EXPECT_EQ(Serializer::OnLoadString("ArmRightBlue"), "Other31");
    EXPECT_TRUE(log_.Contains("the stored fabric 'Other31' of ArmRightBlue is not in the catalogue"));
}

TEST_F(CreatureDressingTest, APartTextureNotFoundLeavesItsPropertyEmptyAndTheDressingGoesOn) {
    World(false); // the start creature has its colour splitters only
    // Stands for a texture left by an earlier animal; a dressing that merely skipped the missing
    // file would leave it there.
    creature_->LegsMaterial->SetTexture("_Normal_HighPoly", Filled(4, engine::Color::White));
    ASSERT_TRUE(Dress());
    EXPECT_NE(creature_->LegsMaterial->GetTexture("_ColorSplitter"), nullptr);
    EXPECT_EQ(creature_->LegsMaterial->GetTexture("_Normal_HighPoly"), nullptr)
        << "no other animal's normal map left behind";
    EXPECT_EQ(creature_->AllFabricsUsed.RecordedCount(), 15);
}

TEST_F(CreatureDressingTest, EachLayerHoldsItsFabricTextureWithOrWithoutDeviceCopies) {
    for (bool deviceCopies : {true, false}) {
        SCOPED_TRACE(deviceCopies ? "device copies" : "pixel copies");
        TearDown();
        SetUp();
        engine::Graphics::SetCopyTextureSupported(deviceCopies);
        World();
        // The counter is compared with its value just before the dressing, so copies made earlier
        // do not matter.
        const int copies = engine::Graphics::copyCount();
        ASSERT_TRUE(Dress());
        EXPECT_EQ(engine::Graphics::copyCount() > copies, deviceCopies);
        const auto array = ArrayOn(creature_->LegsMaterial, "Green");
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->width(), 256);
        // One layer each for albedo, normal and smoothness, in that order.
        EXPECT_EQ(array->depth(), 3);
        ExpectColour(Layer(*array, 0), {0.9f, 0.8f, 0.3f});
        ExpectColour(Layer(*array, 1), {0.5f, 0.5f, 1.0f});
        ExpectColour(Layer(*array, 2), {0.2f, 0.2f, 0.2f});
        // The smallest mip is checked too, because an array with just its top level filled would
        // pass the checks above.
        ExpectColour(array->GetPixels(0, array->mipmapCount() - 1)[0], {0.9f, 0.8f, 0.3f});
    }
}

TEST_F(CreatureDressingTest, AFabricOfAnotherSizeHasEveryLayerScaledIntoItsArray) {
    // The size applies to the albedo alone; the fixture still makes the normal and smoothness maps
    // 256 wide.
    AddFabric("Leather27", engine::Color(0.6f, 0.3f, 0.1f), 64);
    auto* bare = AddFabric("Simple17", engine::Color(0.9f, 0.8f, 0.3f));
    bare->Normal = nullptr;
    AddFabric("Simple13", engine::Color(0.3f, 0.5f, 0.8f));
    MakeFabrics();
    AddAnimal("ElephantDamaged", {});
    MakeParts();
    MakeReduze();
    ASSERT_TRUE(Dress());

    const auto small = ArrayOn(creature_->BodyMaterial, "Red");
    ASSERT_NE(small, nullptr);
    // The array takes its size from the albedo, and the larger maps are scaled to fit.
    EXPECT_EQ(small->width(), 64);
    ExpectColour(Layer(*small, 0), {0.6f, 0.3f, 0.1f});
    ExpectColour(Layer(*small, 1), {0.5f, 0.5f, 1.0f}); // the 256 x 256 normal map, scaled down
    const auto missing = ArrayOn(creature_->BodyMaterial, "Green");
    // A missing map leaves its layer black, and the smoothness keeps its place in layer 2 instead
    // of moving up.
    ExpectColour(Layer(*missing, 1), {0, 0, 0});
    ExpectColour(Layer(*missing, 2), {0.2f, 0.2f, 0.2f});
    EXPECT_GE(Errors(log_, {"fabric 'Simple17' has no Normal", "layer 1"}), 1);
}

TEST_F(CreatureDressingTest, SlotsWearingOneFabricShareItsArrayUntilALaterDressingBakesItAfresh) {
    World();
    Fabric* leather = FabricDatabase::Instance->OnReturnFabric("Leather27").Fabric.Get();
    ASSERT_NE(leather, nullptr);
    // Removed before the first dressing so that the log can show how often the fabric is handled.
    leather->Normal = nullptr;
    ASSERT_TRUE(Dress());
    const auto red = ArrayOn(creature_->LegsMaterial, "Red");
    ASSERT_NE(red, nullptr);
    for (const auto& material : Materials())
        EXPECT_EQ(ArrayOn(material, "Red"), red);
    // Sharing goes by fabric and not by slot, so another channel of the same material has its own
    // array.
    EXPECT_NE(ArrayOn(creature_->LegsMaterial, "Green"), red);
    // The fault is reported for five slots even though they end up with one array.
    EXPECT_EQ(Errors(log_, {"fabric 'Leather27' has no Normal", "layer 1"}), 5) << "one line per slot, as before";

    // A new albedo between dressings is drawn into a new array.
    leather->Albedo = Filled(256, engine::Color(0.1f, 0.7f, 0.4f));
    // A rebuild keeps an array it finds on the material, so the old ones are taken off to make the
    // next dressing bake Leather27 again.
    for (const auto& material : Materials())
        material->SetTexture("_ArrayRed", nullptr);
    creature_->OnCreateCharacter(CatalogueObject("Legs_Elephant"), E_BodyPart::Legs);
    ASSERT_TRUE(Dress());
    const auto fresh = ArrayOn(creature_->BodyMaterial, "Red");
    ASSERT_NE(fresh, nullptr);
    // The variable red still owns the old array, so the new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(fresh, red);
    ExpectColour(Layer(*fresh, 0), {0.1f, 0.7f, 0.4f});
    ExpectColour(Layer(*fresh, 1), {0, 0, 0});
}

TEST_F(CreatureDressingTest, LeavingTheMachineStoresTheRecordedChannelsOnly) {
    for (const char* slot : kSlots)
        for (const char* channel : kChannels)
            Serializer::OnSave(std::string(slot) + channel, "Pattern3");
    World();
    ASSERT_TRUE(Dress());
    EXPECT_EQ(Worn(), Repeat({"Pattern3", "Pattern3", "Pattern3"}));

    // A rebuild, left in the middle of its dressing; one channel was patched meanwhile.
    creature_->OnCreateCharacter(CatalogueObject("Head_Elephant"), E_BodyPart::Head);
    // The rebuild starts the record afresh. Four entries means the legs are done and the left arm
    // has its Red.
    while (creature_->AllFabricsUsed.RecordedCount() < 4)
        Frames(1);
    // Entry 13 is HeadGreen, which the dressing has not reached yet; entry 0 below is LegsRed,
    // which it has already recorded as Pattern3.
    creature_->AllFabricsUsed.Set(WornFabrics::Index(E_BodyPart::Head, 1), "Knitted12");
    creature_->AllFabricsUsed.Set(0, "Simple13");
    // Leaves with most channels unrecorded. Writing the whole list regardless would wipe their
    // stored ids.
    creature_->OnExitKnittingMachine();
    Ids expected = Repeat({"Pattern3", "Pattern3", "Pattern3"});
    expected[0] = "Simple13";
    expected[13] = "Knitted12";
    EXPECT_EQ(Stored(), expected) << "the unrecorded channels keep what the store holds";
    // The worn marks follow the swap: the new head is set, the replaced one is cleared and the
    // untouched legs stay marked.
    EXPECT_EQ(Serializer::OnLoadInt("Elephant_Head"), 1);
    EXPECT_EQ(Serializer::OnLoadInt("ElephantDamaged_Head"), 0);
    EXPECT_EQ(Serializer::OnLoadInt("ElephantDamaged_Legs"), 1);
}

TEST_F(CreatureDressingTest, OneFabricOverSeventyPerCentShowsTheBadge) {
    for (const char* slot : kSlots)
        for (const char* channel : kChannels)
            Serializer::OnSave(std::string(slot) + channel, std::string(channel) == "Blue" ? "Simple13" : "Knitted12");
    // Takes Knitted12 off one Green channel, so it is left with five Reds and four Greens.
    Serializer::OnSave("HeadGreen", "Simple17");
    World();
    ASSERT_TRUE(Dress());
    // The Reds give 50, as they did for Leather27 in a fresh game, and the four Greens add the
    // other 20.
    EXPECT_FLOAT_EQ(creature_->OnGetFabricPercentage("Knitted12"), 70.0f);
    EXPECT_TRUE(badge_->OnGetCamouflage("Knitted12"));
    // The badge is asked by id but shows the fabric's Name, which the fixture makes from the id
    // plus " shown".
    EXPECT_EQ(badge_->fabricName, "Knitted12 shown");
}

} // namespace
} // namespace brisal::test
