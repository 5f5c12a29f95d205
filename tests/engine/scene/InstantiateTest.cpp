// Instantiate: copies of live objects and instances of prefab assets.

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/DataValue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The raw pointers below refer to objects the engine holds, so they stay usable just as long as
// the engine that SetUp created them in. A test that calls DataEngine() replaces that engine and
// must not touch them afterwards.
class InstantiateTest : public CoreTest {
protected:
    // Original: "Tower" (CoreFields, CoreRecorder) with child "Top" (CoreFields); the tower's fields
    // point at its own child and component (inside) and at "Outside" (outside).
    void SetUp() override {
        CoreTest::SetUp();
        CoreRecorder::recordTicks = false;
        outside = GameObject::Create("Outside");
        tower = GameObject::Create("Tower");
        GameObject* top = GameObject::Create("Top");
        top->transform()->SetParent(tower->transform());
        top->transform()->SetLocalPosition({0, 3, 0});
        towerFields = tower->AddComponent<CoreFields>();
        tower->AddComponent<CoreRecorder>();
        topFields = top->AddComponent<CoreFields>();
        towerFields->Count = 7;
        towerFields->Label = "copied";
        towerFields->Items = {1, 2};
        towerFields->Target = top;
        // Together with the topFields->Partner line below this makes a cycle: parent points to
        // child and child to parent. Whichever component is copied first then refers to one whose
        // copy does not exist yet, so a copy has to resolve references after its objects are made.
        towerFields->Partner = topFields;
        towerFields->Slots = {{"inside", top}, {"outside", outside}};
        // Any value but 0 would do: a copy is expected to hold 0 here, so a field copied by
        // mistake shows.
        towerFields->runtimeOnly = 99;
        topFields->Target = outside;
        topFields->Partner = towerFields;
        tower->SetTag("Tower");
        tower->SetLayer(4);
        // Empties the journal of the events recorded while the original was built, so that each
        // test sees just those of its own copies.
        TakeJournal();
    }
    GameObject* outside = nullptr;
    GameObject* tower = nullptr;
    CoreFields* towerFields = nullptr;
    CoreFields* topFields = nullptr;
};

TEST_F(InstantiateTest, CopiesFieldsAndRemapsInternalReferences) {
    GameObject* copy = Instantiate(tower);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, tower);
    EXPECT_EQ(copy->name(), "Tower");
    EXPECT_EQ(copy->tag(), "Tower");
    EXPECT_EQ(copy->layer(), 4);
    auto* fields = copy->GetComponent<CoreFields>();
    // Looked up below the copy, because the original's child has the same name and a search of the
    // whole scene could return that one.
    Transform* top = copy->transform()->Find("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->localPosition().y, 3);
    EXPECT_EQ(fields->Count, 7);
    EXPECT_EQ(fields->Label, "copied");
    EXPECT_THAT(fields->Items, ElementsAre(1, 2));
    EXPECT_EQ(fields->runtimeOnly, 0) << "only editor-set fields are copied";
    EXPECT_EQ(fields->Target.Get(), top->gameObject()) << "inside references point into the copy";
    EXPECT_EQ(fields->Partner.Get(), top->gameObject()->GetComponent<CoreFields>());
    EXPECT_EQ(fields->Slots[0].target.Get(), top->gameObject()) << "also inside structs";
    EXPECT_EQ(fields->Slots[1].target.Get(), outside) << "outside references are kept";
    auto* topCopy = top->gameObject()->GetComponent<CoreFields>();
    EXPECT_EQ(topCopy->Target.Get(), outside);
    EXPECT_EQ(topCopy->Partner.Get(), fields);
    EXPECT_EQ(towerFields->Target.Get(), tower->transform()->Find("Top")->gameObject())
        << "the original is untouched";
    // Two events for two copied objects, since the tower alone carries a CoreRecorder. The name in
    // them is the original's, which the copy keeps unchanged.
    EXPECT_THAT(TakeJournal(), ElementsAre("Tower:Awake", "Tower:OnEnable"));
}

TEST_F(InstantiateTest, PlacesTheCopy) {
    Transform* parent = GameObject::Create("Parent")->transform();
    // The offset tells world from local placement. Asked for x = 1 in world space, the copy needs
    // a local x of -99; were the position taken as local, it would stand at x = 101.
    parent->SetPosition({100, 0, 0});
    Quaternion turn = QuaternionMath::Euler(0, 90, 0);
    GameObject* copy = Instantiate(tower, Vector3(1, 2, 3), turn, parent);
    EXPECT_EQ(copy->transform()->parent(), parent);
    EXPECT_NEAR(glm::length(copy->transform()->position() - Vector3(1, 2, 3)), 0, 1e-4)
        << "the position is in world space";
    // Compared with a tolerance because the angle went from degrees to a quaternion and back.
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 90, 1e-3);

    // Given a component, Instantiate copies the object it sits on and returns the matching
    // component of the copy, which is why the parent is checked through gameObject().
    CoreFields* component = Instantiate(towerFields, parent);
    ASSERT_NE(component, nullptr);
    EXPECT_NE(component, towerFields);
    EXPECT_EQ(component->gameObject()->transform()->parent(), parent);
}

TEST_F(InstantiateTest, AnInactiveOriginalGivesAnInactiveCopy) {
    tower->SetActive(false);
    // The component's own flag is set apart from the object's, to show that both are copied. It
    // leaves the CoreRecorder enabled, so the events expected below still come.
    towerFields->SetEnabled(false);
    TakeJournal();
    GameObject* copy = Instantiate(tower);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "nothing wakes";
    EXPECT_FALSE(copy->GetComponent<CoreFields>()->enabled());
    // Waking was put off, not skipped: the first activation delivers Awake and then OnEnable.
    copy->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("Tower:Awake", "Tower:OnEnable"));
}

TEST_F(InstantiateTest, CopyingAChildOfAnInactiveParent) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    // The tower's own flag stays true; it is inactive through its parent alone. The copy is made
    // without a parent, so it does not land under Holder and wakes at once.
    tower->transform()->SetParent(holder->transform());
    TakeJournal();
    GameObject* copy = Instantiate(tower);
    EXPECT_TRUE(copy->activeInHierarchy()) << "its own flag is what is copied";
    EXPECT_THAT(TakeJournal(), ElementsAre("Tower:Awake", "Tower:OnEnable"));
}

TEST_F(InstantiateTest, NullIsRefusedQuietly) {
    // The cast picks the GameObject overload, as a bare nullptr has no pointed-to type to choose
    // by.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST_F(InstantiateTest, PrefabAssetFromData) {
    DataEngine();
    TakeJournal(); // the first engine's objects went
    auto prefab = Assets::Load<Prefab>("Prefabs/Crate");
    ASSERT_NE(prefab, nullptr);
    GameObject* a = Instantiate(*prefab, Vector3(0, 0, 5), QuaternionMath::Identity());
    // Built from the same prefab once a is complete, so the journal lists all four events of a
    // before those of b.
    GameObject* b = Instantiate(*prefab);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Crate");
    EXPECT_FLOAT_EQ(a->transform()->position().z, 5);
    Transform* lid = a->transform()->Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FLOAT_EQ(lid->position().y, 1);
    EXPECT_EQ(a->GetComponent<CoreFields>()->Label, "crate");
    EXPECT_EQ(a->GetComponent<CoreFields>()->Target.Get(), lid->gameObject());
    EXPECT_EQ(a->GetComponent<CoreFields>()->Partner.Get(), lid->gameObject()->GetComponent<CoreFields>());
    EXPECT_EQ(b->GetComponent<CoreFields>()->Target.Get(), b->transform()->Find("Lid")->gameObject())
        << "each instance points into itself";
    // Creation order is component order, depth first.
    EXPECT_THAT(TakeJournal(), ElementsAre("Crate:Awake", "Crate:OnEnable", "Lid:Awake", "Lid:OnEnable",
                                           "Crate:Awake", "Crate:OnEnable", "Lid:Awake", "Lid:OnEnable"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(InstantiateTest, PrefabMadeInCode) {
    // nlohmann reads a brace list as an object when every element is a pair that starts with a
    // string, otherwise as an array. The extra braces around the component and the child therefore
    // make arrays of one element.
    nlohmann::json root = {{"name", "Made"},
                           {"active", false},
                           {"components", {{{"type", "CoreFields"}, {"Count", 11}}}},
                           {"children", {{{"name", "Part"}}}}};
    // Registers the prefab under a path, so the Load below finds it by that same path without a
    // file.
    Eng().Assets().Add("Code/Made", std::make_shared<Prefab>(root, "code"));
    auto prefab = Assets::Load<Prefab>("Code/Made");
    ASSERT_NE(prefab, nullptr);
    Transform* parent = GameObject::Create("Parent")->transform();
    GameObject* made = Instantiate(*prefab, parent);
    EXPECT_EQ(made->transform()->parent(), parent);
    EXPECT_FALSE(made->activeSelf());
    // Field values are set when the object is built, so they can be read although it is inactive
    // and has not woken.
    EXPECT_EQ(made->GetComponent<CoreFields>()->Count, 11);
    EXPECT_NE(made->transform()->Find("Part"), nullptr);
}

TEST_F(InstantiateTest, ACopyDestroyingItselfWhileWakingGivesNull) {
    // The hook runs inside Instantiate, while the copy wakes, so the root is gone before the call
    // returns. Instantiate has to notice this and give null instead of a dangling pointer. The
    // original woke in SetUp, before the hook was set, and is not hit.
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        if (event == "Awake")
            DestroyImmediate(r.gameObject());
    };
    EXPECT_EQ(Instantiate(tower), nullptr);
}

// A prefab is read once and every build replays what it read: each build reports the data's faults
// again, in the same order, whether simdjson or nlohmann's parser read the text, and reads a key
// given twice by its last value.
TEST_F(InstantiateTest, EveryBuildOfAPrefabReadsAndReportsItsDataAlike) {
    // Seven faults: 'colour', 'Bogus', a number for 'Label', an unknown type, a component without
    // a type, an array for 'Speed' and a 'Target' that does not exist. The repeated 'Count' is not
    // one of them, and 'Partner' is a valid reference.
    const std::string text = R"({"kind": "Prefab", "root": {"name": "Kit", "colour": 1,
        "components": [
          {"type": "CoreFields", "Count": 2, "Count": 5, "Bogus": 1, "Label": 7,
           "Target": "Kit/Gone", "Partner": "Kit/Part"},
          {"type": "NoSuchType", "Count": 1},
          {"Count": 1}],
        "children": [{"name": "Part", "components": [{"type": "CoreFields", "enabled": false, "Speed": [1]}]}]}})";
    auto document = DataDocument::Read(text);
    ASSERT_NE(document, nullptr);
    DataValue root;
    ASSERT_TRUE(document->Root().Find("root", root));
    const Prefab inText(document, root, "kit.json");
    // nlohmann's objects hold one value per key, so 'Count' is already 5 before the prefab sees
    // it, whereas the text document still has both. Both prefabs get the same file name so that
    // their messages can be compared whole.
    const Prefab asJson(nlohmann::json::parse(text)["root"], "kit.json");
    std::vector<std::vector<std::string>> builds;
    for (const Prefab* prefab : {&inText, &asJson}) {
        for (int build = 0; build < 2; ++build) {
            // The log keeps growing over the builds; the lines from this index on belong to this
            // one.
            const size_t before = log_.Lines().size();
            GameObject* kit = Instantiate(*prefab);
            ASSERT_NE(kit, nullptr);
            auto* fields = kit->GetComponent<CoreFields>();
            ASSERT_NE(fields, nullptr);
            EXPECT_EQ(fields->Count, 5) << "the last value of a key given twice";
            EXPECT_EQ(fields->Label, "default");
            GameObject* part = kit->transform()->Find("Part")->gameObject();
            // Kits from earlier builds are still alive under the same names, so a path looked up
            // across the scene could reach an older 'Kit/Part'.
            EXPECT_EQ(fields->Partner.Get(), part->GetComponent<CoreFields>()) << "points into its own build";
            EXPECT_FALSE(part->GetComponent<CoreFields>()->enabled());
            std::vector<std::string> errors;
            for (size_t i = before; i < log_.Lines().size(); ++i)
                if (log_.Lines()[i].level == LogLevel::Error)
                    errors.push_back(log_.Lines()[i].text);
            builds.push_back(errors);
        }
    }
    // The order is that of the data, depth first, except for the missing 'Target'. It comes last,
    // even after the child's fault, because references are resolved when the whole tree stands:
    // 'Partner' points to a child built after its owner.
    EXPECT_THAT(builds[0],
                ElementsAre(HasSubstr("object 'Kit', field 'colour': unknown key of an object"),
                            HasSubstr("component 'CoreFields', field 'Bogus': unknown field"),
                            HasSubstr("component 'CoreFields', field 'Label': expected string, got int"),
                            HasSubstr("component 'NoSuchType': unknown component type"),
                            HasSubstr("field 'type': a component needs its type name as a string"),
                            HasSubstr("object 'Kit/Part', component 'CoreFields', field 'Speed': expected float"),
                            HasSubstr("object 'Kit', component 'CoreFields', field 'Target': reference to "
                                      "missing object 'Kit/Gone'")));
    // Build 1 repeats the text prefab and builds 2 and 3 are the nlohmann one, so equality with
    // build 0 covers both repetition and parser.
    for (size_t i = 1; i < builds.size(); ++i)
        EXPECT_EQ(builds[i], builds[0]) << "build " << i;
}

} // namespace
