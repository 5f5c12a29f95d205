// The knitting screen's shell and knitter against a small machine whose animator plays the knit
// ("EnableKnitter" to a "KnitterLoop" loop, "KnitterReady" to a short clip and back to an idle
// without a clip): opening and closing, the panels per control scheme, the first visit told once,
// the knit with its at-once clicks, a worn or missing slot, leaving refused while busy, the
// tutorial repair, the fabric tabs and the fabric selection.

#include "core/common/E_ControlScheme.h"
#include "core/save/Serializer.h"
#include "creature/knitting/FabricItem.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "tests/creature/assembly/ReduzeBuilderFixture.h"

#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using A = E_ReduzeAbility;

// Calls the knitting screen's handlers directly, lets simulated frames pass at 60 to the second,
// and has a real animator run the graph below. The fixture dresses Reduze in ElephantDamaged,
// builds the screen and then the machine, and hands that machine to ui_ as the current one. The
// tests read the outcome from the worn entries, the log, the panels' alphas or the clip being
// played. Idle has no clip, so an empty clip name means the machine is at rest. KnitterLoop
// repeats until the KnitterReady trigger, while KnitterDone and PatcherOff return to Idle once
// played through.
constexpr const char* kMachineAnimator = R"({
 "parameters": [{"name": "EnableKnitter", "type": "Trigger"}, {"name": "KnitterReady", "type": "Trigger"},
                {"name": "EnablePatcher", "type": "Trigger"}],
 "clips": [{"name": "KnitterLoop", "length": 1, "loop": true}, {"name": "KnitterDone", "length": 0.5},
           {"name": "PatcherOff", "length": 1}],
 "layers": [{"name": "Base Layer", "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "KnitterLoop", "clip": "KnitterLoop"},
             {"name": "KnitterDone", "clip": "KnitterDone"}, {"name": "PatcherOff", "clip": "PatcherOff"}],
  "transitions": [
   {"from": "Idle", "to": "KnitterLoop", "conditions": [{"parameter": "EnableKnitter", "mode": "If"}]},
   {"from": "KnitterLoop", "to": "KnitterDone", "conditions": [{"parameter": "KnitterReady", "mode": "If"}]},
   {"from": "KnitterDone", "to": "Idle", "hasExitTime": true, "exitTime": 1},
   {"from": "Idle", "to": "PatcherOff", "conditions": [{"parameter": "EnablePatcher", "mode": "If"}]},
   {"from": "PatcherOff", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]})";

class KnittingKnitterTest : public ReduzeBuilderTest {
protected:
    void SetUp() override {
        ReduzeBuilderTest::SetUp();
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        StandardFabrics();
        // These three leave the Plain kind, so the tab test finds just Simple17 and Simple13
        // there. None of them becomes Other, which gives that test its empty tab.
        const std::pair<const char*, E_FabricType> kinds[] = {{"Leather27", E_FabricType::Leather},
                                                              {"Knitted12", E_FabricType::Knitted},
                                                              {"Pattern3", E_FabricType::Pattern}};
        // The write goes through the returned info's Fabric handle, so the fabric itself changes
        // kind and later lookups by id see it.
        for (const auto& [id, kind] : kinds)
            FabricDatabase::Instance->OnReturnFabric(id).Fabric->Type = kind;
        AddAnimal("ElephantDamaged", {{E_BodyPart::Legs, {A::Jump}}});
        // The lists give abilities for some slots only, yet the Elephant has a part for every
        // slot; a slot is left without a part by naming it in missing, as for the Frog's head.
        AddAnimal("Elephant", {{E_BodyPart::Legs, {A::Run}}, {E_BodyPart::Body, {A::Push}}});
        AddAnimal("Frog", {{E_BodyPart::Legs, {A::Jump}}}, {.missing = {E_BodyPart::Head}});
        MakeParts();
        // The entries exist only after MakeParts. There is one per animal and slot, so the loop
        // marks all the Frog's entries as unknown.
        for (BodyPartInfo& entry : parts_->BodyParts)
            entry.Known = entry.Name != "Frog";
        MakeReduze();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with the
        // screen and machine pointers still null.
        ASSERT_TRUE(Dress());

        engine::GameObject* object = Child(root_, "KnittingScreen");
        screen_ = object->AddComponent<KnittingMachineUIController>();
        ui_->KnittingMachineUIController = screen_;
        screen_->GeneralPanel = object->AddComponent<engine::CanvasGroup>();
        screen_->ExitButtonPanel = Child(object, "ExitPanel")->AddComponent<engine::CanvasGroup>();
        screen_->AbilityPanel = Child(object, "AbilityPanel");
        screen_->AbilityPanel->AddComponent<engine::CanvasGroup>();
        screen_->AnimalList = Child(object, "AnimalList");
        // The object names must equal the animal names, because Choose and the tests find the
        // buttons by name.
        for (const char* animal : {"Elephant", "Frog"})
            Child(screen_->AnimalList, animal)->AddComponent<engine::Button>();
        screen_->BlueprintLegsSprite = Child(object, "Legs")->AddComponent<engine::Image>();
        screen_->BlueprintBodySprite = Child(object, "Body")->AddComponent<engine::Image>();
        screen_->BlueprintHeadSprite = Child(object, "Head")->AddComponent<engine::Image>();
        screen_->FabricItemParentObject = Child(object, "Fabrics");
        engine::GameObject* entry = Child(object, "FabricEntry");
        entry->AddComponent<engine::RectTransform>();
        entry->AddComponent<FabricItem>();
        // The template is a child of the screen and not of the Fabrics list, so it is not counted
        // when the tab test walks that list's children.
        entry->SetActive(false);
        screen_->FabricItemObject = entry;
        screen_->reduzeObject = reduze_;

        engine::GameObject* machine = engine::GameObject::Create("KnittingMachine");
        machine_ = machine->AddComponent<KnittingMachineController>();
        animator_ = machine->AddComponent<engine::Animator>();
        std::string error;
        animator_->SetRuntimeAnimatorController(
            engine::AnimatorController::FromJson(nlohmann::json::parse(kMachineAnimator), "machine", error));
        ASSERT_TRUE(error.empty()) << error;
        machine_->KnittingMachineAnimator = animator_;
        Frames(1); // the screen's and the machine's first frame
        ui_->CurrentKnittingMachine = machine_;
        // Must follow the first frame, which leaves the machine's animator switched off. Switching
        // the arm on enables the animator again; without it no clip would ever start.
        machine_->OnToggleParticleSystemArm(true);
    }

    engine::InputModule& Input() { return engine::InputModule::Current(); }
    // Empty when the first layer plays no clip, which is how the tests recognise Idle.
    std::string Clip() const {
        const auto clips = animator_->GetCurrentAnimatorClipInfo(0);
        return clips.empty() ? std::string() : clips.front().clip->name();
    }
    // The first used entry for the slot decides, so this relies on one worn part per slot. A slot
    // with nothing worn gives false for any animal.
    bool Wears(const std::string& animal, E_BodyPart slot) const {
        for (const BodyPartInfo& entry : parts_->BodyParts)
            if (entry.BodyPart->Type == slot && entry.Used)
                return entry.Name == animal;
        return false;
    }
    // Takes the same path as a click on the animal's button. The animal needs a button made in
    // SetUp, since the result of Find is used unchecked.
    void Choose(const std::string& animal) {
        screen_->OnAnimalSelection(screen_->AnimalList->transform()->Find(animal)->gameObject());
    }
    // Counts over the whole log, dressing in SetUp included, so callers compare two readings and
    // not the number itself.
    int Builds() const { return log_.Count(engine::LogLevel::Info, "built from"); }

    KnittingMachineUIController* screen_ = nullptr;
    KnittingMachineController* machine_ = nullptr;
    engine::Animator* animator_ = nullptr;
};

TEST_F(KnittingKnitterTest, EngageFadesTheScreenInOnThePlainTabAndDisengageFadesItOut) {
    // A tab other than Plain and a selected fabric are set up first, so that the checks below show
    // the engage resetting both.
    screen_->OnSelectFabricType(static_cast<int>(E_FabricType::Leather));
    screen_->OnSelectFabricItem(FabricDatabase::Instance->OnReturnFabric("Leather27"));
    screen_->OnEngageKnittingMachineUI(reduze_);
    EXPECT_EQ(screen_->GeneralPanel->alpha(), 0.0f);
    // The panel takes input from the moment of the engage, while it is still fully transparent.
    EXPECT_TRUE(screen_->GeneralPanel->interactable);
    EXPECT_EQ(screen_->currentSelectedFabricType, E_FabricType::Plain);
    EXPECT_FALSE(screen_->selectedFabricItem);
    EXPECT_TRUE(screen_->AnimalList->transform()->Find("Elephant")->gameObject()->activeSelf());
    EXPECT_FALSE(screen_->AnimalList->transform()->Find("Frog")->gameObject()->activeSelf()) << "not known";
    Frames(8 * 60); // a slow fade-in: half the distance a second or so
    // The comparison is exact on purpose. Halving the distance each second would still leave
    // 1/256, about 0.004, after 8 s, so the fade has to settle on its end value and not merely
    // approach it.
    EXPECT_EQ(screen_->GeneralPanel->alpha(), 1.0f);

    screen_->OnDisengageKnittingMachineUI();
    // Input is cut at once, before the fade-out has run, so a screen that is still visible can no
    // longer be clicked.
    EXPECT_FALSE(screen_->GeneralPanel->interactable);
    EXPECT_FALSE(screen_->GeneralPanel->blocksRaycasts);
    Frames(3 * 60);
    EXPECT_EQ(screen_->GeneralPanel->alpha(), 0.0f);

    // A newly known animal's button appears at the next engage; shown ones stay.
    for (BodyPartInfo& entry : parts_->BodyParts)
        entry.Known = true;
    screen_->OnEngageKnittingMachineUI(reduze_);
    EXPECT_TRUE(screen_->AnimalList->transform()->Find("Frog")->gameObject()->activeSelf());
    EXPECT_TRUE(screen_->AnimalList->transform()->Find("Elephant")->gameObject()->activeSelf());
}

TEST_F(KnittingKnitterTest, PanelsFollowThePointerPerControlScheme) {
    struct Case {
        const char* name;
        E_ControlScheme scheme;
        bool rightHeld;
        float pointerY; // viewport
        bool fixing;
        // Expected alpha of the exit panel. Outside a repair it stays at 1. In a repair by mouse
        // or keyboard it follows the pointer: 0.15 at height 0.8 and 0 at height 0.1. Under the
        // controller it is 1 even in a repair.
        float exit;
        // Expected alpha of the ability panel. It depends on the right button alone: 0.1 while
        // held and 1 otherwise, whatever the scheme, pointer or repair.
        float abilities;
    };
    const Case cases[] = {
        {"mouse, low pointer", E_ControlScheme::Mouse, false, 0.1f, false, 1.0f, 1.0f},
        {"mouse, high pointer: held at 1", E_ControlScheme::Mouse, false, 0.8f, false, 1.0f, 1.0f},
        {"mouse, right held", E_ControlScheme::Mouse, true, 0.1f, false, 1.0f, 0.1f},
        {"repair, high pointer", E_ControlScheme::Mouse, false, 0.8f, true, 0.15f, 1.0f},
        {"repair, right held", E_ControlScheme::Keyboard, true, 0.1f, true, 0.0f, 0.1f},
        {"controller, repair, right held", E_ControlScheme::Controller, true, 0.8f, true, 1.0f, 0.1f},
    };
    screen_->OnEngageKnittingMachineUI(reduze_);
    Frames(8 * 60);
    // The cases need a fully shown screen, because the pointer rules do not apply during a
    // fade-out and a fade still under way would blur what is measured.
    ASSERT_EQ(screen_->GeneralPanel->alpha(), 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub_->CurrentControlScheme = c.scheme;
        screen_->fixingReduze = c.fixing;
        // Turns the viewport height into pixels: on a screen 1080 high, 0.8 becomes 864 and 0.1
        // becomes 108. The x value is the same in all cases.
        Input().SetMousePosition(
            engine::Vector2(800.0f, c.pointerY * static_cast<float>(engine::Screen::height())));
        if (c.rightHeld)
            Input().PressMouseButton(1);
        Frames(5 * 60);
        EXPECT_NEAR(screen_->ExitButtonPanel->alpha(), c.exit, 1e-3f);
        EXPECT_NEAR(screen_->AbilityPanel->GetComponent<engine::CanvasGroup>()->alpha(), c.abilities, 1e-3f);
        if (c.rightHeld)
            Input().ReleaseMouseButton(1);
        // Gives the ability panel time to return to 1 after the release, so a case does not start
        // from the dimmed value of the one before.
        Frames(5 * 60);
    }

    // While the screen fades out, the pointer rules leave the panels be.
    hub_->CurrentControlScheme = E_ControlScheme::Mouse;
    // The disengage comes before the press, so the button is first held while the fade-out is
    // already running. The ability panel is at 1 here, brought back by the last wait in the loop.
    screen_->OnDisengageKnittingMachineUI();
    Input().PressMouseButton(1);
    Frames(1);
    EXPECT_NEAR(screen_->AbilityPanel->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f, 1e-3f);
    Input().ReleaseMouseButton(1);
}

TEST_F(KnittingKnitterTest, UnderTheControllerTheFocusGoesToTheHeadSlotAndBackToTheFirstKnownAnimal) {
    engine::EventSystem* events =
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Frames(1);
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InKnittingMachine; // the HUD keeps focus
    screen_->OnEngageKnittingMachineUI(reduze_);
    // The focus may take a few frames to arrive after the engage, so it is not checked at once.
    Frames(10);
    // The Frog's button stays hidden because the Frog is not known, which leaves the Elephant as
    // the first one that can take the focus.
    engine::GameObject* elephant = screen_->AnimalList->transform()->Find("Elephant")->gameObject();
    EXPECT_EQ(events->currentSelectedGameObject(), elephant) << "the first known animal";

    Choose("Elephant");
    // The chosen animal's button is locked while its slots are open, and the cancel below unlocks
    // it.
    EXPECT_FALSE(elephant->GetComponent<engine::Button>()->interactable());
    Frames(40);
    EXPECT_EQ(events->currentSelectedGameObject(), screen_->BlueprintHeadSprite->gameObject());
    screen_->OnCancelBodyPartSelection();
    EXPECT_TRUE(elephant->GetComponent<engine::Button>()->interactable());
    // No frame passes after the cancel: the focus has to be back within the call itself.
    EXPECT_EQ(events->currentSelectedGameObject(), elephant);
}

TEST_F(KnittingKnitterTest, AScreenWiderThanTheLayoutShrinksThePanelsAtTheFirstFrame) {
    struct Case {
        int width;
        // The expected local scale of both panels, the knitter read on x and the patcher on y.
        float scale;
        float raised;
    };
    // 2340 x 1080 is 2.1667 wide: 1.78 / 2.1667 of the size, raised by 20 x 2.1667 / 1.78. At 1.8
    // exactly nothing changes.
    for (const Case c : {Case{2340, 0.8215f, 24.34f}, Case{1944, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.width);
        // Set before the screen is activated, since the layout is measured at its first frame.
        engine::Screen::SetResolution(c.width, 1080, false);
        engine::GameObject* object = Child(root_, "WideScreen");
        // Kept inactive until its panels are assigned. Otherwise the component could have its
        // first frame with nothing to scale.
        object->SetActive(false);
        auto* wide = object->AddComponent<KnittingMachineUIController>();
        wide->Knitter = Child(object, "Knitter")->AddComponent<engine::CanvasGroup>();
        wide->Patcher = Child(object, "Patcher")->AddComponent<engine::CanvasGroup>();
        wide->ControllerPatcherHelper = Child(object, "Helper");
        // A starting height other than 0 shows that the raise is added to the position: 10 becomes
        // 34.34 on the wide screen and stays 10 on the other.
        wide->ControllerPatcherHelper->transform()->SetLocalPosition(engine::Vector3(5, 10, 0));
        object->SetActive(true);
        Frames(1);
        EXPECT_NEAR(wide->Knitter->transform()->localScale().x, c.scale, 1e-3f);
        EXPECT_NEAR(wide->Patcher->transform()->localScale().y, c.scale, 1e-3f);
        EXPECT_NEAR(wide->ControllerPatcherHelper->transform()->localPosition().y, 10.0f + c.raised, 0.01f);
        engine::Destroy(object);
        Frames(1);
    }
    // The resolution is global, so it is put back for the tests that follow.
    engine::Screen::SetResolution(1920, 1080, false);
}

TEST_F(KnittingKnitterTest, TheFirstVisitIsToldOnceForTheWholeGameAndSavedWithoutItsNarration) {
    // Without an audio object the engage has to take the path that logs the skipped narration, and
    // that log line is what the test counts.
    ASSERT_FALSE(screen_->AudioObject);
    screen_->OnEngageKnittingMachineUI(reduze_);
    EXPECT_TRUE(screen_->firstEnter);
    EXPECT_TRUE(Serializer::OnLoadBool("firstEnter")) << "saved even though there was nothing to play";
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "first-visit narration is skipped"), 1);
    screen_->OnDisengageKnittingMachineUI();
    // Another machine, another engage: the flag is one for the game.
    ui_->CurrentKnittingMachine =
        engine::GameObject::Create("Other")->AddComponent<KnittingMachineController>();
    screen_->OnEngageKnittingMachineUI(reduze_);
    // Still 1 over the whole log, so the second engage did not try to tell the visit again.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "first-visit narration is skipped"), 1);
}

TEST_F(KnittingKnitterTest, AKnitPlaysTheMachineAndFurtherClicksInsideItSwapAtOnce) {
    screen_->OnEngageKnittingMachineUI(reduze_);
    Choose("Elephant");
    EXPECT_TRUE(screen_->isBodyPartSelector);
    const int before = Builds();
    screen_->OnSetBodyPart(static_cast<int>(E_BodyPart::Legs));
    // Set within the call, before any frame, so a further click in the same frame already finds
    // the screen busy.
    EXPECT_TRUE(screen_->runningKnitter);
    Frames(2);
    EXPECT_EQ(Clip(), "KnitterLoop");
    const E_CharacterStates state = hub_->CurrentCharacterState;
    screen_->OnExitKnittingMachine();
    EXPECT_EQ(hub_->CurrentCharacterState, state) << "leaving is refused while knitting";
    // Inside the same animation: the body goes on at once, without a second knit.
    screen_->OnSetBodyPart(static_cast<int>(E_BodyPart::Body));
    // Checked without a frame in between, unlike the legs, which are checked only after the
    // animation has run.
    EXPECT_TRUE(Wears("Elephant", E_BodyPart::Body));
    Frames(3 * 60);
    EXPECT_FALSE(screen_->runningKnitter);
    EXPECT_EQ(Clip(), "");
    EXPECT_TRUE(Wears("Elephant", E_BodyPart::Legs));
    // One build for the legs and one for the body; the second click neither merged with the first
    // nor caused an extra build.
    EXPECT_EQ(Builds() - before, 2);
    EXPECT_FALSE(log_.Contains("did not come within"));

    // A worn slot, and a slot the animal has no part for: the machine plays, nothing is rebuilt.
    struct Case {
        const char* animal;
        E_BodyPart slot;
    };
    for (const Case c : {Case{"Elephant", E_BodyPart::Legs}, Case{"Frog", E_BodyPart::Head}}) {
        SCOPED_TRACE(c.animal);
        // Set directly and not through Choose, because the Frog is not known and its button is
        // hidden.
        screen_->currentSelectedAnimal = c.animal;
        const int now = Builds();
        screen_->OnSetBodyPart(static_cast<int>(c.slot));
        Frames(2);
        EXPECT_NE(Clip(), "") << "the machine plays all the same";
        Frames(3 * 60);
        EXPECT_FALSE(screen_->runningKnitter);
        EXPECT_EQ(Builds(), now);
        // Neither case touches the head. The Elephant case asks for legs already worn, and the
        // Frog has no head to give.
        EXPECT_TRUE(Wears("ElephantDamaged", E_BodyPart::Head));
    }
}

TEST_F(KnittingKnitterTest, AMachineWhoseClipNeverComesLetsTheKnitGoAfterTenSeconds) {
    // Without a controller the animator can never report KnitterLoop, so only the time limit can
    // end the wait.
    animator_->SetRuntimeAnimatorController(nullptr);
    screen_->currentSelectedAnimal = "Elephant";
    screen_->OnSetBodyPart(static_cast<int>(E_BodyPart::Legs));
    // The checks fall at 5, 11 and 22 s after the click. At 5 s the wait still holds; at 11 s the
    // ten-second limit has passed and the legs are on in spite of the missing clip; 22 s leaves
    // room for a second wait of the same length before the screen must be free.
    Frames(5 * 60);
    EXPECT_TRUE(screen_->runningKnitter);
    Frames(6 * 60);
    EXPECT_TRUE(log_.Contains("\"KnitterLoop\" did not come within"));
    EXPECT_TRUE(Wears("Elephant", E_BodyPart::Legs));
    Frames(11 * 60);
    EXPECT_FALSE(screen_->runningKnitter);
}

TEST_F(KnittingKnitterTest, LeavingIsRefusedDuringAKnitOrAPatch) {
    struct Case {
        const char* name;
        bool knit;
    };
    for (const Case c : {Case{"knit", true}, Case{"patch", false}}) {
        SCOPED_TRACE(c.name);
        ui_->OnToggleKnittingMachine(machine_);
        ui_->OnEnteredKnittingMachineComplete();
        // Guards the refusal check below, which would mean nothing if the machine had not been
        // entered.
        ASSERT_EQ(hub_->CurrentCharacterState, E_CharacterStates::InKnittingMachine);
        screen_->currentSelectedAnimal = "Elephant";
        if (c.knit) {
            screen_->OnSetBodyPart(static_cast<int>(E_BodyPart::Head));
        } else {
            // A patch does nothing without a selected fabric, so one is chosen before the
            // coroutine starts.
            screen_->OnSelectFabricItem(FabricDatabase::Instance->OnReturnFabric("Knitted12"));
            screen_->StartCoroutine(screen_->OnSetNewTextureController("Red", E_BodyPart::Head, nullptr));
        }
        Frames(2);
        screen_->OnExitKnittingMachine();
        EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::InKnittingMachine);
        // Longer than either animation needs, PatcherOff being 1 s and KnitterDone 0.5 s, so the
        // same call that was refused must now succeed.
        Frames(4 * 60);
        screen_->OnExitKnittingMachine();
        EXPECT_NE(hub_->CurrentCharacterState, E_CharacterStates::InKnittingMachine);
        // Lets the exit play out before the next case enters the same machine again.
        Frames(3 * 60);
    }
}

TEST_F(KnittingKnitterTest, TheTutorialRepairKnitsTheWholeElephantInOneAnimation) {
    screen_->reduzeObject.Reset(); // a new game: no engage yet
    screen_->StartCoroutine(screen_->OnFixTutorialReduze());
    // The coroutine runs up to its first wait inside StartCoroutine, so the flag is up before any
    // frame.
    EXPECT_TRUE(screen_->fixingReduze);
    Frames(1);
    EXPECT_EQ(Clip(), "KnitterLoop");
    Frames(4 * 60);
    EXPECT_FALSE(screen_->runningKnitter);
    for (E_BodyPart slot : WornFabrics::kSlotOrder)
        EXPECT_TRUE(Wears("Elephant", slot)) << engine::EnumName(slot);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "[KnittingMachineUIController]"), 0)
        << "every part came within the one animation";
}

TEST_F(KnittingKnitterTest, TabsListTheKnownFabricsOfTheirKindAndSelectionTogglesAndClosesTheSlots) {
    // Reads the fabric names in child order, so the comparisons check the order of the list as
    // well as its contents.
    const auto listed = [&] {
        std::vector<std::string> names;
        engine::Transform* list = screen_->FabricItemParentObject->transform();
        for (int i = 0; i < list->childCount(); ++i)
            names.push_back(
                list->GetChild(i)->GetComponent<FabricItem>()->thisFabricInfo.Fabric->gameObject()->name());
        return names;
    };
    // Leather is chosen before the engage, yet the list below holds plain fabrics: the engage went
    // back to the Plain tab and filled it.
    screen_->OnSelectFabricType(static_cast<int>(E_FabricType::Leather));
    screen_->OnEngageKnittingMachineUI(reduze_);
    Frames(1);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Simple17", "Simple13"}));
    screen_->OnSelectFabricType(static_cast<int>(E_FabricType::Other));
    Frames(1);
    EXPECT_TRUE(listed().empty()) << "no known fabric of that kind";

    // Opens the slots, so that the check after the fabric choice can see them close.
    Choose("Elephant");
    const FabricInfo knit = FabricDatabase::Instance->OnReturnFabric("Knitted12");
    screen_->OnSelectFabricItem(knit);
    EXPECT_TRUE(screen_->selectedFabricItem);
    EXPECT_FALSE(screen_->isBodyPartSelector) << "choosing a fabric closes the slots";
    // Set by hand to stand for a running patch. The same click is then repeated with the flag
    // down, so the flag alone makes the difference.
    screen_->runningPatcher = true;
    screen_->OnSelectFabricItem(knit);
    EXPECT_TRUE(screen_->selectedFabricItem) << "kept while a patch runs";
    screen_->runningPatcher = false;
    screen_->OnSelectFabricItem(knit);
    EXPECT_FALSE(screen_->selectedFabricItem) << "a second click drops it";
}

TEST_F(KnittingKnitterTest, TheRandomBuildWithAMachineEndsAsTheWholeElephant) {
    // The result is fixed in spite of the draw. The Frog is not known, and the check on every slot
    // holds only if ElephantDamaged, which is known, is never drawn.
    screen_->StartCoroutine(screen_->OnBuildRandomAnimal());
    Frames(5 * 60);
    EXPECT_FALSE(screen_->runningKnitter);
    for (E_BodyPart slot : WornFabrics::kSlotOrder)
        EXPECT_TRUE(Wears("Elephant", slot)) << engine::EnumName(slot);
}

} // namespace
} // namespace brisal::test
