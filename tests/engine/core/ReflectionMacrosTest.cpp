// Declarations by the member's own name, a handler picked among overloads, and required fields
// reported by the loader.

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;

namespace coretest {

// A plain struct used as a field's type. Its field table is its own, reached through
// StructFields<MacroSlot>() and not through MacroProbe's type.
struct MacroSlot {
    int width = 0;
    static void Reflect(StructBuilder<MacroSlot>& s) { ENGINE_STRUCT_FIELD(width); }
};

// Mixes declarations that take the name from the member with ones that give it as a string.
// `renamed_` shows the difference: it is found as "Renamed" only.
class MacroProbe : public Behaviour {
    ENGINE_COMPONENT(MacroProbe, Behaviour)
public:
    int speed = 1;
    Ref<GameObject> anchor;
    MacroSlot slot;
    int renamed_ = 0;
    std::vector<std::string> got;

    void Push() { got.push_back("Push"); }
    // The cast drops the decimals, so 3.0f is written as "Push=3" and not as "Push=3.000000".
    void Push(float force) { got.push_back("Push=" + std::to_string(static_cast<int>(force))); }
    void Ping() { got.push_back("Ping"); }

    static void Reflect(TypeBuilder<MacroProbe>& t) {
        ENGINE_FIELD(speed);
        ENGINE_FIELD(anchor).Required();
        ENGINE_FIELD(slot);
        t.Field("Renamed", &MacroProbe::renamed_);
        // Push has two overloads, so its name alone does not say which one is meant; the float
        // picks the one to answer "Push".
        ENGINE_HANDLER_OF(Push, float);
        // void picks the overload without a parameter. It gets a name of its own so that both stay
        // reachable.
        t.Handler<void>("PushNone", &MacroProbe::Push);
        ENGINE_HANDLER(Ping);
    }
};
ENGINE_REGISTER_COMPONENT(MacroProbe)

/// A field hiding its parent's of the same name, and two whose names differ only in the middle.
class MacroChild : public MacroProbe {
    ENGINE_COMPONENT(MacroChild, MacroProbe)
public:
    int ownSpeed = 0;
    int middleA = 0;
    int middleB = 0;
    static void Reflect(TypeBuilder<MacroChild>& t) {
        // Takes the parent's data name for a differently named member, so "speed" on a MacroChild
        // has to lead to ownSpeed and not to MacroProbe::speed.
        t.Field("speed", &MacroChild::ownSpeed);
        // Both names have 19 characters and share the nine before and the nine after the digit. A
        // lookup that went by length and ends alone would mix them up.
        t.Field("abcdefgh_1_stuvwxyz", &MacroChild::middleA);
        t.Field("abcdefgh_2_stuvwxyz", &MacroChild::middleB);
    }
};
ENGINE_REGISTER_COMPONENT(MacroChild)

} // namespace coretest

namespace {

class ReflectionMacrosTest : public CoreTest {
protected:
    void SetUp() override {
        // Same order as in CoreTest: the types are registered before the engine fixture is set up,
        // so that data can name them.
        RegisterTypes<MacroProbe, MacroChild>();
        CoreTest::SetUp();
    }
};

TEST_F(ReflectionMacrosTest, TheMemberNameIsTheDataAndMessageName) {
    const TypeInfo& type = MacroProbe::StaticType();
    for (const char* field : {"speed", "anchor", "slot", "Renamed"})
        EXPECT_NE(type.FindField(field), nullptr) << field;
    // The string given to Field replaces the member's spelling; it is not a second name beside it.
    EXPECT_EQ(type.FindField("renamed_"), nullptr);
    EXPECT_NE(StructFields<MacroSlot>().Find("width"), nullptr);
    ASSERT_NE(type.FindHandler(Name("Ping")), nullptr);
    ASSERT_NE(type.FindHandler(Name("Push")), nullptr);
    EXPECT_EQ(type.FindHandler(Name("Push"))->kind, ParamKind::Float);
    ASSERT_NE(type.FindHandler(Name("PushNone")), nullptr);
    EXPECT_EQ(type.FindHandler(Name("PushNone"))->kind, ParamKind::None);
}

// The table a load looks fields up in finds what FindField finds: a class's own field before its
// parent's of the same name, names alike at both ends told apart, and nothing for other names.
TEST_F(ReflectionMacrosTest, FieldsByNameFindWhatFindFieldFinds) {
    const TypeInfo& child = MacroChild::StaticType();
    for (const char* name : {"speed", "anchor", "slot", "Renamed", "abcdefgh_1_stuvwxyz", "abcdefgh_2_stuvwxyz",
                             "abcdefgh_3_stuvwxyz", "", "spee", "speed "}) {
        // Names that match no field belong to the list too, such as the prefix "spee" and "speed "
        // with a space at its end: there both lookups have to agree on null.
        EXPECT_EQ(child.FieldNamed(name), child.FindField(name)) << name;
        EXPECT_EQ(LookUpField(child, name), child.FindField(name)) << name;
    }
    ASSERT_NE(child.FieldNamed("speed"), nullptr);
    // Agreeing with FindField is not enough, as both could return the parent's field. This pins
    // down which of the two was found.
    EXPECT_NE(child.FieldNamed("speed"), MacroProbe::StaticType().FieldNamed("speed")) << "the child's own";
    EXPECT_NE(child.FieldNamed("abcdefgh_1_stuvwxyz"), child.FieldNamed("abcdefgh_2_stuvwxyz"));
    EXPECT_EQ(child.FieldNamed("abcdefgh_3_stuvwxyz"), nullptr);
}

TEST_F(ReflectionMacrosTest, TheTypedHandlerCallsItsOverload) {
    auto* probe = GameObject::Create("Probe")->AddComponent<MacroProbe>();
    EXPECT_TRUE(probe->CallHandler(Name("Push"), Value(3.0f)));
    // The handler takes no argument, yet a call with one still succeeds: the value is dropped and
    // the plain "Push" is recorded.
    EXPECT_TRUE(probe->CallHandler(Name("PushNone"), Value(3.0f)));
    EXPECT_THAT(probe->got, ElementsAre("Push=3", "Push"));
}

struct RequiredCase {
    const char* name;
    const char* objects;
    int errors;  // every error of the load
    int reports; // the required-field reports among them
};

// A missing key and an explicit null come to the same: anchor stays unset and the load logs one
// error. "Root" names an object of the same scene, so that row loads without errors.
const RequiredCase kRequiredCases[] = {
    {"Unset",
     R"([{"name": "Root", "children": [{"name": "Child", "components": [{"type": "MacroProbe"}]}]}])", 1, 1},
    {"Null", R"([{"name": "Root", "children": [
        {"name": "Child", "components": [{"type": "MacroProbe", "anchor": null}]}]}])",
     1, 1},
    {"Set", R"([{"name": "Root", "children": [
        {"name": "Child", "components": [{"type": "MacroProbe", "anchor": "Root"}]}]}])",
     0, 0},
    // The dangling reference is its own error; the field stays unset, which is reported too.
    {"Dangling", R"([{"name": "Root", "children": [
        {"name": "Child", "components": [{"type": "MacroProbe", "anchor": "Nowhere"}]}]}])",
     2, 1},
};

// Joins the fixture with the table's rows, so each row runs as a test with its own SetUp and
// TearDown.
class RequiredField : public ReflectionMacrosTest, public ::testing::WithParamInterface<RequiredCase> {};

TEST_P(RequiredField, TheLoaderReportsItOnceWithFileObjectComponentAndField) {
    const RequiredCase& c = GetParam();
    // "macro.json" is just the label the report quotes. The object appears there by its path from
    // the root, "Root/Child".
    SceneLoader::BuildScene(nlohmann::json::parse(c.objects), "macro.json", nullptr);
    // The total is checked beside the exact message so that an unexpected extra error fails the
    // row. Dangling gives 2 in all, one of them the required-field report.
    EXPECT_EQ(log_.Count(LogLevel::Error), c.errors);
    EXPECT_EQ(log_.Count(LogLevel::Error,
                         "Scene data 'macro.json', object 'Root/Child', component 'MacroProbe', "
                         "field 'anchor': required but not set"),
              c.reports);
}

// gtest appends this to the test's name, so row names must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, RequiredField, ::testing::ValuesIn(kRequiredCases),
                         [](const ::testing::TestParamInfo<RequiredCase>& p) { return p.param.name; });

TEST_F(ReflectionMacrosTest, InstantiateOfAPrefabReportsAnUnsetRequiredField) {
    Prefab unset(nlohmann::json::parse(R"({"name": "Crate", "components": [{"type": "MacroProbe"}]})"),
                 "Props/Crate");
    // anchor names the crate itself, so the reference is resolved within the copy and the field
    // counts as set.
    Prefab set(nlohmann::json::parse(
                   R"({"name": "Crate", "components": [{"type": "MacroProbe", "anchor": "Crate"}]})"),
               "Props/Crate");
    // Goes first, while the log holds no errors; the reports counted below then come from the
    // unset prefab alone.
    Instantiate(set);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    Instantiate(unset);
    Instantiate(unset);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Scene data 'Props/Crate', object 'Crate', component 'MacroProbe', "
                                          "field 'anchor': required but not set"),
              2); // once per copy
}

} // namespace
