// The knitting screen's patcher: the fabric baked into the worn slot's channel, recorded at entry
// 3 x slot order + channel and stored under the slot-and-channel key at once; overlapping patches
// keep the screen busy until the last ends, and a machine clip that never comes stops holding it;
// the selected fabric's picture comes up where the pointer is.

#include "characters/hud/FabricTooltip.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "tests/creature/assembly/ReduzeBuilderFixture.h"

#include "engine/input/InputModule.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using A = E_ReduzeAbility;

class KnittingPatcherTest : public ReduzeBuilderTest {
protected:
    void SetUp() override {
        ReduzeBuilderTest::SetUp();
        StandardFabrics();
        AddAnimal("ElephantDamaged", {{E_BodyPart::Legs, {A::Jump}}});
        AddAnimal("Elephant", {{E_BodyPart::Legs, {A::Run}}});
        MakeParts();
        MakeReduze();
        ASSERT_TRUE(Dress());
        engine::GameObject* object = Child(root_, "KnittingScreen");
        screen_ = object->AddComponent<KnittingMachineUIController>();
        ui_->KnittingMachineUIController = screen_;
        Frames(1); // the screen's first frame: its set-up clears any selection
    }
    void Select(const std::string& id) {
        screen_->OnSelectFabricItem(FabricDatabase::Instance->OnReturnFabric(id));
        ASSERT_TRUE(screen_->selectedFabricItem);
    }
    void Patch(const std::string& channel, E_BodyPart slot) {
        screen_->StartCoroutine(screen_->OnSetNewTextureController(channel, slot, nullptr));
    }

    std::shared_ptr<engine::Material> WornMaterial(E_BodyPart slot) const {
        engine::GameObject* part = slot == E_BodyPart::Head      ? creature_->head.Get()
                                   : slot == E_BodyPart::ArmLeft ? creature_->armLeft.Get()
                                                                 : creature_->body.Get();
        return part->GetComponent<BodyPart>()->OnGetSkinnedMeshRenderer()->sharedMaterial();
    }

    KnittingMachineUIController* screen_ = nullptr;
};

TEST_F(KnittingPatcherTest, APatchRecordsItsEntryAndKeyAndDressesTheSlotChannel) {
    struct Case {
        E_BodyPart slot;
        const char* channel;
        int entry;
        const char* key;
    };
    const Case cases[] = {{E_BodyPart::Head, "Red", 12, "HeadRed"},
                          {E_BodyPart::ArmLeft, "Green", 4, "ArmLeftGreen"},
                          {E_BodyPart::Body, "Blue", 11, "BodyBlue"}};
    Select("Knitted12");
    // The layers go in by a device copy where the platform has one, else as pixel arrays.
    for (bool deviceCopies : {true, false}) {
        engine::Graphics::SetCopyTextureSupported(deviceCopies);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (deviceCopies ? ", device copies" : ", pixel copies"));
            Patch(c.channel, c.slot); // no machine: nothing to wait for
            Frames(1);
            EXPECT_FALSE(screen_->runningPatcher);
            EXPECT_EQ(creature_->AllFabricsUsed[c.entry], "Knitted12");
            EXPECT_EQ(Serializer::OnLoadString(c.key), "Knitted12");
            const auto array = ArrayOn(WornMaterial(c.slot), c.channel);
            ASSERT_EQ(array, screen_->textureArray);
            const engine::Color albedo = array->GetPixels(0, 0)[0];
            EXPECT_NEAR(albedo.r, 0.8f, 0.01f);
            EXPECT_NEAR(albedo.g, 0.2f, 0.01f);
            const engine::Color normal = array->GetPixels(1, 0)[0];
            EXPECT_NEAR(normal.b, 1.0f, 0.01f);
        }
    }
    engine::Graphics::SetCopyTextureSupported(true);
    // Without a selected fabric a click does nothing.
    screen_->OnDeselectFabricItem();
    Patch("Red", E_BodyPart::Legs);
    EXPECT_EQ(creature_->AllFabricsUsed[0], "Leather27");
}

TEST_F(KnittingPatcherTest, TheSelectedFabricsPictureComesUpAtThePointer) {
    // A screen-space canvas drawn at twice its units: its space is still the screen in pixels.
    engine::GameObject* canvas = Child(root_, "Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->scaleFactor = 2.0f;
    engine::GameObject* object = Child(canvas, "FabricToolTip");
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    screen_->FabricToolTip = object->AddComponent<FabricTooltip>();
    object->SetActive(false);

    struct Case {
        const char* fabric;
        engine::Vector2 pointer;
    };
    for (const Case& c : {Case{"Simple17", {890.0f, 700.0f}}, Case{"Knitted12", {1300.0f, 240.0f}}}) {
        SCOPED_TRACE(c.fabric);
        engine::InputModule::Current().SetMousePosition(c.pointer);
        Frames(1);
        Select(c.fabric);
        EXPECT_TRUE(object->activeSelf());
        const engine::Vector3 centre = rect->WorldCenter();
        EXPECT_NEAR(centre.x, c.pointer.x, 0.01f);
        EXPECT_NEAR(centre.y, c.pointer.y, 0.01f);
    }
}

TEST_F(KnittingPatcherTest, OverlappingPatchesHoldTheScreenUntilTheLastEndsAndMissingClipsTimeOut) {
    engine::GameObject* object = engine::GameObject::Create("KnittingMachine");
    auto* machine = object->AddComponent<KnittingMachineController>();
    machine->KnittingMachineAnimator = object->AddComponent<engine::Animator>(); // plays no clip, ever
    ui_->CurrentKnittingMachine = machine;
    Select("Simple17");
    Patch("Red", E_BodyPart::Head);
    Frames(60);
    Patch("Green", E_BodyPart::Legs);
    EXPECT_TRUE(screen_->runningPatcher);
    Frames(9 * 60 + 10); // the first patch's wait has given up
    EXPECT_EQ(creature_->AllFabricsUsed[12], "Simple17");
    EXPECT_TRUE(screen_->runningPatcher) << "the second patch still runs";
    EXPECT_TRUE(log_.Contains("did not play \"PatcherOff\""));
    Frames(2 * 60);
    EXPECT_FALSE(screen_->runningPatcher);
    EXPECT_EQ(creature_->AllFabricsUsed[1], "Simple17");
}

} // namespace
} // namespace brisal::test

namespace brisal::test {
namespace {

TEST_F(KnittingPatcherTest, TheRandomBuildDressesEveryPartWithoutAMachine) {
    ASSERT_FALSE(ui_->CurrentKnittingMachine);
    screen_->StartCoroutine(screen_->OnBuildRandomAnimal());
    Frames(1);
    EXPECT_EQ(screen_->currentSelectedAnimal, "Elephant");
    for (const auto& material :
         {creature_->HeadMaterial, creature_->LeftArmMaterial, creature_->BodyMaterial}) {
        EXPECT_EQ(ArrayOn(material, "Blue"), screen_->textureArray) << "Simple17, the last channel";
        EXPECT_TRUE(ArrayOn(material, "Red"));
    }
    Frames(3 * 60);
    EXPECT_FALSE(screen_->runningKnitter);
    for (const BodyPartInfo& entry : parts_->BodyParts)
        EXPECT_EQ(entry.Used, entry.Name == "Elephant")
            << entry.Name << " " << engine::EnumName(entry.BodyPart->Type);
}

} // namespace
} // namespace brisal::test
