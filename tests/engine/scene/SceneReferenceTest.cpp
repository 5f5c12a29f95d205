// References in scene data resolved by path once the file's objects exist: each finds the first
// object of its path in the order of the roots and their children, however the references before
// it went, and one naming no object is one error.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Probes.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
using namespace coretest;
using brisal::test::Errors;

namespace {

class SceneReferenceTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        CoreRecorder::recordTicks = false;
        std::filesystem::create_directories(data_ / "scenes");
    }
    void LoadScene(const std::string& text) {
        std::ofstream(data_ / "scenes/Refs.json") << text;
        std::ofstream(data_ / "build.json") << R"({"scenes": ["scenes/Refs.json"]})";
        MakeEngine({.dataPath = data_.Path().string()});
        SceneManager::LoadScene("Refs");
        Frames(1);
    }
    /// The object of `path` reached by hand: the `n`-th root named `root`, then children by index.
    static GameObject* Nth(const std::string& root, int n, std::initializer_list<int> children) {
        int seen = 0;
        for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) {
            if (g->name() != root || seen++ != n)
                continue;
            Transform* t = g->transform();
            for (int i : children)
                t = t->GetChild(i);
            return t->gameObject();
        }
        return nullptr;
    }

    brisal::test::TempFolder data_;
};

// Two roots "Panel", each with a "Row"; only the second row has "Late", and only the first has
// "Early". The references ask for children of "Panel/Row" one after another, then the deeper
// "Panel/Row/Early/Leaf", a path no object has, and a child of a parent no object is.
TEST_F(SceneReferenceTest, EachReferenceFindsTheFirstObjectOfItsPath) {
    LoadScene(R"({"objects": [
      {"name": "Panel", "children": [{"name": "Row", "children": [{"name": "Early", "children": [{"name": "Leaf"}]},
                                                                  {"name": "Same"}]}]},
      {"name": "Panel", "children": [{"name": "Row", "children": [{"name": "Late"}, {"name": "Same"}]}]},
      {"name": "Reader", "components": [{"type": "CoreFields", "Slots": [
        {"label": "early", "target": "Panel/Row/Early"},
        {"label": "late", "target": "Panel/Row/Late"},
        {"label": "same", "target": "Panel/Row/Same"},
        {"label": "leaf", "target": "Panel/Row/Early/Leaf"},
        {"label": "none", "target": "Panel/Row/None"},
        {"label": "late again", "target": "Panel/Row/Late"},
        {"label": "no parent", "target": "Nowhere/Row/Late"}]}]}
    ]})");
    GameObject* reader = GameObject::Find("Reader");
    ASSERT_NE(reader, nullptr);
    auto* fields = reader->GetComponent<CoreFields>();
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->Slots.size(), 7u);
    const struct {
        const char* label;
        GameObject* expected;
    } cases[] = {
        {"early", Nth("Panel", 0, {0, 0})},
        {"late", Nth("Panel", 1, {0, 0})}, // the first row has none: the second panel's is found
        {"same", Nth("Panel", 0, {0, 1})},
        {"leaf", Nth("Panel", 0, {0, 0, 0})},
        {"none", nullptr},
        {"late again", Nth("Panel", 1, {0, 0})},
        {"no parent", nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(fields->Slots[i].label, cases[i].label);
        ASSERT_NE(cases[i].expected == nullptr, fields->Slots[i].target.Get() != nullptr);
        EXPECT_EQ(fields->Slots[i].target.Get(), cases[i].expected);
    }
    EXPECT_EQ(Errors(log_, {"Refs.json", "reference to missing object 'Panel/Row/None'"}), 1);
    EXPECT_EQ(Errors(log_, {"Refs.json", "reference to missing object 'Nowhere/Row/Late'"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

} // namespace
